// url/loading/UrlLoadStateRecords.cpp
// A load state in the cache index: the stored-data fields written at exit and restored at start.
#include "url/loading/UrlLoadState.h"

#include "url/recordfiles/RecordField.h"
#include "url/registry/CacheIndexTags.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/stores/CacheDirTable.h"
#include "url/stores/DocumentCacheFileStore.h"

#include <memory>
#include <new>
#include <optional>
#include <string>

namespace {

// A null from GetChildText becomes nullopt, while a child with empty text stays an empty string,
// so a text that was never given remains distinct from one given empty. The array that comes back
// belongs to the caller and is freed here once it is copied.
std::optional<std::string> ChildText(const RecordField& field, uint32_t tag)
{
    std::unique_ptr<char[]> text(field.GetChildText(tag));
    if (!text)
        return std::nullopt;
    return std::string(text.get());
}

// An absent text adds nothing and still counts as success, so the && chains of the writers stop
// only when a field could not be added.
bool AddOptionalText(RecordField& field, uint32_t tag, const std::optional<std::string>& text)
{
    return !text || field.AddTextField(nullptr, tag, text->c_str());
}

bool AddOptionalText(RecordField& field, uint32_t tag, const std::string* text)
{
    return !text || field.AddTextField(nullptr, tag, text->c_str());
}

// Collects the HTTP fields in a field of its own and adds it to the parent only when every step
// succeeded. After a failure the parent therefore holds no half-written HTTP information, and the
// false answer goes up to WriteCacheRecord.
bool WriteHttpInformation(RecordField& parent, const HttpInformation& info)
{
    RecordField field(kTagHttpInformation);
    // The children are written in the parent's format because the restoring constructor parses
    // them with the format of the outer field; the two sides have to agree.
    field.SetFormat(parent.GetFormat());
    // The id is kept in three bits and the version in four, the same masks that
    // ReadHttpInformation applies: an id of 5 comes back as 5, one of 9 would come back as 1.
    bool ok = field.AddU32Field(nullptr, kTagUserAgentId, static_cast<uint32_t>(info.userAgentId & 7), false) &&
        field.AddU32Field(nullptr, kTagUserAgentVersion, static_cast<uint32_t>(info.userAgentVersion & 15), false) &&
        AddOptionalText(field, kTagDate, info.date);
    if (ok && info.expiry)
        ok = field.AddU32Field(nullptr, kTagExpiry, static_cast<uint32_t>(info.expiry), false);
    ok = ok && AddOptionalText(field, kTagLastModified, info.lastModified) &&
        AddOptionalText(field, kTagEtag, info.etag) && AddOptionalText(field, kTagContentType, info.contentType) &&
        AddOptionalText(field, kTagContentEncoding, info.contentEncoding);
    // The moved-to address, written without a password.
    if (ok && !info.movedTo.IsEmpty())
        ok = field.AddTextField(nullptr, kTagMovedTo, info.movedTo.GetRep()->Name(URL_NAME_NO_PASSWORD));
    else if (ok && info.movedToName)
        ok = field.AddTextField(nullptr, kTagMovedTo, info.movedToName->c_str());
    // The status is cut to 16 bits and sign-extended before it is stored as unsigned, so a
    // negative value survives: -1 is written as 0xFFFFFFFF and read back as -1, and 404 stays 404.
    ok = ok && AddOptionalText(field, kTagContentLocation, info.contentLocation) &&
        AddOptionalText(field, kTagStatusText, info.statusText) &&
        field.AddU32Field(nullptr, kTagStatus,
                          static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(info.status))), false);
    // The seconds mean something only together with an address, so both are written or neither is;
    // the reader looks for them under the same condition.
    if (ok && info.refreshUrl) {
        ok = field.AddTextField(nullptr, kTagRefreshUrl, info.refreshUrl->c_str()) &&
            field.AddU32Field(nullptr, kTagRefreshSeconds,
                              static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(info.refreshSeconds))),
                              false);
    }
    ok = ok && AddOptionalText(field, kTagSuggestedName, info.suggestedFileName);
    return ok && parent.AddField(field);
}

// Each text is assigned even when its child is missing, which clears whatever info held before.
// Only the user agent pair and the refresh seconds can keep their earlier values.
void ReadHttpInformation(RecordField& field, HttpInformation& info)
{
    // The pair is taken only when both halves are there. Otherwise the values that the caller put
    // in beforehand stay, so an id is never combined with the version of another source.
    if (field.HasChild(kTagUserAgentId) && field.HasChild(kTagUserAgentVersion)) {
        info.userAgentId = static_cast<int>(field.GetChildU32(kTagUserAgentId) & 7);
        info.userAgentVersion = static_cast<int>(field.GetChildU32(kTagUserAgentVersion) & 15);
    }
    // The presence of the tag decides, not its content: 1 is POST and 0 is GET, the numbers that
    // MoveToNewUrl works with.
    info.method = field.HasChild(kTagPostMethod) ? 1 : 0;
    info.date = ChildText(field, kTagDate);
    info.expiry = static_cast<time_t>(field.GetChildU32(kTagExpiry));
    info.lastModified = ChildText(field, kTagLastModified);
    info.etag = ChildText(field, kTagEtag);
    info.contentType = ChildText(field, kTagContentType);
    info.contentEncoding = ChildText(field, kTagContentEncoding);
    // Only the text of the target comes back. GetMovedToUrl looks at movedTo alone, so this name
    // by itself does not make the record count as moved, but WriteHttpInformation writes it out
    // again when movedTo is empty.
    info.movedToName = ChildText(field, kTagMovedTo);
    info.contentLocation = ChildText(field, kTagContentLocation);
    info.statusText = ChildText(field, kTagStatusText);
    info.status = static_cast<int16_t>(field.GetChildI32(kTagStatus));
    info.refreshUrl = ChildText(field, kTagRefreshUrl);
    if (info.refreshUrl)
        info.refreshSeconds = static_cast<int16_t>(field.GetChildI32(kTagRefreshSeconds));
    info.suggestedFileName = ChildText(field, kTagSuggestedName);
    info.headerLoaded = true;
}

}  // namespace

// Runs in two stages: first the description of the data, then the store over its file. Each early
// return in the second stage keeps the fields already restored and leaves the state without a
// current store.
UrlLoadState::UrlLoadState(UrlRecord* record, RecordField& field, CacheDirTable* table) : UrlLoadState(record)
{
    SetSecurityState(static_cast<int>(field.GetChildU32(kTagSecurityLevel) & 0xFF), nullptr);
    m_loadTime = static_cast<time_t>(field.GetChildU32(kTagLoadTime));
    int status = static_cast<int>(field.GetChildU32(kTagLoadStatus));
    // Nothing loads a restored entry: one written while loading, or with an unknown status,
    // counts as not loaded.
    if (status < URL_NOT_LOADED || status > URL_LOAD_FAILED || status == URL_LOADING)
        status = URL_NOT_LOADED;
    m_expectedLength = field.GetChildU32(kTagContentLength);
    if (std::optional<std::string> mime = ChildText(field, kTagMimeType))
        SetMimeTypeText(mime->c_str());
    if (std::optional<std::string> charset = ChildText(field, kTagCharset))
        SetCharset(charset->c_str());
    SetMustRevalidate(field.HasChild(kTagMustRevalidate));
    SetNoStore(false);
    if (RecordField* http = field.FindChild(kTagHttpInformation)) {
        // The caller has parsed only the children of the outer field. Those of the nested HTTP
        // field must be parsed here, or the lookups in ReadHttpInformation would find nothing.
        http->ParseChildren(field.GetFormat());
        HttpInformation* info = GetHttpInfo();
        // These are defaults and must be set before the entry is read, since ReadHttpInformation
        // replaces them only when the entry has both values.
        if (UrlRegistry* registry = UrlRegistry::Current()) {
            info->userAgentId = registry->SpoofUserAgentId();
            info->userAgentVersion = registry->SpoofVersionCode();
        }
        ReadHttpInformation(*http, *info);
    }
    // The HTTP content type goes before the stored MIME text, so this has to follow the HTTP block
    // above. No file name is passed, which leaves the address as the source of an extension when
    // the type is missing or generic.
    const char* mime = m_http && m_http->contentType ? m_http->contentType->c_str() : GetMimeType();
    const std::string address = m_record->Name(URL_NAME_FULL);
    SetContentType(ContentTypeFromMime(mime, nullptr, address.c_str()));
    SetLoadStatus(status);

    std::optional<std::string> name = ChildText(field, kTagFileName);
    // Only a file of the cache directory that the cache made, and that the scan found, is
    // taken. An entry naming a file elsewhere is never served: the system writes none, and
    // one would serve any local file as the page of its address.
    if (!name || field.HasChild(kTagOutsideFile) || !table || !UrlRegistry::IsCacheFileName(name->c_str()) ||
        !table->Has(name->c_str()))
        return;
    std::unique_ptr<CacheStore> store(new (std::nothrow) DocumentCacheFileStore(m_record, name->c_str()));
    // Covers both a failed allocation, which gives null with nothrow, and a store that ended up
    // without a file name.
    if (!store || !store->GetFileName())
        return;
    // The store is in place before the state is handed to the cache list, and entries that
    // returned earlier are not placed in it at all.
    m_currentStore = std::move(store);
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->PlaceInCacheList(this);
}

// True means that nothing went wrong, not that something was written: a state whose store has no
// file adds no fields and also answers true. On false, fields added before the failure are still
// in the caller's field.
bool UrlLoadState::WriteCacheRecord(RecordField& field)
{
    const char* fileName = m_currentStore ? m_currentStore->GetFileName() : nullptr;
    if (!fileName)
        return true;
    bool ok = field.AddU32Field(nullptr, kTagLoadTime, static_cast<uint32_t>(m_loadTime), false) &&
        field.AddU32Field(nullptr, kTagLoadStatus, static_cast<uint32_t>(GetLoadStatus()), false) &&
        field.AddU32Field(nullptr, kTagContentLength, m_expectedLength, false) &&
        AddOptionalText(field, kTagMimeType, m_mimeType.get()) && AddOptionalText(field, kTagCharset, m_charset.get());
    if (ok && GetMustRevalidate())
        ok = field.AddEmptyField(nullptr, kTagMustRevalidate);
    if (ok && m_http)
        ok = WriteHttpInformation(field, *m_http);
    // The constructor refuses a store to an entry with this mark, so data saved in a file outside
    // the cache is described in the index but not served from it.
    if (ok && m_currentStore->GetKind() == kStoreOutsideFile)
        ok = field.AddEmptyField(nullptr, kTagOutsideFile);
    ok = ok && field.AddTextField(nullptr, kTagFileName, fileName);
    // The file is marked only after its name and all other fields were added. Marked earlier, it
    // could stay on disk after a failure with no complete entry naming it.
    if (ok)
        m_currentStore->KeepFile();
    return ok;
}
