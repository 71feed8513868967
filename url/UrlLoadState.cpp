// url/UrlLoadState.cpp
// What a URL record knows about loading its data: stores, HTTP and mail blocks, type and flags.
#include "url/UrlLoadState.h"

#include "core/viewers/ContentType.h"
#include "core/text/Dates.h"
#include "core/messages/MessageNumbers.h"
#include "core/text/ParameterList.h"
#include "core/text/TextUtilities.h"
#include "core/viewers/Viewer.h"
#include "core/viewers/ViewerList.h"
#include "comm/ContentDecoder.h"
#include "url/MimeDecoder.h"
#include "core/prefs/Prefs.h"
#include "url/CacheStore.h"
#include "url/SavedFileStore.h"
#include "url/UrlDataReader.h"
#include "url/HttpInformation.h"
#include "url/MailInformation.h"
#include "url/UrlRecord.h"
#include "url/UrlRegistry.h"
#include "url/UrlScheme.h"
#include "url/UrlServices.h"

#include <QByteArrayAlgorithms>
#include <new>
#include <cctype>
#include <cstring>
#include <sys/stat.h>

namespace {

// Keeps the state of one record's load: the stored bytes, the HTTP and mail details, the texts and
// flags, and the questions asked of them. Construction hooks the state into its record and moves
// the record to the registry's loaded table; destruction undoes both. Load status and content type
// live in the record, so the methods here only pass them through. Data sits in a current store
// with one previous store behind it, and readers attach to the current one. SetMimeType turns a
// server's type text into a content type, which IsExpired later uses to pick the reload rule.
std::string Trimmed(std::string text)
{
    // Text of blanks alone must return here, because find_first_not_of then gives npos, which is
    // no usable start. Otherwise both ends exist: for " a b " start is 1 and end is 3, so three
    // characters are kept, the inner blank included.
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// Returns a new[] copy with its terminator; the caller owns it and must release it with delete[].
char* NewText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

UrlLoadState::UrlLoadState(UrlRecord* record) : m_record(record)
{
    // Both values are written into the record, so whatever type and status it held before are gone
    // once a state is attached.
    m_record->SetContentType(kContentTypeUnknown);
    m_record->SetLoadStatus(URL_NOT_LOADED);
    m_record->m_loadState = this;
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->MoveToLoadedTable(m_record);
}

UrlLoadState::~UrlLoadState()
{
    // The parts let go of their records while this record is still whole.
    m_mimeDecoder.reset();
    Unlink();  // out of the disk cache's list
    m_receivers.Clear();
    // Cleared only if the record still points here, so a state that has since taken this one's
    // place stays attached.
    if (m_record->m_loadState == this)
        m_record->m_loadState = nullptr;
    // A dying record is neither filed again nor given a status; one that lives on returns to the
    // plain URL table as not loaded and can be loaded anew.
    if (!m_record->m_dying) {
        if (UrlRegistry* registry = UrlRegistry::Current())
            registry->MoveToUrlTable(m_record);
        m_record->SetLoadStatus(URL_NOT_LOADED);
    }
}

void UrlLoadState::HandleMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    (void)msg;
    (void)par1;
    (void)par2;
}

// The message id travels as the second parameter of MSG_COMM_ERROR, and the record handles it like
// any other callback.
void UrlLoadState::SetError(int messageId)
{
    m_record->HandleCallback(MSG_COMM_ERROR, 0, static_cast<quintptr>(messageId));
}

bool UrlLoadState::GetReloadFlag() const
{
    return m_record->GetReloadFlag();
}

void UrlLoadState::SetReloadFlag(bool on)
{
    m_record->SetReloadFlag(on);
}

int UrlLoadState::GetLoadStatus() const
{
    return m_record->GetLoadStatus(false);
}

void UrlLoadState::SetLoadStatus(int status)
{
    m_record->SetLoadStatus(status);
}

int UrlLoadState::GetContentType() const
{
    return m_record->m_typeStatus & 0x1F;
}

// The type shares one byte with other bits: the low five hold the type and the upper three are
// kept as they are. Values above 31 do not fit; 33 would be stored as 1.
void UrlLoadState::SetContentType(int type)
{
    m_record->m_typeStatus = static_cast<uint8_t>((m_record->m_typeStatus & 0xE0) | (type & 0x1F));
}

void UrlLoadState::SetErrorText(const char* text)
{
    m_errorText = text ? std::make_unique<std::string>(text) : nullptr;
}

void UrlLoadState::SetCharset(const char* text)
{
    m_charset = text ? std::make_unique<std::string>(text) : nullptr;
}

void UrlLoadState::SetSecurityState(int level, const char* text)
{
    // Only the low four bits belong to the level; the upper four of m_flagsA are preserved. The
    // text is tested against the masked level too, so a level of 16 counts as 0 and drops it.
    m_flagsA = static_cast<uint8_t>((m_flagsA & 0xF0) | (level & 0x0F));
    // The text goes with a level; level 0 carries none.
    m_securityText = text && (level & 0x0F) ? std::make_unique<std::string>(text) : nullptr;
}

// A type set on this state wins over the one in the HTTP block. The pointer belongs to the string
// held there and ends when that string is replaced.
const char* UrlLoadState::GetMimeType() const
{
    if (m_mimeType)
        return m_mimeType->c_str();
    if (m_http && m_http->contentType)
        return m_http->contentType->c_str();
    return nullptr;
}

void UrlLoadState::SetMimeTypeText(const char* text)
{
    m_mimeType = text ? std::make_unique<std::string>(text) : nullptr;
}

// Takes a full type value with its parameters, whereas SetMimeTypeText stores a text without
// touching content type or charset. Null resets all three.
void UrlLoadState::SetMimeType(const char* value)
{
    // Dropped before anything is parsed, so the charset of an earlier type can't survive into a
    // new one that names none.
    m_charset.reset();
    if (!value) {
        m_mimeType.reset();
        SetContentType(kContentTypeUnknown);
        return;
    }
    ParameterList parameters;
    parameters.Parse(value, 2 | ParameterList::DropQuotes);
    const Parameter* first = parameters.FirstParameter();
    m_mimeType = std::make_unique<std::string>(Trimmed(first && first->name ? first->name : ""));
    const std::string address = m_record->Name(URL_NAME_FULL);
    // The address lets a generic type be refined by its extension. Only the content type changes
    // then: m_mimeType still holds the text that was received.
    SetContentType(ContentTypeFromMime(m_mimeType->c_str(), nullptr, address.c_str()));
    // A charset is kept for text types only; with "image/png" a charset parameter is ignored and
    // m_charset stays null.
    if (qstrnicmp(m_mimeType->c_str(), "text/", 5) != 0)
        return;
    if (const Parameter* charset = parameters.Find("charset", nullptr, 0))
        m_charset = std::make_unique<std::string>(Trimmed(charset->value ? charset->value : ""));
}

// Maps a MIME text to a content type through the viewer list. Unknown means that nothing could be
// decided, while ContentNoViewer means that a specific type was named and no viewer handles it.
int UrlLoadState::ContentTypeFromMime(const char* mime, const char* fileName, const char* address)
{
    UrlRegistry* registry = UrlRegistry::Current();
    const ViewerList* viewers = registry ? registry->GetViewers() : nullptr;
    if (!viewers)
        return kContentTypeUnknown;
    // A missing type, plain text and octet-stream say little about the data, so they give way to
    // the extension unless the preferences trust the server.
    const bool generic = !mime || qstricmp(mime, "text/plain") == 0 || qstricmp(mime, "application/octet-stream") == 0;
    if (generic && !registry->TrustServerTypes()) {
        // The address's extension says more than a generic type.
        std::string extension;
        // The file name goes before the address. "a.tar.gz" gives "gz", and a name without a dot
        // is itself looked up as an extension.
        if (fileName && *fileName) {
            const char* dot = std::strrchr(fileName, '.');
            extension = dot ? dot + 1 : fileName;
        } else if (address) {
            // UrlFileExtension takes a writable buffer, hence the copy; its result is copied into
            // extension before that buffer goes out of scope.
            std::string copy = address;
            if (const char* ext = UrlFileExtension(copy.data()))
                extension = ext;
        }
        const Viewer* viewer =
            extension.empty() ? nullptr : viewers->FindById(viewers->GetIdByExtension(extension.c_str()));
        if (!viewer || !viewer->type())
            return kContentTypeUnknown;
        mime = viewer->type();
    }
    if (const Viewer* viewer = viewers->FindByTypeText(mime))
        return viewer->contentType();
    return std::strcmp(mime, "*/*") == 0 ? kContentTypeUnknown : ContentNoViewer;
}

// Only one step back is kept: the current store becomes the previous one, and an older previous
// store is destroyed. Passing null therefore sets the data aside without losing it, as
// ConvertMimeMessage does while the page is made.
void UrlLoadState::SetCurrentStore(std::unique_ptr<CacheStore> store)
{
    m_previousStore = std::move(m_currentStore);
    m_currentStore = std::move(store);
    if (m_currentStore && KeepsStreamOpen())
        m_currentStore->KeepStreamOpen();
}

// Destroys the current store and puts the previous one back, leaving no previous store; a second
// call in a row would leave no store at all.
void UrlLoadState::RestorePreviousStore()
{
    m_currentStore = std::move(m_previousStore);
}

int UrlLoadState::GetStoreKind() const
{
    return m_currentStore ? m_currentStore->GetKind() : 0;
}

bool UrlLoadState::UseDiskCache() const
{
    return m_currentStore && m_currentStore->UseDiskCache();
}

uint64_t UrlLoadState::DataPresent() const
{
    return m_currentStore ? m_currentStore->GetSize() : 0;
}

bool UrlLoadState::HasStoredData() const
{
    return m_currentStore && m_currentStore->HasData();
}

bool UrlLoadState::HasFinishedStore() const
{
    return m_currentStore && m_currentStore->IsFinished();
}

// Null until the store is finished, so nobody picks up the name of a file that is still being
// written.
const char* UrlLoadState::GetFileName() const
{
    return HasFinishedStore() ? m_currentStore->GetFileName() : nullptr;
}

// The wish is also recorded in m_flagsC, so it isn't lost when there is no store yet.
void UrlLoadState::KeepStreamOpen()
{
    m_flagsC |= 0x08;
    if (m_currentStore)
        m_currentStore->KeepStreamOpen();
}

void UrlLoadState::WriteDocumentDataFinished()
{
    m_record->SetLoadStatus(URL_LOADED);
    if (m_currentStore)
        m_currentStore->SetFinished();
}

// Makes the block on first use and never returns null. Const methods test m_http instead, since a
// missing block means that no HTTP details were recorded.
HttpInformation* UrlLoadState::GetHttpInfo()
{
    if (!m_http)
        m_http = std::make_unique<HttpInformation>();
    return m_http.get();
}

void UrlLoadState::KeepMimeDecoder(std::unique_ptr<MimeDecoder> decoder)
{
    m_mimeDecoder = std::move(decoder);
}

MailInformation* UrlLoadState::GetMailInfo()
{
    if (m_record->GetType() != URL_MAILTO)
        return nullptr;
    if (!m_mail)
        m_mail = std::make_unique<MailInformation>();
    return m_mail.get();
}

int UrlLoadState::GetHttpStatus() const
{
    return m_http ? m_http->status : 0;
}

// Compares the identity recorded with the load with the one set now. Without a registry, id 2 and
// version 1 stand for the current setting; without an HTTP block there is nothing to differ.
bool UrlLoadState::UserAgentUnchanged() const
{
    if (!m_http)
        return true;
    const UrlRegistry* registry = UrlRegistry::Current();
    const int id = registry ? registry->SpoofUserAgentId() : 2;
    const int version = registry ? registry->SpoofVersionCode() : 1;
    return m_http->userAgentId == id && m_http->userAgentVersion == version;
}

char* UrlLoadState::GetSuggestedFileName() const
{
    if (!m_http || !m_http->suggestedFileName || m_http->suggestedFileName->empty())
        return nullptr;
    return NewText(*m_http->suggestedFileName);
}

// Tries the suggested file name first, then the viewer list's extensions for the MIME type. The
// result is the caller's to delete[], or null when neither gives one.
char* UrlLoadState::GetFileExtension() const
{
    if (m_http && m_http->suggestedFileName) {
        const std::string& name = *m_http->suggestedFileName;
        const size_t dot = name.rfind('.');
        // A name ending in a dot has no extension to offer and falls through to the MIME type.
        if (dot != std::string::npos && dot + 1 < name.size())
            return NewText(name.substr(dot + 1));
    }
    const char* mime = GetMimeType();
    UrlRegistry* registry = UrlRegistry::Current();
    const ViewerList* viewers = registry ? registry->GetViewers() : nullptr;
    const Viewer* viewer = mime && viewers ? viewers->FindByTypeText(mime) : nullptr;
    const char* list = viewer ? viewer->extensions() : nullptr;
    if (!list)
        return nullptr;
    // The first run of characters that are neither blank nor punctuation, at most three.
    const auto separator = [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) || std::ispunct(static_cast<unsigned char>(c));
    };
    // Leading separators are skipped, then up to three characters are taken: ".html,.htm" gives
    // "htm".
    const char* p = list;
    while (*p && separator(*p))
        ++p;
    const char* start = p;
    while (*p && !separator(*p) && p - start < 3)
        ++p;
    if (p == start)
        return nullptr;
    return NewText(std::string(start, p));
}

// HTTP loads answer from the recorded header text, local files from the file system at the time of
// the call. 0 means that the time isn't known.
time_t UrlLoadState::GetLastModified() const
{
    const int type = m_record->GetType();
    if (type == URL_HTTP || type == URL_HTTPS) {
        if (m_http && m_http->lastModified)
            return ParseDateToTime(m_http->lastModified->c_str());
        return 0;
    }
    if (type == URL_FILE && m_currentStore) {
        const char* path = m_currentStore->GetFilePathName();
        struct stat info;
        if (path && ::stat(path, &info) == 0)
            return info.st_mtime;
    }
    return 0;
}

bool UrlLoadState::CanBeFreed() const
{
    return m_record->GetLoadStatus(false) != URL_LOADING && GetStoreKind() != 2;
}

// Returns null while a load is running but has no store yet, as there is nothing to attach to.
// After loading, a reader is made even without a store and stays unattached.
UrlDataReader* UrlLoadState::CreateDataReader(MessageHandler* handler, bool convertCharset)
{
    if (m_record->GetLoadStatus(false) == URL_LOADING && !m_currentStore)
        return nullptr;
    auto* reader = new (std::nothrow) UrlDataReader(m_record, handler, convertCharset);
    if (!reader)
        return nullptr;
    // The decoders are set up before the reader is attached, so it meets encoded data with its
    // chain complete.
    if (m_http && m_http->contentEncoding)
        ContentDecoder::CreateChain(reader->GetDecoders(), m_http->contentEncoding->c_str());
    AttachReader(reader);
    return reader;
}

void UrlLoadState::AttachReader(UrlDataReader* reader)
{
    if (m_currentStore && reader)
        m_currentStore->AttachReader(reader);
}

// Decides whether the data must be fetched again; the first test that applies wins, so their order
// matters. HTTP loads without a load time skip the HTTP rules and are judged by their store alone.
bool UrlLoadState::IsExpired(bool inlineLoad) const
{
    const int type = m_record->GetType();
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    if ((type == URL_HTTP || type == URL_HTTPS) && m_loadTime) {
        if (GetMustRevalidate())
            return true;
        // A POST is never repeated on its own.
        if (m_http && (m_http->method & 7) == 1)
            return false;
        if (m_record->IsUnique())
            return true;
        const bool moved = m_http && !m_http->movedTo.IsEmpty();
        // Past this test m_http is known to be set, which the code below relies on.
        if ((!m_currentStore && !moved) || !m_http)
            return true;
        switch (m_http->status) {
        case 200:
        case 300:
        case 301:
        case 302:
        case 303:
        case 304:
        case 307:
            break;
        default:
            return true;
        }
        // Without preferences redirects are always checked again; otherwise inline loads and
        // documents have a setting each.
        const bool checkRedirect = prefs
            ? (inlineLoad ? prefs->GetAlwaysCheckRedirectImages() != 0 : prefs->GetAlwaysCheckRedirect() != 0)
            : true;
        if (checkRedirect && moved)
            return true;
        if (!m_currentStore || m_currentStore->GetKind() == 4)
            return true;
        // HTTP dates are GMT, so the expiry compares with the plain system time.
        const time_t now = std::time(nullptr);
        // An expiry of 0 means none was given. A set one that has passed ends the matter before
        // the preferences are asked.
        if (m_http->expiry && now > m_http->expiry)
            return true;
        // The time since loading plus the age the response already had: loaded 600 seconds ago
        // with an age of 120 gives 720, well within the default limit of 18000.
        const long long age = static_cast<long long>(now - m_loadTime) + m_http->age;
        const int contentType = m_record->m_typeStatus & 0x1F;
        int mode = 2;
        long long expiry = 5 * 3600;
        if (contentType == ContentHtml) {
            if (prefs) {
                mode = prefs->GetDocsModification();
                expiry = prefs->GetDocsExpirySeconds();
            }
        } else if (IsImageContentType(contentType) || contentType == ContentCpr) {
            if (prefs) {
                mode = prefs->GetFigsModification();
                expiry = prefs->GetFigsExpirySeconds();
            }
        } else if (prefs) {
            mode = prefs->GetOtherModification();
            expiry = prefs->GetOtherExpirySeconds();
        }
        // Mode 1 reloads every time, mode 2 once the age exceeds the limit, and other modes keep
        // the data regardless of age.
        if (mode == 1)
            return true;
        if (mode == 2)
            return age > expiry;
        return false;
    }
    if (!m_currentStore)
        return true;
    if (type == URL_FILE)
        return false;
    return m_currentStore->GetKind() == 4;
}

// An existing store is told to save itself under the name. Without one, a file store is made only
// while the load still runs, so that arriving data has somewhere to go.
bool UrlLoadState::SaveAsFile(const char* fileName)
{
    if (m_currentStore) {
        m_currentStore->SaveToFile(fileName);
        return true;
    }
    if (m_record->GetLoadStatus(false) == URL_LOADING)
        return MakeFileStore(fileName);
    return false;
}

bool UrlLoadState::MakeFileStore(const char* fileName)
{
    if (!fileName || !*fileName)
        return false;
    std::unique_ptr<CacheStore> old = std::move(m_currentStore);
    auto* store = new (std::nothrow) SavedFileStore(m_record, std::move(old), fileName);
    if (!store)
        return false;
    m_currentStore.reset(store);
    if (KeepsStreamOpen())
        m_currentStore->KeepStreamOpen();
    return true;
}
