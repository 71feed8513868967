// url/mime/MimeDecoder.h
// The streaming decoder of mail messages: headers, MIME structure, transfer encodings, part addresses.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"
#include "url/registry/Url.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

class MimeHeader;
class MimePartStore;

// One part of a message, and the element by which a multipart or message part keeps its
// parts. Data goes in by ProcessData in chunks of any size (the result never depends on
// where the input is cut) and ends with Finish. Every part that is not a multipart gets an
// address of its own in the program's registry, whose data the part store keeps; the
// decoder holds one user of each record it made and lets go of it when it is deleted.
class MimeDecoder : public ListElement {
public:
    enum Flag : uint8_t {
        kHeadersComplete = 0x01,
        kFinished = 0x02,
        kDecodeWarning = 0x04,
        kResolved = 0x08,  // an external body whose address stands for the part
        kWritten = 0x40,   // the page has shown the part
    };

    // Part kinds, from the MIME type.
    enum Kind : int {
        kOther = 0,
        kAlternative = 1,
        kMultipart = 2,
        kApplicationMime = 3,
        kTextPlain = 4,
        kTextHtml = 5,
        kText = 6,
        kAudio = 7,
        kVideo = 8,
        kImage = 9,
        kExternalBody = 10,
        kMessage = 11,
    };

    // Transfer encodings.
    enum Encoding : int {
        k7Bit = 1,
        k8Bit = 2,
        kBinary = 3,
        kQuotedPrintable = 4,
        kBase64 = 5,
        kUuencode = 6,
    };

    // Limits on what outside data can make the decoder hold.
    static constexpr size_t kMaxHeaderLine = 64 * 1024;     // a header with its continuations
    static constexpr size_t kMaxHeaderBlock = 1024 * 1024;  // all header lines of one part
    static constexpr size_t kMaxBoundary = 70;
    static constexpr size_t kMaxExternalAddress = 4096;
    static constexpr int kMaxDepth = 64;  // nested multiparts and messages

    // An empty decoder whose part addresses start with the scheme ("attachment") and whose
    // new parts start with the default transfer encoding. Given data counts as the whole
    // header block: it is processed at once and ended by an empty line when it did not end
    // the headers. The store (not owned) keeps the data of every address the decoder makes.
    MimeDecoder(MimePartStore* store, const char* scheme, int defaultEncoding, const char* data = nullptr,
                size_t length = 0, int depth = 0);
    ~MimeDecoder() override;

    MimeDecoder(const MimeDecoder&) = delete;
    MimeDecoder& operator=(const MimeDecoder&) = delete;

    // The next chunk of the message; nothing once the part has finished.
    void ProcessData(const char* data, size_t length);
    // Ends the input: lines still held are used, parts are finished, embedded messages
    // become pages.
    void Finish();
    // All stored data of an address (through the store) as input.
    void ProcessUrlData(const Url& url);
    // The whole file as input in blocks of 28000 bytes, then Finish; false (with the decode
    // warning set) when it could not be read.
    bool ProcessFile(FILE* file);
    // Forgets what was decoded (flags but the written mark, kind, encoding, boundary, state
    // and texts) and deletes the parts.
    void Reset();

    // The page of the part tree (MimeDecoderPage.cpp). Modes: 1 the whole page, 2 a part
    // shown inline, 0 an entry of the list of attachments. The found flag, shared by one
    // page, tells whether a sound has been embedded. True when something was shown (and
    // for a part whose headers never completed, which writes nothing).
    static bool WriteHtml(MimeDecoder* decoder, const Url& target, int mode, bool* found);
    // The page head with the title made from sender, date and subject; sets the target's
    // content type to HTML.
    static void WriteHtmlHead(MimeDecoder* decoder, const Url& target);
    static void WriteHtmlFoot(MimeDecoder* decoder, const Url& target);

    uint8_t GetFlags() const { return m_flags; }
    bool HeadersComplete() const { return m_flags & kHeadersComplete; }
    bool IsFinished() const { return m_flags & kFinished; }
    bool HasDecodeWarning() const { return m_flags & kDecodeWarning; }
    void SetDecodeWarning() { m_flags |= kDecodeWarning; }
    bool IsResolved() const { return m_flags & kResolved; }
    bool IsWritten() const { return m_flags & kWritten; }
    void SetWritten(bool on) { m_flags = on ? (m_flags | kWritten) : (m_flags & ~kWritten); }
    bool IsMultipart() const { return m_multipart; }
    int GetKind() const { return m_kind; }
    int GetTransferEncoding() const { return m_encoding; }
    int GetMultipartState() const { return m_multipartState; }
    const char* GetMimeType() const { return m_mimeType ? m_mimeType->c_str() : nullptr; }
    const char* GetDescription() const { return m_description ? m_description->c_str() : nullptr; }
    const char* GetName() const { return m_name ? m_name->c_str() : nullptr; }
    const char* GetFileName() const { return m_fileName ? m_fileName->c_str() : nullptr; }
    const char* GetFrom() const { return m_from ? m_from->c_str() : nullptr; }
    const char* GetSubject() const { return m_subject ? m_subject->c_str() : nullptr; }
    const char* GetDate() const { return m_date ? m_date->c_str() : nullptr; }
    const char* GetContentId() const { return m_contentId ? m_contentId->c_str() : nullptr; }
    const std::string& GetBoundary() const { return m_boundary; }
    const Url& GetPartUrl() const { return m_partUrl; }
    MimeHeader* FirstHeader() const;
    MimeDecoder* FirstChild() const { return static_cast<MimeDecoder*>(m_children.First()); }
    MimeDecoder* Next() const { return static_cast<MimeDecoder*>(NextElement()); }
    int ChildCount() const { return m_children.Count(); }
    MimePartStore* GetStore() const { return m_store; }
    // The store of this part and of every part below it.
    void SetStore(MimePartStore* store);
    void SetDefaultContentType(const char* type);

    // The number the next "scheme:/N/name" address gets (process-wide, from 1); tests set
    // it to start a run of numbers afresh.
    static unsigned long NextPartNumber();
    static void SetNextPartNumber(unsigned long number);

    // The header code of a header name (0 for a name the decoder does not keep).
    static int HeaderCode(const char* name, size_t length);
    // The kind of a MIME type, and the code of a transfer-encoding value.
    static int KindOfType(const char* type);
    static int EncodingCode(const char* value, size_t length);

    void ParseContentType(const std::string& value);
    void ParseTransferEncoding(const std::string& value);
    void ParseDescription(const std::string& value);
    void ParseDisposition(const std::string& value);
    void DecodeBase64(const char* data, size_t length);
    void DecodeQuotedPrintable(const char* data, size_t length);

private:
    size_t ProcessHeaderBytes(const char* data, size_t length);
    void EndHeaderLine(const std::string& line, const char* lineEnd);
    void CompleteHeader();
    void EndOfHeaders();
    void ProcessBody(const char* data, size_t length);
    void EmitBody(const char* data, size_t length);
    void ProcessMultipart(const char* data, size_t length);
    void MultipartBytes(const char* data, size_t length);
    void ClassifyMultipartLine();
    void StartChild();
    void FinishChild();
    void OpenPart(const std::string& address, const char* mimeType);
    void ReleasePart();
    void FinishQuotedPrintable();
    void FinishMessagePart();
    void FinishApplicationMime();
    std::string DisplayName() const;
    void WriteOut(const char* data, size_t length);
    void BuildExternalAddress(const std::string& accessType, const std::string& site, const std::string& directory,
                              const std::string& mode);

    MimePartStore* m_store;
    uint8_t m_flags = 0;
    bool m_multipart = false;
    LinkedList m_headers;
    const char* m_scheme;
    std::optional<std::string> m_mimeType;
    int m_kind = kOther;
    std::optional<std::string> m_description;
    std::optional<std::string> m_name;
    std::optional<std::string> m_externalAddress;
    std::optional<std::string> m_fileName;
    std::optional<std::string> m_defaultContentType;
    int m_encoding;
    int m_defaultEncoding;
    int m_headerCode = 0;
    int m_depth;
    Url m_partUrl;
    bool m_holdsUser = false;  // one user of m_partUrl's record is ours
    int m_multipartState = 0;
    std::string m_boundary;
    LinkedList m_children;
    MimeDecoder* m_currentChild = nullptr;
    std::optional<std::string> m_from;
    std::optional<std::string> m_subject;
    std::optional<std::string> m_date;
    std::optional<std::string> m_contentId;

    // Header phase: the line being read, the header being collected with the line end of its
    // last line, and the byte count of the block.
    std::string m_line;
    std::string m_currentHeader;
    std::string m_headerLineEnd;
    size_t m_headerBytes = 0;
    bool m_headerCut = false;
    bool m_crSeen = false;  // a header line ended in CR as the last byte of a chunk

    // Multipart scan: the start of the current line until it is known whether it is a
    // boundary line, the line end held back before it, and the class of the line.
    std::string m_linePrefix;
    std::string m_heldLineEnd;
    int m_lineClass = 0;     // 0 not known yet, 1 ordinary, 2 boundary
    bool m_afterCr = false;  // the last byte ended a line with CR; an LF may follow
    bool m_afterCrOrdinary = false;

    // Transfer decoding state, carried across chunks.
    int m_base64Values[4] = {};
    int m_base64Count = 0;
    bool m_base64Done = false;
    std::string m_qpSpace;
    int m_qpEquals = 0;  // 0 none, 1 after "=", 2 after "=" and one character
    char m_qpFirst = 0;
    bool m_qpCr = false;
    bool m_qpLineEndWritten = false;
    std::string m_out;
};
