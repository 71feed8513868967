// core/viewers/ContentType.h
// The program-wide content-type codes, viewer actions and the built-in table of default viewers.
#pragma once

// Which internal component handles a URL's data (5 bits).
enum ContentType : int {
    ContentHtml = 0,
    ContentXml = 1,
    ContentWml = 2,
    ContentWbmp = 3,
    ContentTlf = 4,  // the browser's own XML document kind ("application/tlf")
    ContentText = 5,
    ContentGif = 6,
    ContentJpeg = 7,
    ContentXbm = 8,
    ContentBmp = 9,
    ContentCpr = 10,
    ContentWav = 11,
    ContentMidi = 12,
    ContentAvi = 13,
    ContentCrypto = 19,
    ContentMultipart = 20,
    ContentUserCertificate = 21,
    ContentCaCertificate = 22,
    ContentPem = 23,
    ContentMime = 25,
    ContentJavaScript = 26,
    ContentPng = 27,
    ContentCss = 29,
    ContentNoViewer = 30,
    ContentUnknown = 31,
};

// How a MIME type is handled.
enum ViewerAction : int {
    ActionAsk = 0,
    ActionSave = 1,
    ActionShow = 2,
    ActionApplication = 3,
    ActionAskToo = 4,  // accepted; shown as "ask the user"
    ActionRun = 5,
    ActionPlugin = 6,
    ActionNoViewer = 99,
};

// One row of the default viewer table.
struct DefaultViewerRow {
    const char* type;
    const char* extensions;  // separated by commas, points or blanks
    int action;
    int contentType;
};

// The 70 rows, in their order. Row 6 ("...") is the catch-all viewer.
extern const DefaultViewerRow kDefaultViewers[];
extern const int kDefaultViewerCount;
// The type of the viewer used for types that no viewer knows.
inline constexpr const char* kCatchAllViewerType = "...";

// The MIME type of the first table row with the code; null for 30, 31 and unknown codes.
const char* MimeTypeFromContentType(int contentType);
// The code of the first table row whose type equals the type ignoring case; 30 when none.
int ContentTypeFromMimeType(const char* mimeType);
