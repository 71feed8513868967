// core/viewers/ContentType.cpp
// The program-wide content-type codes, viewer actions and the built-in table of default viewers.
#include "core/viewers/ContentType.h"

#include <QByteArrayAlgorithms>

// A table in fixed order serves as the single source for translating between MIME type texts and
// content-type codes, and both lookups walk it from the top and stop at the first hit. Row order
// is therefore part of the behaviour: where a type or a code occurs more than once, the earlier
// row decides. "text/plain" has two rows, so it translates to 5 and not to the 30 of the later
// row. In the other direction, code 7 gives "image/jpeg" and never "image/pjpeg".
const DefaultViewerRow kDefaultViewers[] = {
    {"*", "*", 0, 30},
    {"application/rpm", "rpm", 0, 30},
    {"application/tar", "tar", 0, 30},
    {"application/gzip", "gz", 0, 30},
    {"application/bzip2", "bz2", 0, 30},
    {"application/mac-binhex40", "hqx", 0, 30},
    {"...", "", 0, 30},
    {"text/html", "htm,html", 2, 0},
    {"text/css", "css", 2, 29},
    {"text/xml", "xml", 2, 1},
    {"text/wml", "wml", 2, 2},
    {"text/vnd.wap.wml", "", 2, 2},
    {"image/vnd.wap.wbmp", "wbmp", 2, 3},
    {"application/tlf", "tlf", 2, 4},
    {"text/plain", "txt", 2, 5},
    {"image/png", "png", 2, 27},
    {"image/x-png", "", 2, 27},
    {"image/gif", "gif", 2, 6},
    {"image/jpeg", "jpeg,jpe,jpg", 2, 7},
    {"image/pjpeg", "", 2, 7},
    {"image/x-xbitmap", "xbm", 2, 8},
    {"image/xbm", "xbm", 2, 8},
    {"image/x-windows-bmp", "bmp", 2, 9},
    {"audio/x-wav", "wav", 2, 11},
    {"video/x-msvideo", "avi", 2, 13},
    {"audio/midi", "midi, mid", 2, 12},
    {"audio/x-midi", "midi, mid", 2, 12},
    {"image/x-cpr", "cpr", 2, 10},
    {"audio/wav", "wav", 2, 11},
    {"video/msvideo", "avi", 2, 13},
    {"application/x-crypto", "cnx", 2, 19},
    {"application/msword", "doc", 0, 30},
    {"application/octet-stream", "exe", 0, 30},
    {"application/pdf", "pdf", 0, 30},
    {"application/postscript", "ps", 0, 30},
    {"application/rtf", "rtf", 0, 30},
    {"application/sgml", "", 0, 30},
    {"application/wordperfect5.1", "doc", 0, 30},
    {"application/zip", "zip", 0, 30},
    {"audio/basic", "au", 0, 30},
    {"image/g3fax", "", 0, 30},
    {"image/tiff", "tif,tiff", 0, 30},
    {"text/enriched", "", 0, 30},
    {"text/plain", "", 0, 30},
    {"text/richtext", "", 0, 30},
    {"text/sgml", "", 0, 30},
    {"video/mpeg", "mpg,mpeg", 0, 30},
    {"video/quicktime", "", 0, 30},
    {"application/pgp", "", 0, 30},
    {"application/x-framemaker", "", 0, 30},
    {"application/x-gtar", "", 0, 30},
    {"application/x-latex", "", 0, 30},
    {"application/x-mif", "", 0, 30},
    {"application/x-tar", "", 0, 30},
    {"application/x-tex", "", 0, 30},
    {"application/x-troff", "", 0, 30},
    {"application/x-troff-man", "", 0, 30},
    {"application/x-wais-source", "", 0, 30},
    {"audio/x-aiff", "", 0, 30},
    {"audio/x-macaudio", "", 0, 30},
    {"audio/x-next", "", 0, 30},
    {"image/x-pict", "", 0, 30},
    {"image/x-xbm", "", 0, 30},
    {"application/x-x509-user-cert", "usr", 2, 21},
    {"application/x-x509-ca-cert", "crt,ca", 2, 22},
    {"application/x-pem-file", "pem", 2, 23},
    {"application/mime", "mim, mime", 2, 25},
    {"application/x-javascript", "js", 2, 26},
    {"multipart/x-mixed-replace", "", 2, 20},
    {"multipart/mixed", "", 2, 20},
};

// The row count comes from the array itself, so loops over the table follow its size; the
// assertion below makes any added or removed row a deliberate change.
const int kDefaultViewerCount = sizeof kDefaultViewers / sizeof kDefaultViewers[0];
static_assert(sizeof kDefaultViewers / sizeof kDefaultViewers[0] == 70);

const char* MimeTypeFromContentType(int contentType)
{
    // Many rows carry 30, the first of them "*", so without this test code 30 would be answered
    // with "*" as if it were a real MIME type.
    if (contentType == ContentNoViewer || contentType == ContentUnknown)
        return nullptr;
    for (int i = 0; i < kDefaultViewerCount; ++i) {
        // The text returned is a literal of the table, so it stays valid for the whole run and
        // must not be freed.
        if (kDefaultViewers[i].contentType == contentType)
            return kDefaultViewers[i].type;
    }
    return nullptr;
}

int ContentTypeFromMimeType(const char* mimeType)
{
    if (!mimeType)
        return ContentNoViewer;
    for (int i = 0; i < kDefaultViewerCount; ++i) {
        // The whole text is compared, without wildcards or parameters: "TEXT/HTML" gives 0, but
        // "text/html; charset=utf-8" gives 30, and the "*" row matches only a literal "*".
        if (qstricmp(kDefaultViewers[i].type, mimeType) == 0)
            return kDefaultViewers[i].contentType;
    }
    return ContentNoViewer;
}
