// doc/save/DocumentSaver.cpp
// Saves a loaded page with the inline files it shows, each beside it under a short local name.
#include "doc/save/DocumentSaver.h"

#include "core/files/ReplacingFile.h"
#include "core/viewers/ContentType.h"
#include "doc/attr/AttrConversion.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/HtmlTokenizer.h"
#include "doc/html/PendingToken.h"
#include "doc/html/TokenAttribute.h"
#include "doc/text/AsciiClasses.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlParts.h"
#include "url/names/TextToHtml.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxTokenAttributes = 100;
constexpr size_t kBaseLength = 8;
// Reads in a row that bring no new data before a reader that still promises more is given
// up: a decoder that never moves on must not hang the save.
constexpr int kMaxIdleReads = 1000;

// The documents whose text is rewritten; everything else is saved as stored.
bool IsMarkup(int contentType)
{
    return contentType == ContentHtml || contentType == ContentXml || contentType == ContentWml ||
        contentType == ContentTlf;
}

const char* ExtensionOfType(int contentType)
{
    switch (contentType) {
    case ContentHtml:
        return "htm";
    case ContentXml:
        return "xml";
    case ContentWml:
        return "wml";
    case ContentWbmp:
        return "wbmp";
    case ContentTlf:
        return "tlf";
    case ContentGif:
        return "gif";
    case ContentJpeg:
        return "jpg";
    case ContentXbm:
        return "xbm";
    case ContentBmp:
        return "bmp";
    case ContentJavaScript:
        return "js";
    case ContentPng:
        return "png";
    default:
        return nullptr;
    }
}

// The mode a file made with fopen "w" gets: read and write for all, less the umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteBytes(std::FILE* out, const char* from, const char* to)
{
    if (to <= from)
        return true;
    const size_t n = static_cast<size_t>(to - from);
    return std::fwrite(from, 1, n, out) == n;
}

// Text placed in an attribute value, escaped so that it reads back as the same text inside
// either kind of quotes.
std::string EscapeAttributeText(const std::string& text)
{
    std::string out;
    for (char c : EscapeHtml(text)) {
        if (c == '\'')
            out += "&#39;";
        else
            out += c;
    }
    return out;
}

// Copies the record's stored data, with its content coding undone, to out. False when
// there is no stored data, its decoding failed or a write failed.
bool CopyStoredData(UrlRecord* record, std::FILE* out)
{
    UrlLoadState* state = record->GetLoadState();
    std::unique_ptr<UrlDataReader> reader(state ? state->CreateDataReader(nullptr, false) : nullptr);
    if (!reader || !reader->GetStore())
        return false;
    for (int idle = 0;;) {
        bool more = false;
        const size_t n = reader->ReadData(more);
        if (n && std::fwrite(reader->GetBuffer(), 1, n, out) != n)
            return false;
        reader->ConsumeData(n);
        if (!more)
            break;
        idle = n ? 0 : idle + 1;
        if (idle > kMaxIdleReads)
            return false;
    }
    // A reader whose decoding failed has left its store.
    return reader->GetStore() != nullptr;
}

}  // namespace

// Copies one markup document to a file through the tokenizer, replacing the references of
// the tags it handles. The text is copied lazily: mark is the first byte of the reader's
// buffer not yet written.
class DocumentSaver::Rewriter {
public:
    Rewriter(DocumentSaver& saver, UrlRecord* document, std::FILE* out, int depth)
        : m_saver(saver),
          m_document(document),
          m_base(document),
          m_out(out),
          m_depth(depth)
    {
    }

    bool Run()
    {
        UrlLoadState* state = m_document->GetLoadState();
        std::unique_ptr<UrlDataReader> reader(state ? state->CreateDataReader(nullptr, false) : nullptr);
        if (!reader || !reader->GetStore())
            return false;
        size_t held = 0;  // bytes left in the buffer by the last round
        for (int idle = 0;;) {
            bool more = false;
            const size_t n = reader->ReadData(more);
            const char* data = reader->GetBuffer();
            idle = n > held ? 0 : idle + 1;
            if (idle > kMaxIdleReads)
                return false;
            if (!data)
                break;
            const char* end = data + n;
            const char* position = data;
            m_mark = data;
            Tokenize(position, end, more);
            if (!more) {
                position = end;
            } else if (position == data && n >= UrlDataReader::kBufferSize) {
                // A construct longer than the whole buffer is copied as text.
                position = end;
            }
            m_ok = m_ok && WriteBytes(m_out, m_mark, position);
            reader->ConsumeData(static_cast<uint64_t>(position - data));
            held = static_cast<size_t>(end - position);
            if (!more)
                break;
        }
        return m_ok && reader->GetStore() != nullptr;
    }

private:
    void Tokenize(const char*& position, const char* end, bool more)
    {
        while (m_ok) {
            const char* tagStart = position;
            const char* tokenStart = nullptr;
            int32_t tokenLength = 0;
            if (m_inScript) {
                const int code =
                    SkipToEndTag(m_pending, HE_SCRIPT + kEndTagOffset, position, tokenStart, tokenLength, end, more);
                if (code == kTokenNone) {
                    // What the scan passed over is script text and may be copied.
                    if (tokenStart && tokenStart + tokenLength > position)
                        position = tokenStart + tokenLength;
                    return;
                }
                m_inScript = false;
                continue;
            }
            const int code = GetNextToken(m_pending, position, tokenStart, tokenLength, m_attributes,
                                          kMaxTokenAttributes, end, more, false);
            if (code == kTokenNone)
                return;
            HandleToken(code, tagStart, tokenStart, tokenLength);
        }
    }

    void HandleToken(int code, const char* tagStart, const char* tokenStart, int32_t tokenLength)
    {
        if (code == HE_SCRIPT)
            m_inScript = true;
        if (code == HE_NOFRAMES + kEndTagOffset) {
            m_inNoFrames = false;
            return;
        }
        if (m_inNoFrames)
            return;
        const ParseSettings& settings = m_saver.m_settings;
        switch (code) {
        case HE_IMG:
        case HE_INPUT:
        case HE_BGSOUND:
            ReplaceInline(ATTR_SRC);
            break;
        case HE_FRAME:
            if (settings.frames)
                ReplaceInline(ATTR_SRC);
            break;
        case HE_SCRIPT:
            if (settings.scripting)
                ReplaceInline(ATTR_SRC);
            break;
        case HE_BODY:
            ReplaceInline(ATTR_BACKGROUND);
            break;
        case HE_LINK:
            ReplaceInline(ATTR_HREF);
            break;
        case HE_A:
        case HE_AREA:
            ReplaceLink();
            break;
        case HE_BASE:
            TakeBase(tagStart, tokenStart + tokenLength);
            break;
        case HE_NOFRAMES:
            m_inNoFrames = settings.frames;
            break;
        default:
            break;
        }
    }

    Url Resolve(int attribute, const char*& value, int32_t& length) const
    {
        if (!FindTokenAttribute(attribute, m_attributes, value, length) || !value)
            return Url();
        return ResolveSpecialURL(value, length, &m_base, false);
    }

    void Replace(const char* value, int32_t length, const std::string& text)
    {
        m_ok = m_ok && WriteBytes(m_out, m_mark, value);
        m_ok = m_ok && std::fwrite(text.data(), 1, text.size(), m_out) == text.size();
        m_mark = value + length;
    }

    void ReplaceInline(int attribute)
    {
        const char* value = nullptr;
        int32_t length = 0;
        const Url resource = Resolve(attribute, value, length);
        if (resource.IsEmpty())
            return;
        const std::string name = m_saver.InlineName(resource, m_depth);
        if (!name.empty())
            Replace(value, length, name);
    }

    void ReplaceLink()
    {
        const char* value = nullptr;
        int32_t length = 0;
        const Url link = Resolve(ATTR_HREF, value, length);
        UrlRecord* record = link.GetRep();
        if (link.IsEmpty() || !record || record->GetType() == URL_JAVASCRIPT)
            return;
        std::string text;
        if (record != m_document && record->GetRep(true) != m_document) {
            const char* name = record->Name(URL_NAME_NO_PASSWORD);
            text = name ? name : "";
        }
        if (const char* anchor = link.GetAnchorName()) {
            text += '#';
            text += anchor;
        }
        Replace(value, length, EscapeAttributeText(text));
    }

    // The BASE tag sets the address later references resolve against, and is left out.
    void TakeBase(const char* tagStart, const char* tagEnd)
    {
        const char* value = nullptr;
        int32_t length = 0;
        const Url base = Resolve(ATTR_HREF, value, length);
        if (!base.IsEmpty())
            m_base = Url(base.GetRep());
        m_ok = m_ok && WriteBytes(m_out, m_mark, tagStart);
        m_mark = tagEnd + 1;
    }

    DocumentSaver& m_saver;
    UrlRecord* m_document;
    Url m_base;
    std::FILE* m_out;
    int m_depth;
    PendingToken m_pending;
    TokenAttribute m_attributes[kMaxTokenAttributes];
    const char* m_mark = nullptr;
    bool m_inScript = false;
    bool m_inNoFrames = false;
    bool m_ok = true;
};

DocumentSaver::DocumentSaver(std::string directory, const ParseSettings& settings)
    : m_directory(std::move(directory)),
      m_settings(settings)
{
}

void DocumentSaver::Remember(UrlRecord* record, const std::string& name)
{
    if (m_saved.size() < kMaxSavedInlines)
        m_saved.push_back({Url(record), name});
}

const DocumentSaver::SavedInline* DocumentSaver::Find(const UrlRecord* record) const
{
    for (const SavedInline& saved : m_saved) {
        if (saved.url.GetRep() == record)
            return &saved;
    }
    return nullptr;
}

void DocumentSaver::Forget(const UrlRecord* record)
{
    m_saved.erase(std::remove_if(m_saved.begin(), m_saved.end(),
                                 [record](const SavedInline& saved) { return saved.url.GetRep() == record; }),
                  m_saved.end());
}

std::string DocumentSaver::InlineName(const Url& resource, int depth)
{
    UrlRecord* record = resource.GetRep() ? resource.GetRep()->GetRep(true) : nullptr;
    if (!record || record->GetLoadStatus(false) != URL_LOADED)
        return std::string();
    if (const SavedInline* saved = Find(record))
        return saved->name;
    const char* address = record->Name(URL_NAME_NO_PASSWORD);
    std::string name;
    if (!MakeLocalFileName(m_directory, address ? address : "", record->GetContentType(), name))
        return std::string();
    Remember(record, name);
    const std::string path = m_directory + name;
    if (!Save(record, path, depth + 1)) {
        ::unlink(path.c_str());
        Forget(record);
        return std::string();
    }
    return name;
}

bool DocumentSaver::Save(UrlRecord* record, const std::string& path, int depth)
{
    if (!record || record->GetLoadStatus(false) == URL_LOADING)
        return false;
    const bool rewrite = record->GetType() != URL_FILE && IsMarkup(record->GetContentType());
    if (rewrite && depth > kMaxFrameDepth)
        return false;
    ReplacingFile file(path);
    struct stat old;
    const bool existed = ::stat(ReplacingFile::ResolveTarget(path).c_str(), &old) == 0;
    if (!file.Open("wb", true))
        return false;
    if (!existed)
        ::fchmod(::fileno(file.Stream()), NewFileMode());
    const bool written =
        rewrite ? Rewriter(*this, record, file.Stream(), depth).Run() : CopyStoredData(record, file.Stream());
    if (!written) {
        file.Abandon();
        return false;
    }
    return file.Commit();
}

int SaveDocumentWithInlines(const Url& document, const char* path)
{
    UrlRecord* given = document.GetRep();
    if (!path || !given || document.IsEmpty())
        return 0;
    if (given->GetLoadStatus(false) == URL_LOADING)
        return 0;
    UrlRecord* record = given->GetRep(true);
    const std::string target = path;
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos || slash + 1 == target.size())
        return 0;
    UrlRegistry* registry = UrlRegistry::Current();
    DocumentSaver saver(target.substr(0, slash + 1),
                        ParseSettings::FromPrefs(registry ? registry->GetPrefs() : nullptr));
    // The page itself is saved under the target's name: frames that name it point there.
    saver.Remember(record, target.substr(slash + 1));
    return saver.Save(record, target, 0) ? 1 : 0;
}

std::string LocalFileName(const char* address, int contentType)
{
    std::string base;
    const char* slash = address ? std::strrchr(address, '/') : nullptr;
    if (slash) {
        for (const char* p = slash + 1; *p; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (IsAsciiAlnum(c)) {
                base += static_cast<char>(c);
                continue;
            }
            // A single '-' or '_' joins two runs of letters and digits.
            if ((c == '-' || c == '_') && !base.empty() && IsAsciiAlnum(static_cast<unsigned char>(base.back())) &&
                IsAsciiAlnum(static_cast<unsigned char>(p[1]))) {
                base += static_cast<char>(c);
                continue;
            }
            break;
        }
    }
    base.resize(std::min(base.size(), kBaseLength));
    base.append(kBaseLength - base.size(), '0');
    std::string extension = "txt";
    if (const char* fixed = ExtensionOfType(contentType)) {
        extension = fixed;
    } else if (const char* dot = address ? std::strrchr(address, '.') : nullptr) {
        // Only a short run of letters and digits: an address such as ".../a.b/c" must not give
        // a name with a '/' in it.
        const char* text = dot + 1;
        const size_t length = std::strlen(text);
        if (length <= 3 &&
            std::all_of(text, text + length, [](char c) { return IsAsciiAlnum(static_cast<unsigned char>(c)); }))
            extension.assign(text, length);
    }
    return base + "." + extension;
}

bool MakeLocalFileName(const std::string& directory, const char* address, int contentType, std::string& name)
{
    name = LocalFileName(address, contentType);
    for (;;) {
        const std::string path = directory + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (::close(fd) == 0)
                return true;
            ::unlink(path.c_str());
            return false;
        }
        if (errno == EINTR)
            continue;
        // Only a name that exists is worth another try, and only until the base has run
        // through every name: the carry out of the first character would start again.
        if (errno != EEXIST ||
            std::all_of(name.begin(), name.begin() + kBaseLength, [](char c) { return c == 'Z' || c == 'z'; }))
            return false;
        IncrementFileName(name.data(), static_cast<int>(kBaseLength) - 1, 0, static_cast<int>(kBaseLength) - 1);
    }
}

bool FindTokenAttribute(int code, const TokenAttribute* attributes, const char*& value, int32_t& length)
{
    value = nullptr;
    length = 0;
    for (const TokenAttribute* a = attributes; a && a->code != 0; ++a) {
        if (a->code == code) {
            value = a->value;
            length = a->valueLength;
            return true;
        }
    }
    return false;
}
