// url/mime/MimeDecoder.cpp
// The streaming decoder of mail messages: headers, MIME structure, transfer encodings, part addresses.
#include "url/mime/MimeDecoder.h"

#include "core/viewers/ContentType.h"
#include "core/viewers/Viewer.h"
#include "core/viewers/ViewerList.h"
#include "url/mime/MimeHeader.h"
#include "url/mime/MimeHeaderText.h"
#include "url/mime/MimePartStore.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlEscape.h"
#include "url/names/UrlScheme.h"

#include <QByteArray>

#include <cstring>
#include <string_view>

namespace {

// Shared by every decoder, so numbered part addresses stay distinct across messages as well as
// within one. EndOfHeaders and FinishMessagePart each take the current value and then raise it; a
// part addressed by its content ID takes none.
unsigned long g_nextPartNumber = 1;

// The content type of a MIME type by its own viewer, without a guess from any name.
int DeclaredContentType(const char* mime)
{
    UrlRegistry* registry = UrlRegistry::Current();
    const ViewerList* viewers = registry ? registry->GetViewers() : nullptr;
    const Viewer* viewer = viewers && mime ? viewers->FindByTypeText(mime) : nullptr;
    return viewer ? viewer->contentType() : ContentNoViewer;
}

struct NamedCode {
    const char* name;
    int code;
};

// The codes tie this table to the switches in CompleteHeader and IsStructuredHeader, so a number
// changed here must change there too. Codes 1 to 4 are parsed into fields of the decoder, the
// others are kept as MimeHeader objects, and a name not listed gets 0 and is dropped with its
// continuation lines.
constexpr NamedCode kHeaderNames[] = {
    {"Content-Type", 1},
    {"Content-Transfer-Encoding", 2},
    {"Content-Description", 3},
    {"Content-Disposition", 4},
    {"To", 5},
    {"From", 6},
    {"Cc", 7},
    {"Bcc", 8},
    {"Subject", 9},
    {"Date", 10},
    {"Content-ID", 11},
    {"In-Reply-To", 12},
    {"Message-Id", 13},
    {"Organization", 14},
    {"Reply-To", 15},
    {"X-Attachments", 16},
};

// Searched before the prefixes: multipart/alternative, text/plain, text/html and
// message/external-body would otherwise be caught by the broader entries below.
constexpr NamedCode kExactTypes[] = {
    {"multipart/alternative", MimeDecoder::kAlternative},
    {"application/mime", MimeDecoder::kApplicationMime},
    {"text/plain", MimeDecoder::kTextPlain},
    {"text/html", MimeDecoder::kTextHtml},
    {"message/external-body", MimeDecoder::kExternalBody},
};

constexpr NamedCode kTypePrefixes[] = {
    {"multipart/", MimeDecoder::kMultipart}, {"text/", MimeDecoder::kText},   {"audio/", MimeDecoder::kAudio},
    {"video/", MimeDecoder::kVideo},         {"image/", MimeDecoder::kImage}, {"message/", MimeDecoder::kMessage},
};

constexpr NamedCode kEncodings[] = {
    {"7bit", MimeDecoder::k7Bit},     {"8bit", MimeDecoder::k8Bit},
    {"binary", MimeDecoder::kBinary}, {"quoted-printable", MimeDecoder::kQuotedPrintable},
    {"base64", MimeDecoder::kBase64}, {"x-uuencode", MimeDecoder::kUuencode},
};

// The sizes are compared first because a view need not end in a zero byte, and because the
// comparison after it covers just that many characters.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), b.data(), static_cast<unsigned>(a.size())) == 0;
}

bool StartsNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
        qstrnicmp(text.data(), prefix.data(), static_cast<unsigned>(prefix.size())) == 0;
}

std::string_view AfterLeadingSpace(std::string_view text)
{
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    return text;
}

std::string TrimTrailingSpace(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Headers whose values are addresses and identifiers: quoted strings, route addresses and
// comments mean something in them.
bool IsStructuredHeader(int code)
{
    switch (code) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
        return true;
    default:
        return false;
    }
}

bool IsPrintable(unsigned char c)
{
    return c >= 0x20 && c < 0x7f;
}

// The characters a boundary may hold: letters, digits, space and ' ( ) _ - , . / : =
bool IsBoundaryChar(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also finds the terminating zero of its string, so without the test of c a zero byte
    // would pass as a boundary character.
    return c && std::strchr(" '()_-,./:=", c);
}

}  // namespace

// With data given, the block is read at once as a complete header block. A last line without its
// end is closed first, then an empty line is fed if the headers are still open. "Subject: x" thus
// gets two line ends, and "Subject: x" with its own line end gets one. Without data the decoder
// waits for ProcessData.
MimeDecoder::MimeDecoder(MimePartStore* store, const char* scheme, int defaultEncoding, const char* data, size_t length,
                         int depth)
    : m_store(store),
      m_scheme(scheme ? scheme : "attachment"),
      m_encoding(defaultEncoding),
      m_defaultEncoding(defaultEncoding),
      m_depth(depth)
{
    if (!data)
        return;
    ProcessData(data, length);
    if (!m_line.empty())
        ProcessData("\r\n", 2);
    if (!HeadersComplete())
        ProcessData("\r\n", 2);
}

MimeDecoder::~MimeDecoder()
{
    ReleasePart();
    m_headers.Clear();
    m_children.Clear();
}

MimeHeader* MimeDecoder::FirstHeader() const
{
    return static_cast<MimeHeader*>(m_headers.First());
}

// Goes down the whole tree, since each decoder keeps its own store pointer. ConvertMimeMessage
// depends on this: its collector is a local object, while the decoder and its children live on
// with the load.
void MimeDecoder::SetStore(MimePartStore* store)
{
    m_store = store;
    for (MimeDecoder* child = FirstChild(); child; child = child->Next())
        child->SetStore(store);
}

// Used by EndOfHeaders when no Content-Type header gave a type, so it must be set before the
// headers end. Null goes back to text/plain.
void MimeDecoder::SetDefaultContentType(const char* type)
{
    if (type)
        m_defaultContentType = type;
    else
        m_defaultContentType.reset();
}

unsigned long MimeDecoder::NextPartNumber()
{
    return g_nextPartNumber;
}

// Going back to a lower number makes later parts reuse addresses that were already given out.
void MimeDecoder::SetNextPartNumber(unsigned long number)
{
    g_nextPartNumber = number;
}

int MimeDecoder::HeaderCode(const char* name, size_t length)
{
    for (const NamedCode& entry : kHeaderNames)
        if (EqualNoCase(std::string_view(name, length), entry.name))
            return entry.code;
    return 0;
}

// Null gives kOther. An exact name wins over a prefix: multipart/alternative gives kAlternative,
// multipart/mixed gives kMultipart, text/css gives kText and application/pdf gives kOther. The
// type must come without parameters, or the exact names no longer match.
int MimeDecoder::KindOfType(const char* type)
{
    if (!type)
        return kOther;
    for (const NamedCode& entry : kExactTypes)
        if (EqualNoCase(type, entry.name))
            return entry.code;
    for (const NamedCode& entry : kTypePrefixes)
        if (StartsNoCase(type, entry.name))
            return entry.code;
    return kOther;
}

// Only the start of the value has to match. An unknown or empty encoding becomes kBinary, which
// ProcessBody passes on unchanged.
int MimeDecoder::EncodingCode(const char* value, size_t length)
{
    for (const NamedCode& entry : kEncodings)
        if (StartsNoCase(std::string_view(value, length), entry.name))
            return entry.code;
    return kBinary;
}

// Header phase.

void MimeDecoder::ProcessData(const char* data, size_t length)
{
    // Chunks may be cut anywhere, as the state between calls lives in the members. One chunk may
    // hold the end of the headers and the start of the body, so whatever the header phase did not
    // use goes on to ProcessBody. Data after Finish is ignored.
    if (IsFinished() || !data || !length)
        return;
    size_t used = 0;
    if (!HeadersComplete()) {
        used = ProcessHeaderBytes(data, length);
        if (!HeadersComplete())
            return;
    }
    if (used < length)
        ProcessBody(data + used, length - used);
}

// Returns how many bytes belonged to the headers. It stops right behind the empty line, since what
// follows is already body. An unfinished line waits in m_line for the next chunk.
size_t MimeDecoder::ProcessHeaderBytes(const char* data, size_t length)
{
    size_t i = 0;
    while (i < length && !HeadersComplete()) {
        const char c = data[i];
        // The previous chunk ended in a CR, and that CR has already ended its line. Its LF must
        // not count as another line end, or it would look like the empty line that closes the
        // headers. It joins m_headerLineEnd so that a folded header keeps its full line end.
        if (m_crSeen) {
            m_crSeen = false;
            if (c == '\n') {
                m_headerLineEnd += '\n';
                ++i;
                continue;
            }
        }
        if (c == '\r' || c == '\n') {
            ++i;
            const char* lineEnd = "\n";
            if (c == '\r') {
                lineEnd = "\r";
                if (i < length && data[i] == '\n') {
                    lineEnd = "\r\n";
                    ++i;
                } else if (i == length) {
                    m_crSeen = true;  // the next chunk may bring its LF
                }
            }
            std::string line;
            line.swap(m_line);
            EndHeaderLine(line, lineEnd);
            continue;
        }
        size_t end = i;
        while (end < length && data[end] != '\r' && data[end] != '\n')
            ++end;
        size_t take = end - i;
        // m_line never grows past kMaxHeaderLine, so the subtraction cannot go below zero. The
        // excess is skipped, because i still moves to the end of the line.
        if (m_line.size() + take > kMaxHeaderLine) {
            take = kMaxHeaderLine - m_line.size();
            SetDecodeWarning();
        }
        m_line.append(data + i, take);
        i = end;
    }
    return i;
}

void MimeDecoder::EndHeaderLine(const std::string& line, const char* lineEnd)
{
    m_headerBytes += line.size() + std::strlen(lineEnd);
    // Tested before the size limit, so that an oversized block still ends at its empty line and
    // the body is found.
    if (line.empty()) {
        CompleteHeader();
        EndOfHeaders();
        return;
    }
    if (m_headerBytes > kMaxHeaderBlock) {
        // The rest of an oversized block is read past, not kept.
        if (!m_headerCut) {
            // Done once, on the first line past the limit: the header collected so far is still
            // parsed, and later lines only count bytes until the empty line.
            m_headerCut = true;
            CompleteHeader();
            SetDecodeWarning();
        }
        return;
    }
    // A line that starts with white space continues the header before it. The earlier line end is
    // inserted only now, so a header keeps the line ends between its lines but not the last one.
    // Continuations of a header that is not collected go with it.
    if (line[0] == ' ' || line[0] == '\t') {
        if (!m_headerCode)
            return;
        size_t take = line.size();
        const size_t held = m_currentHeader.size() + m_headerLineEnd.size();
        // Line end and text together must fit in kMaxHeaderLine. With no room left nothing is
        // added, not even the line end; with some room the text is cut to fit.
        if (held >= kMaxHeaderLine) {
            take = 0;
            SetDecodeWarning();
        } else if (held + take > kMaxHeaderLine) {
            take = kMaxHeaderLine - held;
            SetDecodeWarning();
        }
        if (take) {
            m_currentHeader += m_headerLineEnd;
            m_currentHeader.append(line, 0, take);
        }
        m_headerLineEnd = lineEnd;
        return;
    }
    // Only a line that is not a continuation proves the header before it complete, so that one is
    // parsed before the new name overwrites its state.
    CompleteHeader();
    size_t nameEnd = 0;
    while (nameEnd < line.size() && line[nameEnd] != ':' && line[nameEnd] != ' ' && line[nameEnd] != '\t')
        ++nameEnd;
    // White space between name and colon is accepted: in "Subject : x" the name is the first 7
    // characters and the colon is found at index 8. A line without a colon there gets code 0 and
    // is not collected.
    size_t colon = nameEnd;
    while (colon < line.size() && (line[colon] == ' ' || line[colon] == '\t'))
        ++colon;
    m_headerCode = colon < line.size() && line[colon] == ':' ? HeaderCode(line.data(), nameEnd) : 0;
    if (m_headerCode) {
        m_currentHeader = line;
        m_headerLineEnd = lineEnd;
    }
}

void MimeDecoder::CompleteHeader()
{
    // The code is cleared at once, so a second call without a new header does nothing.
    // EndHeaderLine relies on that when it completes a header at the size limit and calls again at
    // the empty line.
    const int code = m_headerCode;
    m_headerCode = 0;
    if (!code)
        return;
    std::string line;
    line.swap(m_currentHeader);
    const size_t colon = line.find(':');
    const std::string value = colon == std::string::npos
        ? std::string()
        : std::string(AfterLeadingSpace(std::string_view(line).substr(colon + 1)));
    switch (code) {
    case 1:
        ParseContentType(value);
        return;
    case 2:
        ParseTransferEncoding(value);
        return;
    case 3:
        ParseDescription(value);
        return;
    case 4:
        ParseDisposition(value);
        return;
    // For From, Subject, Date and Content-ID the first usable value is kept in the field, but a
    // repeated header is still added to m_headers below.
    case 6:
        if (!m_from)
            m_from = DecodeHeaderText(TrimTrailingSpace(value), true, true);
        break;
    case 9:
        if (!m_subject)
            m_subject = DecodeHeaderText(TrimTrailingSpace(value), false, false);
        break;
    case 10:
        if (!m_date)
            m_date = DecodeHeaderText(TrimTrailingSpace(value), true, true);
        break;
    case 11:
        if (!m_contentId) {
            const std::string id = DecodeHeaderText(TrimTrailingSpace(value), true, true);
            // The ID is kept without its angle brackets, as the cid: address needs it: "<a1@b>"
            // gives a1@b. Without a closing bracket the rest of the value is taken; without an
            // opening one there is no ID.
            const size_t open = id.find('<');
            if (open != std::string::npos) {
                const size_t close = id.find('>', open + 1);
                m_contentId = id.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
            }
        }
        break;
    default:
        break;
    }
    // Reached only by codes above 4, as the first four return from the switch. The whole line is
    // kept, name included.
    const bool structured = IsStructuredHeader(code);
    auto* header = new MimeHeader(DecodeHeaderText(line, structured, structured), code);
    header->AppendTo(&m_headers);
}

// Header parsers.

void MimeDecoder::ParseContentType(const std::string& value)
{
    // The first type wins. EndOfHeaders has to reset m_mimeType before it calls this method to
    // replace the type, or the new type would be refused here.
    if (m_mimeType) {
        SetDecodeWarning();
        return;
    }
    size_t position = 0;
    MimeParameter parameter;
    // The first item of the value is the type itself. If it has the form name=value there is no
    // type, m_mimeType stays unset and EndOfHeaders falls back to the default.
    if (!NextMimeParameter(value, position, parameter) || parameter.hasValue)
        return;
    m_mimeType = std::string(TrimMimeSpace(parameter.name));
    m_kind = KindOfType(m_mimeType->c_str());
    if (m_kind == kAlternative || m_kind == kMultipart) {
        m_multipart = true;
        m_multipartState = 0;
    }
    bool boundarySeen = false;
    std::optional<std::string> accessType, site, directory, mode;
    while (NextMimeParameter(value, position, parameter)) {
        const std::string_view name = parameter.name;
        if (m_multipart) {
            if (EqualNoCase(name, "boundary") && !boundarySeen) {
                boundarySeen = true;
                // Cut at the first character that may not stand in a boundary, or at kMaxBoundary.
                // If nothing remains, ClassifyMultipartLine takes no line for a boundary and the
                // multipart gets no children.
                std::string boundary = DecodeMimeParameterValue(parameter);
                size_t keep = 0;
                while (keep < boundary.size() && keep < kMaxBoundary &&
                       IsBoundaryChar(static_cast<unsigned char>(boundary[keep])))
                    ++keep;
                boundary.resize(keep);
                m_boundary = boundary;
            }
        } else if (EqualNoCase(name, "name")) {
            if (!m_name)
                m_name = DecodeMimeParameterValue(parameter);
        } else if (EqualNoCase(name, "filename")) {
            if (!m_fileName)
                m_fileName = DecodeMimeParameterValue(parameter);
        }
        if (m_kind == kTextPlain && EqualNoCase(name, "type"))
            m_kind = kText;
        if (m_kind == kExternalBody) {
            // The parameters may come in any order, so they are gathered first, the first value of
            // each winning, and the address is built after the loop, when m_name is known too.
            std::optional<std::string>* slot = nullptr;
            if (EqualNoCase(name, "access-type"))
                slot = &accessType;
            else if (EqualNoCase(name, "site"))
                slot = &site;
            else if (EqualNoCase(name, "directory"))
                slot = &directory;
            else if (EqualNoCase(name, "mode"))
                slot = &mode;
            if (slot && !*slot)
                *slot = DecodeMimeParameterValue(parameter);
        }
    }
    if (m_kind == kExternalBody)
        BuildExternalAddress(accessType.value_or(""), site.value_or(""), directory.value_or(""), mode.value_or(""));
}

void MimeDecoder::BuildExternalAddress(const std::string& accessType, const std::string& site,
                                       const std::string& directory, const std::string& mode)
{
    const std::string name = m_name.value_or("");
    std::string address;
    if ((EqualNoCase(accessType, "ftp") || EqualNoCase(accessType, "tftp") || EqualNoCase(accessType, "anon-ftp")) &&
        !site.empty() && !name.empty()) {
        const std::string scheme = EqualNoCase(accessType, "anon-ftp") ? "ftp" : accessType;
        address = scheme + "://" + site + "/";
        if (!directory.empty()) {
            // The address already ends in a slash after the site, so a leading one is dropped.
            // Directory /pub, name a.txt and mode ascii give the path pub/a.txt;type=a.
            address += directory[0] == '/' ? directory.substr(1) : directory;
            if (directory.size() > 1 && directory.back() != '/')
                address += '/';
        }
        address += name;
        if (EqualNoCase(mode, "ascii"))
            address += ";type=a";
        else if (EqualNoCase(mode, "image"))
            address += ";type=i";
    } else if (EqualNoCase(accessType, "uri") && !name.empty()) {
        address = name;
    }
    // A message names only network documents: local files and other schemes (script
    // addresses among them) become ordinary parts.
    const size_t colon = address.find(':');
    bool allowed = false;
    if (colon != std::string::npos) {
        const int type = LookupUrlScheme(address.substr(0, colon).c_str());
        allowed = type == URL_HTTP || type == URL_HTTPS || type == URL_FTP;
    }
    // m_externalAddress stays unset, which together with kOther makes EndOfHeaders open the part
    // like any other.
    if (!allowed) {
        m_kind = kOther;
        return;
    }
    if (address.size() >= kMaxExternalAddress) {
        address.resize(kMaxExternalAddress - 1);
        SetDecodeWarning();
    }
    m_externalAddress = address;
}

void MimeDecoder::ParseTransferEncoding(const std::string& value)
{
    size_t position = 0;
    MimeParameter parameter;
    if (!NextMimeParameter(value, position, parameter))
        return;
    if (parameter.hasValue) {
        SetDecodeWarning();
        return;
    }
    // Unlike the content type, a later valid header replaces an earlier one. A value that cannot
    // be used leaves the encoding as it was.
    m_encoding = EncodingCode(parameter.name.data(), parameter.name.size());
}

void MimeDecoder::ParseDescription(const std::string& value)
{
    if (m_description) {
        SetDecodeWarning();
        return;
    }
    m_description = TrimTrailingSpace(DecodeHeaderText(value, true, true));
}

void MimeDecoder::ParseDisposition(const std::string& value)
{
    if (m_multipart)
        return;
    size_t position = 0;
    MimeParameter parameter;
    while (NextMimeParameter(value, position, parameter)) {
        if (EqualNoCase(parameter.name, "name")) {
            if (!m_name)
                m_name = DecodeMimeParameterValue(parameter);
        } else if (EqualNoCase(parameter.name, "filename")) {
            // Replaces a file name from Content-Type, while ParseContentType does not replace one
            // already set. The name given here therefore wins whichever header comes first; for
            // the plain name the first one found wins.
            m_fileName = DecodeMimeParameterValue(parameter);
        }
    }
}

// End of the headers: the part's type is settled and it gets its address.

std::string MimeDecoder::DisplayName() const
{
    // An empty name counts as none, here and in the test EndOfHeaders makes before it uses the
    // content ID.
    if (m_fileName && !m_fileName->empty())
        return *m_fileName;
    if (m_name && !m_name->empty())
        return *m_name;
    return "attachment";
}

void MimeDecoder::EndOfHeaders()
{
    m_flags |= kHeadersComplete;
    if (!m_mimeType)
        ParseContentType(m_defaultContentType.value_or("text/plain"));
    if (m_kind == kExternalBody && m_externalAddress) {
        // The part stands for a document elsewhere, so it only gets that address: OpenPart is not
        // called, no record is held and nothing is stored. kResolved makes ProcessBody skip the
        // body and Finish leave early.
        if (UrlRegistry* registry = UrlRegistry::Current())
            m_partUrl = registry->GetUrl(m_externalAddress->c_str());
        m_flags |= kResolved;
        m_kind = kOther;
        m_mimeType.reset();
        m_description.reset();
        m_name.reset();
        m_fileName.reset();
        m_externalAddress.reset();
        return;
    }
    // These are the kinds that create further decoders, each one level deeper. The limit bounds
    // the recursion for data nested without end.
    if (m_depth >= kMaxDepth && (m_multipart || m_kind == kMessage || m_kind == kApplicationMime)) {
        // Parts nested this deep are kept as they are, not decoded further.
        m_multipart = false;
        m_kind = kOther;
        SetDecodeWarning();
    }
    if (m_multipart)
        return;
    // A fragment is not a message of its own, but the message/ prefix made it kMessage. As kOther
    // its bytes are stored as they are, without a child decoder.
    if (EqualNoCase(*m_mimeType, "message/partial"))
        m_kind = kOther;

    const std::string display = DisplayName();
    std::string added;
    const size_t dot = display.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : display.substr(dot + 1);
    // A name with an extension may correct the declared type; a name without one, or with nothing
    // after its last dot, gets an extension from the viewer of the declared type. Without a
    // registry or viewer list both are left alone.
    UrlRegistry* registry = UrlRegistry::Current();
    if (const ViewerList* viewers = registry ? registry->GetViewers() : nullptr) {
        if (!extension.empty()) {
            const char* type = viewers->GetTypeById(viewers->GetIdByExtension(extension.c_str()));
            const int kind = KindOfType(type);
            // The name is the sender's word as much as the type is: it may tell a better
            // type, but never turns a part into markup. Only a part declared text/html is
            // shown as HTML in the page; any other keeps its declared type.
            if (type && qstricmp(type, m_mimeType->c_str()) != 0 && kind != kAlternative && kind != kMultipart &&
                kind != kExternalBody && kind != kTextHtml) {
                // The reset lets ParseContentType accept the new type; it sets m_kind along with
                // it.
                m_mimeType.reset();
                ParseContentType(type);
            }
        } else if (const Viewer* viewer = viewers->FindByType(m_mimeType->c_str())) {
            // The first extension of the viewer's list is taken: from "jpg,jpeg" a part named
            // photo gets the address name photo.jpg. Only the address changes, not m_name or
            // m_fileName.
            std::string_view first = viewer->extensions() ? viewer->extensions() : "";
            first = AfterLeadingSpace(first);
            first = first.substr(0, first.find_first_of(",. "));
            if (!first.empty())
                added = "." + std::string(first);
        }
    }
    if (m_kind == kMessage)
        return;  // the embedded message gets its page's address when it ends
    // A part with neither name nor file name but with a content ID is addressed by that ID.
    // Otherwise scheme attachment, number 7 and name a.txt give attachment:/7/a.txt, and the
    // number keeps parts of the same name apart.
    if (!(m_fileName && !m_fileName->empty()) && !(m_name && !m_name->empty()) && m_contentId)
        OpenPart("cid:" + *m_contentId, m_mimeType->c_str());
    else
        OpenPart(std::string(m_scheme) + ":/" + std::to_string(g_nextPartNumber++) + "/" + display + added,
                 m_mimeType->c_str());
}

void MimeDecoder::OpenPart(const std::string& address, const char* mimeType)
{
    // A decoder holds at most one record, so an earlier one is given back before m_partUrl
    // changes; afterwards ReleasePart could no longer find it.
    ReleasePart();
    UrlRegistry* registry = UrlRegistry::Current();
    if (!registry)
        return;
    m_partUrl = registry->GetUrl(address.c_str());
    UrlRecord* record = m_partUrl.GetRep();
    if (!record || UrlRecord::IsEmptyRecord(record))
        return;
    // The use taken here is given back by ReleasePart. m_holdsUser records it and also gates the
    // store calls: if there was no record to open, WriteOut and Finish pass nothing on.
    record->IncUsed();
    m_holdsUser = true;
    record->SetLoadStatus(URL_LOADING);
    record->EnsureLoadState();
    if (UrlLoadState* state = record->GetLoadState()) {
        state->KeepStreamOpen();
        state->SetMimeType(mimeType);
        // A generic declared type is typed by the address's extension, which the sender
        // chose: opened by its address, a part not declared text/html is still no page.
        if (state->GetContentType() == ContentHtml && KindOfType(mimeType) != kTextHtml)
            state->SetContentType(DeclaredContentType(mimeType));
    }
    if (m_store)
        m_store->BeginData(m_partUrl);
}

void MimeDecoder::ReleasePart()
{
    if (!m_holdsUser)
        return;
    // Cleared first, so each use taken by OpenPart is given back once, even though the destructor
    // calls this again.
    m_holdsUser = false;
    if (UrlRecord* record = m_partUrl.GetRep())
        record->DecUsed(1, false);
}

// Body phase.

void MimeDecoder::ProcessBody(const char* data, size_t length)
{
    if (m_crSeen) {
        // The LF of the CR that ended the empty line.
        m_crSeen = false;
        if (data[0] == '\n') {
            ++data;
            --length;
        }
    }
    if (!length || IsResolved())
        return;
    // A multipart body is split as it arrives, without applying m_encoding; each child decodes its
    // own part by its own headers.
    if (m_multipart) {
        ProcessMultipart(data, length);
        return;
    }
    switch (m_encoding) {
    case kQuotedPrintable:
        DecodeQuotedPrintable(data, length);
        break;
    case kBase64:
        DecodeBase64(data, length);
        break;
    case kUuencode:
        break;
    default:
        EmitBody(data, length);
        break;
    }
}

void MimeDecoder::EmitBody(const char* data, size_t length)
{
    if (!length)
        return;
    // The decoded bytes of an embedded message are themselves headers and body, so they feed a
    // child decoder, created with the first bytes. The bytes of other kinds go to the store.
    if (m_kind == kMessage) {
        if (!m_currentChild) {
            m_currentChild = new MimeDecoder(m_store, m_scheme, m_defaultEncoding, nullptr, 0, m_depth + 1);
            m_currentChild->AppendTo(&m_children);
        }
        m_currentChild->ProcessData(data, length);
        return;
    }
    WriteOut(data, length);
}

void MimeDecoder::WriteOut(const char* data, size_t length)
{
    if (m_store && m_holdsUser && length)
        m_store->WriteData(m_partUrl, data, length);
}

void MimeDecoder::DecodeBase64(const char* data, size_t length)
{
    if (m_base64Done)
        return;
    // Output grows by three bytes a group, so the limit is met exactly after 1342 groups. Flushing
    // keeps the buffer small however large the chunk is.
    constexpr size_t kFlushAt = 4026;
    std::string& out = m_out;
    out.clear();
    for (size_t i = 0; i < length; ++i) {
        // -1 is skipped silently, -2 is skipped with a warning, 64 is the padding sign, and the
        // other values are six bits of data.
        const int value = MimeBase64Value(static_cast<unsigned char>(data[i]));
        if (value == -1)
            continue;
        if (value == -2) {
            SetDecodeWarning();
            continue;
        }
        // Two values before the padding make one byte and three make two: "TQ==" has 19 and 16,
        // which give 77, the letter M. Fewer than two hold no full byte, so only the warning
        // remains.
        if (value == 64) {
            // Padding ends the encoded data; whatever follows it is not decoded.
            if (m_base64Count >= 2) {
                out += static_cast<char>((m_base64Values[0] << 2) | (m_base64Values[1] >> 4));
                if (m_base64Count == 3)
                    out += static_cast<char>(((m_base64Values[1] & 15) << 4) | (m_base64Values[2] >> 2));
            } else {
                SetDecodeWarning();
            }
            m_base64Count = 0;
            m_base64Done = true;
            break;
        }
        // Four values of six bits make three bytes, and a group may span chunks. "TWFu" has the
        // values 19, 22, 5 and 46: 76 + 1 = 77, 96 + 1 = 97 and 64 + 46 = 110, which spells Man.
        m_base64Values[m_base64Count++] = value;
        if (m_base64Count == 4) {
            out += static_cast<char>((m_base64Values[0] << 2) | (m_base64Values[1] >> 4));
            out += static_cast<char>(((m_base64Values[1] & 15) << 4) | (m_base64Values[2] >> 2));
            out += static_cast<char>(((m_base64Values[2] & 3) << 6) | m_base64Values[3]);
            m_base64Count = 0;
            if (out.size() >= kFlushAt) {
                EmitBody(out.data(), out.size());
                out.clear();
            }
        }
    }
    EmitBody(out.data(), out.size());
    out.clear();
}

void MimeDecoder::DecodeQuotedPrintable(const char* data, size_t length)
{
    std::string& out = m_out;
    out.clear();
    // An = that starts no valid code is written as text, with those of its following characters
    // that are printable, so damaged input stays readable.
    auto badEquals = [&](char first, bool withFirst, char second, bool withSecond) {
        out += '=';
        if (withFirst && IsPrintable(static_cast<unsigned char>(first)))
            out += first;
        if (withSecond && IsPrintable(static_cast<unsigned char>(second)))
            out += second;
        SetDecodeWarning();
    };
    for (size_t i = 0; i < length; ++i) {
        const char c = data[i];
        // The LF of a CR LF pair shares the fate of its CR: written after a real line end, dropped
        // after a soft break. "ab=" followed by CR LF and "cd" thus gives abcd.
        if (m_qpCr) {
            m_qpCr = false;
            if (c == '\n') {
                if (m_qpLineEndWritten)
                    out += '\n';
                continue;
            }
        }
        if (c == '\r' || c == '\n') {
            m_qpSpace.clear();  // trailing white space of the line goes
            // m_qpEquals is 0 outside a code, 1 after an = and 2 when the first digit waits in
            // m_qpFirst. Only an = with nothing but white space before the line end is a soft
            // break.
            const bool softBreak = m_qpEquals == 1;
            if (m_qpEquals == 2)
                badEquals(m_qpFirst, true, 0, false);
            m_qpEquals = 0;
            if (!softBreak)
                out += c;
            m_qpLineEndWritten = !softBreak;
            m_qpCr = c == '\r';
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (m_qpEquals == 2) {
                badEquals(m_qpFirst, true, 0, false);
                m_qpEquals = 0;
            }
            // Held back until another character shows that it is not at the end of a line. The
            // state after an = stays at 1, so white space between the = and the line end still
            // allows a soft break.
            m_qpSpace += c;
            continue;
        }
        if (m_qpEquals == 1) {
            if (m_qpSpace.empty()) {
                m_qpFirst = c;
                m_qpEquals = 2;
                continue;
            }
            // White space came between the = and this character, so the = was plain text. The code
            // goes on below to write the held white space and then the character.
            badEquals(0, false, 0, false);
            m_qpEquals = 0;
        } else if (m_qpEquals == 2) {
            // Both digits are known: "=3D" gives 3 * 16 + 13 = 61, the = sign itself. The digits
            // may come from different chunks.
            const int high = HexDigitValue(m_qpFirst);
            const int low = HexDigitValue(c);
            if (high >= 0 && low >= 0)
                out += static_cast<char>(high * 16 + low);
            else
                badEquals(m_qpFirst, true, c, true);
            m_qpEquals = 0;
            continue;
        }
        out += m_qpSpace;
        m_qpSpace.clear();
        if (c == '=')
            m_qpEquals = 1;
        else if (IsPrintable(static_cast<unsigned char>(c)))
            out += c;
        else
            SetDecodeWarning();
        if (out.size() > 120) {
            EmitBody(out.data(), out.size());
            out.clear();
        }
    }
    EmitBody(out.data(), out.size());
    out.clear();
}

// Settles what the last chunk left open: "=4" is written as text, while a lone = and held white
// space are dropped. Finish calls this before it closes the part, since the bytes still go through
// EmitBody.
void MimeDecoder::FinishQuotedPrintable()
{
    m_out.clear();
    if (m_qpEquals == 2) {
        m_out += '=';
        if (IsPrintable(static_cast<unsigned char>(m_qpFirst)))
            m_out += m_qpFirst;
        SetDecodeWarning();
    }
    m_qpEquals = 0;
    m_qpSpace.clear();
    EmitBody(m_out.data(), m_out.size());
    m_out.clear();
}

// Multipart bodies, scanned line by line. The start of each line is held until it is known
// whether it is a boundary line, and the line end before it until the next line shows
// whether it belongs to the part (it does not before a boundary).

void MimeDecoder::ProcessMultipart(const char* data, size_t length)
{
    // Two dashes, the boundary and two possible closing dashes: for boundary abc, seven characters
    // decide about a line. m_lineClass is 0 while undecided, 1 for an ordinary line and 2 for a
    // boundary line, the rest of which is skipped.
    const size_t needed = m_boundary.size() + 4;
    size_t i = 0;
    while (i < length) {
        const char c = data[i];
        if (m_afterCr) {
            m_afterCr = false;
            if (c == '\n') {
                if (m_afterCrOrdinary)
                    m_heldLineEnd += '\n';
                ++i;
                continue;
            }
        }
        if (c == '\r' || c == '\n') {
            // A line shorter than the needed length, an empty one included, is decided at its end.
            // This must come before its own line end is stored, because classifying writes out or
            // drops the line end held from the line before.
            if (m_lineClass == 0)
                ClassifyMultipartLine();
            const bool ordinary = m_lineClass == 1;
            if (ordinary)
                m_heldLineEnd.assign(1, c);
            else
                m_heldLineEnd.clear();
            m_lineClass = 0;
            m_linePrefix.clear();
            if (c == '\r') {
                m_afterCr = true;
                m_afterCrOrdinary = ordinary;
            }
            ++i;
            continue;
        }
        if (m_lineClass == 0) {
            m_linePrefix += c;
            ++i;
            if (m_linePrefix.size() >= needed)
                ClassifyMultipartLine();
            continue;
        }
        size_t end = i;
        while (end < length && data[end] != '\r' && data[end] != '\n')
            ++end;
        if (m_lineClass == 1)
            MultipartBytes(data + i, end - i);
        i = end;
    }
}

void MimeDecoder::ClassifyMultipartLine()
{
    const std::string marker = "--" + m_boundary;
    // After the closing boundary, state 2, no line counts as a boundary any more.
    const bool boundary =
        !m_boundary.empty() && m_multipartState != 2 && m_linePrefix.compare(0, marker.size(), marker) == 0;
    if (!boundary) {
        m_lineClass = 1;
        // The held line end goes out before the start of this line, which keeps the bytes in their
        // order in the message.
        MultipartBytes(m_heldLineEnd.data(), m_heldLineEnd.size());
        m_heldLineEnd.clear();
        MultipartBytes(m_linePrefix.data(), m_linePrefix.size());
        m_linePrefix.clear();
        return;
    }
    m_lineClass = 2;
    m_heldLineEnd.clear();
    // A line that stops right after the marker is not closing: comparing from the end of the
    // string finds an empty text, which differs from the two dashes.
    const bool closing = m_linePrefix.compare(marker.size(), 2, "--") == 0;
    m_linePrefix.clear();
    FinishChild();
    if (closing) {
        m_multipartState = 2;
        return;
    }
    m_multipartState = 1;
    StartChild();
}

void MimeDecoder::MultipartBytes(const char* data, size_t length)
{
    // Text before the first boundary and after the closing one belongs to no part and is dropped
    // here.
    if (length && m_multipartState == 1 && m_currentChild)
        m_currentChild->ProcessData(data, length);
}

void MimeDecoder::StartChild()
{
    m_currentChild = new MimeDecoder(m_store, m_scheme, m_defaultEncoding, nullptr, 0, m_depth + 1);
    m_currentChild->AppendTo(&m_children);
}

void MimeDecoder::FinishChild()
{
    if (!m_currentChild)
        return;
    MimeDecoder* child = m_currentChild;
    // Only the pointer goes; the finished child stays in m_children, where WriteHtml and SetStore
    // can reach it.
    m_currentChild = nullptr;
    child->Finish();
}

// Finishing.

void MimeDecoder::Finish()
{
    if (IsFinished())
        return;
    // Set first, so a second call returns at once and ProcessData takes nothing more. With
    // incomplete headers no address has been opened, so there is nothing to close.
    m_flags |= kFinished;
    if (!HeadersComplete())
        return;
    if (m_multipart) {
        // The last line may lack a line end and still be the closing boundary, so it is classified
        // first. A line end still held after that goes to the last part if that part is open,
        // since no boundary followed it.
        if (m_lineClass == 0 && !m_linePrefix.empty())
            ClassifyMultipartLine();
        MultipartBytes(m_heldLineEnd.data(), m_heldLineEnd.size());
        m_heldLineEnd.clear();
        FinishChild();
        return;
    }
    if (IsResolved())
        return;
    if (m_encoding == kQuotedPrintable)
        FinishQuotedPrintable();
    if (m_kind == kMessage) {
        FinishMessagePart();
        return;
    }
    // The store has to be told that the data is complete before FinishApplicationMime reads it
    // back.
    if (m_store && m_holdsUser)
        m_store->FinishData(m_partUrl);
    if (m_kind == kApplicationMime)
        FinishApplicationMime();
}

void MimeDecoder::FinishMessagePart()
{
    // A message without a body gets an empty child, so that WriteHtml has a decoder to work on.
    if (!m_currentChild && m_children.Empty()) {
        auto* empty = new MimeDecoder(m_store, m_scheme, m_defaultEncoding, nullptr, 0, m_depth + 1);
        empty->AppendTo(&m_children);
        m_currentChild = empty;
    }
    FinishChild();
    // The page is made last, when the child is finished and its parts have their addresses. It
    // gets a numbered address of its own, such as attachment:/8/attachment.html for a message
    // without a name.
    OpenPart(std::string(m_scheme) + ":/" + std::to_string(g_nextPartNumber++) + "/" + DisplayName() + ".html",
             "text/html");
    WriteHtml(FirstChild(), m_partUrl, 1, nullptr);
    if (m_store && m_holdsUser)
        m_store->FinishData(m_partUrl);
    // The embedded message now counts as the HTML page made from it, no longer as a message to
    // decode.
    m_kind = kTextHtml;
}

void MimeDecoder::FinishApplicationMime()
{
    if (!m_store || !m_holdsUser)
        return;
    {
        // Decoded as a message of its own; nothing of it is kept.
        MimeDecoder inner(m_store, m_scheme, m_defaultEncoding, nullptr, 0, m_depth + 1);
        inner.ProcessUrlData(m_partUrl);
        inner.Finish();
    }
    // The raw bytes may go only after the inner decoder has read them. The record's load state
    // goes with them.
    m_store->DropData(m_partUrl);
    if (UrlRecord* record = m_partUrl.GetRep())
        record->DeleteLoadState();
}

void MimeDecoder::ProcessUrlData(const Url& url)
{
    // Feeds the stored data in blocks but does not finish; that is left to the caller, as in
    // FinishApplicationMime. Without a store nothing is read.
    if (m_store)
        m_store->ReadData(url, 28000, [this](const char* data, size_t length) { ProcessData(data, length); });
}

bool MimeDecoder::ProcessFile(FILE* file)
{
    constexpr size_t kBlock = 28000;
    std::string block(kBlock, '\0');
    if (!file) {
        SetDecodeWarning();
        return false;
    }
    size_t got = 0;
    while ((got = std::fread(block.data(), 1, kBlock, file)) > 0)
        ProcessData(block.data(), got);
    // fread gives 0 at the end of the file and on an error alike, and ferror tells them apart.
    // After an error what was read is still finished, but the result is false. The file is not
    // closed here.
    const bool ok = !std::ferror(file);
    if (!ok)
        SetDecodeWarning();
    Finish();
    return ok;
}

void MimeDecoder::Reset()
{
    m_flags &= kWritten | 0x80;
    m_kind = kOther;
    m_multipart = false;
    // Back to the encoding given to the constructor, not to a fixed one.
    m_encoding = m_defaultEncoding;
    m_base64Count = 0;
    m_base64Done = false;
    m_boundary.clear();
    m_multipartState = 0;
    // Points to an entry of m_children, so it is cleared before that list is emptied below.
    m_currentChild = nullptr;
    m_mimeType.reset();
    m_description.reset();
    m_name.reset();
    m_fileName.reset();
    m_externalAddress.reset();
    m_from.reset();
    m_subject.reset();
    m_date.reset();
    m_contentId.reset();
    m_line.clear();
    m_currentHeader.clear();
    m_headerLineEnd.clear();
    m_headerCode = 0;
    m_headerBytes = 0;
    m_headerCut = false;
    m_crSeen = false;
    m_linePrefix.clear();
    m_heldLineEnd.clear();
    m_lineClass = 0;
    m_afterCr = false;
    m_qpSpace.clear();
    m_qpEquals = 0;
    m_qpCr = false;
    m_children.Clear();
}
