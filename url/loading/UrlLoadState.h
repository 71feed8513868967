// url/loading/UrlLoadState.h
// What a URL record knows about loading its data: stores, HTTP and mail blocks, type and flags.
#pragma once

#include "core/containers/ListElement.h"
#include "core/messages/MessageHandlerList.h"

#include <QtGlobal>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

class CacheDirTable;
class CacheStore;
class LoadHandler;
class MessageHandler;
class MimeDecoder;
class RecordField;
class ScriptDocument;
class Url;
class UrlDataReader;
class UrlRecord;
struct HttpInformation;
struct MailInformation;

// Owned by its record and made on first use (UrlRecord::EnsureLoadState); deleted only
// through UrlRecord::DeleteLoadState or with the record. While it exists the record is
// filed in the registry's loaded table. The loading itself (load handlers, making stores)
// builds on these fields.
class UrlLoadState : public ListElement {
public:
    explicit UrlLoadState(UrlRecord* record);
    // Restores the stored copy of a cache-index entry (its children parsed): load time,
    // status, length, type, charset, revalidate mark, HTTP information and the store over
    // the entry's cache file when the table lists it. An entry naming a file outside the
    // cache gets no store.
    UrlLoadState(UrlRecord* record, RecordField& field, CacheDirTable* table);
    ~UrlLoadState() override;

    // Appends the stored-data fields of a cache-index entry when the current store has a
    // file, and marks that file kept so that it outlives the store.
    bool WriteCacheRecord(RecordField& field);

    UrlRecord* GetRecord() const { return m_record; }

    // The handlers told about the load, with their inline, second and quiet words.
    MessageHandlerList& GetReceivers() { return m_receivers; }
    bool HasMessageHandler(const MessageHandler* handler) const { return m_receivers.HasHandler(handler); }

    // Makes the load handler of a scheme for the record, reporting to the handler given
    // (the global one). Schemes without a maker fail their loads with 32832.
    using HandlerMaker = LoadHandler* (*)(UrlRecord* record, MessageHandler* handler);
    // Installs the maker of a scheme group: URL_HTTP (http, https, gopher and wais, and
    // every scheme served through a proxy), URL_FTP, URL_FILE, URL_INTERNAL, URL_JAVASCRIPT.
    // Null removes it.
    static void InstallHandlerMaker(int schemeType, HandlerMaker maker);
    static HandlerMaker InstalledHandlerMaker(int schemeType);

    // Starting loads. The answer is 1 when the load runs, was joined or was answered at
    // once, 0 when it failed before anything was requested.
    int Load(MessageHandler* handler, const Url& referrer, bool inlineLoad, bool quiet, bool newContext,
             bool redirected);
    int Reload(MessageHandler* handler, const Url& referrer, bool conditional, bool noCache, bool inlineLoad,
               bool unused, bool quiet, bool newContext, bool redirected);
    int LoadDocument(MessageHandler* handler, const Url& referrer, bool inlineLoad, bool quiet, bool newContext,
                     bool redirected);
    int StartLoading(MessageHandler* handler, const Url& referrer);
    // Chooses the proxy of the scheme for the record's host once per load.
    void SelectProxy();
    LoadHandler* GetLoadHandler() const { return m_handler; }
    // The handler ended the load itself: it goes, nothing else changes.
    void ReleaseHandler() { DeleteHandler(); }

    // Receivers.
    void RemoveMessageHandler(MessageHandler* handler);
    // Stops the load for one receiver (the others go on), or for all with null.
    void StopLoading(MessageHandler* handler);
    void RemoveAllCallbacks();

    // Messages for the load reach the state through its record.
    virtual void HandleMessage(uint16_t msg, quintptr par1, quintptr par2);
    // The running load's handler has data waiting: it is read into the current store.
    virtual void HandleDataLoaded();
    // A new part of a multipart body begins: a new store of the part's type.
    void HandleNewPart();
    void LoadingFinished();
    void LoadingFailed(int messageId);

    // Redirects. What became of a redirect response that was read to its end.
    enum class MoveResult {
        Moved,      // the receivers went over to the target
        Abandoned,  // not a redirect here, or the user kept the first response
        Refused,    // a target that is not followed: the load fails with 21462
    };
    // Makes the target of the response's Location, hands the receivers over to it and
    // loads it for them.
    MoveResult MoveToNewUrl();
    // The Url the record moved to (http and https records only); with follow, the moved-to
    // Url of the last record of the chain. Null when nothing moved.
    const Url* GetMovedToUrl(bool follow);
    // Computes the cross-site and refuse-cookies marks of this load from the address that
    // led to it.
    void CheckCrossSite(const Url& referrer);
    // The longest chain of redirects followed; the next one fails with 21462.
    static constexpr int kMaxRedirects = 20;
    // Fails the load: MSG_COMM_ERROR (par1 0, par2 the id) goes through the record's
    // message callback at once.
    void SetError(int messageId);

    // Flag accessors of the record and of the state.
    bool GetReloadFlag() const;
    void SetReloadFlag(bool on);
    int GetLoadStatus() const;
    void SetLoadStatus(int status);
    int GetContentType() const;
    void SetContentType(int type);
    const char* GetErrorText() const { return m_errorText ? m_errorText->c_str() : nullptr; }
    void SetErrorText(const char* text);
    bool GetInline() const { return m_flagsA & 0x10; }
    void SetInline(bool on) { SetBit(m_flagsA, 0x10, on); }
    bool GetHeadersAnnounced() const { return m_flagsA & 0x80; }
    void SetHeadersAnnounced(bool on) { SetBit(m_flagsA, 0x80, on); }
    bool GetContinueIntoCurrentStore() const { return m_flagsB & 0x10; }
    void SetContinueIntoCurrentStore(bool on) { SetBit(m_flagsB, 0x10, on); }
    bool GetKeepCurrentStore() const { return m_flagsB & 0x20; }
    void SetKeepCurrentStore(bool on) { SetBit(m_flagsB, 0x20, on); }
    bool GetMustRevalidate() const { return m_flagsC & 0x02; }
    void SetMustRevalidate(bool on) { SetBit(m_flagsC, 0x02, on); }
    bool GetNoStore() const { return m_flagsC & 0x04; }
    void SetNoStore(bool on) { SetBit(m_flagsC, 0x04, on); }
    bool GetRefuseCookies() const { return m_flagsC & 0x10; }
    void SetRefuseCookies(bool on) { SetBit(m_flagsC, 0x10, on); }
    bool GetCrossSite() const { return m_flagsC & 0x20; }
    void SetCrossSite(bool on) { SetBit(m_flagsC, 0x20, on); }
    bool GetNoCacheReload() const { return m_flagsC & 0x01; }
    void SetNoCacheReload(bool on) { SetBit(m_flagsC, 0x01, on); }
    bool GetProxyDecided() const { return m_flagsC & 0x40; }
    // The load goes through the HTTP handler because a proxy serves the scheme.
    bool GetLoadThroughProxy() const { return m_flagsC & 0x80; }
    uint32_t GetExpectedLength() const { return m_expectedLength; }
    void SetExpectedLength(uint32_t length) { m_expectedLength = length; }
    time_t GetLoadTime() const { return m_loadTime; }
    void SetLoadTime(time_t time) { m_loadTime = time; }

    const char* GetCharset() const { return m_charset ? m_charset->c_str() : nullptr; }
    void SetCharset(const char* text);
    int GetSecurityLevel() const { return m_flagsA & 0x0F; }
    const char* GetSecurityText() const { return m_securityText ? m_securityText->c_str() : nullptr; }
    void SetSecurityState(int level, const char* text);

    // The MIME type text, else the HTTP content type, else null.
    const char* GetMimeType() const;
    // From a "Content-Type" value: the type and, for text types, its charset; the record's
    // content type follows.
    void SetMimeType(const char* value);
    void SetMimeTypeText(const char* text);
    // The content type of a MIME type through the viewer list. A missing or generic type
    // ("text/plain", "application/octet-stream") is guessed from the extension of the file
    // name, else of the address, unless the server's types are trusted. 31 when unknown,
    // 30 for a type without a viewer.
    static int ContentTypeFromMime(const char* mime, const char* fileName, const char* address);

    // Stores of the load.
    CacheStore* CreateStore();
    bool EnsureStore();
    void StartNewStore(bool onlyIfOneExists);
    void DeleteCurrentStoreData();
    // Stops and deletes the running handler; the store so far counts as finished.
    void AbortHandler(bool dequeue);
    // Replaces data stored with a content coding by its decoded form.
    void DecodeStoredData();

    // Generated data (internal pages, listings, converted messages).
    void WriteDocumentData(const char* bytes, size_t length);
    void WriteText(const char* text);
    // Formats into the caller's buffer (at most size bytes with the NUL; a longer result is
    // cut to fit) and writes the result; nothing for an empty format. The format is always
    // the program's own text: outside texts go in as arguments, escaped by the caller
    // where they land in HTML.
    [[gnu::format(printf, 4, 5)]] void WriteFormatted(char* buffer, size_t size, const char* format, ...);
    void WriteFormattedV(char* buffer, size_t size, const char* format, va_list args);
    // The formatting itself: the length of the result left in the buffer (cut to size - 1),
    // 0 without a buffer, for an empty format or when formatting fails.
    static size_t FormatInto(char* buffer, size_t size, const char* format, va_list args);

    // One read buffer shared by every load, at least size bytes (null when it cannot be
    // made); freed with FreeSharedReadBuffer.
    static char* GetSharedReadBuffer(size_t size);
    static void FreeSharedReadBuffer();

    CacheStore* GetCurrentStore() const { return m_currentStore.get(); }
    // Takes a store as the current one (the old one becomes the previous store).
    void SetCurrentStore(std::unique_ptr<CacheStore> store);
    CacheStore* GetPreviousStore() const { return m_previousStore.get(); }
    // The previous store becomes the current one again (the current one is deleted).
    void RestorePreviousStore();
    void DropPreviousStore();
    int GetStoreKind() const;
    bool UseDiskCache() const;
    uint64_t DataPresent() const;
    bool HasStoredData() const;
    bool HasFinishedStore() const;
    const char* GetFileName() const;
    bool KeepsStreamOpen() const { return m_flagsC & 0x08; }
    void KeepStreamOpen();
    // Generated data is complete: the record counts as loaded and the store as finished.
    void WriteDocumentDataFinished();

    // A reader of the load's data for the handler (may be null), which converts the
    // document's character set (unless told not to) and decodes its "Content-Encoding";
    // attached to the current store. None while the record is loading and has no store yet.
    UrlDataReader* CreateDataReader(MessageHandler* handler, bool convertCharset = true);
    void AttachReader(UrlDataReader* reader);
    // Whether the stored copy must be fetched again (true) or may be shown as it is.
    bool IsExpired(bool inlineLoad) const;
    // Saves the current store's data under the name; without a store, a running load goes
    // into a new file store of that name. False when neither is possible.
    bool SaveAsFile(const char* fileName);
    // Makes a store that writes into the named file, built from the current store (its data
    // carried over) or new for the record, and makes it the current store.
    bool MakeFileStore(const char* fileName);

    // The blocks, made on first use; the mail block only for mailto records (else null).
    HttpInformation* GetHttpInfo();
    HttpInformation* FindHttpInfo() const { return m_http.get(); }
    MailInformation* GetMailInfo();
    MailInformation* FindMailInfo() const { return m_mail.get(); }
    // The document a javascript: address runs in (not owned; whoever follows the address
    // keeps it alive while the load runs).
    void SetTargetDocument(ScriptDocument* document) { m_targetDocument = document; }
    ScriptDocument* GetTargetDocument() const { return m_targetDocument; }
    // The decoded parts of a mail message shown as a page: kept with the load, so that the
    // parts' addresses keep their data as long as the page's load does.
    void KeepMimeDecoder(std::unique_ptr<MimeDecoder> decoder);
    MimeDecoder* GetMimeDecoder() const { return m_mimeDecoder.get(); }
    int GetHttpStatus() const;
    bool UserAgentUnchanged() const;
    // The file name offered by "Content-Disposition" (a new text), or null.
    char* GetSuggestedFileName() const;
    // The extension of the suggested file name, else the first extension of the MIME type's
    // viewer (at most three characters); a new text or null.
    char* GetFileExtension() const;
    // Seconds since the epoch of the last change of the data, 0 when unknown.
    time_t GetLastModified() const;
    // Whether the state may go when nobody uses the data: not while loading, and not
    // while its current store is of kind 2 (kept for the disk cache's order).
    bool CanBeFreed() const;

    // The message id with which a document at the referrer may not load or embed the
    // record (a local file or one of the program's own pages from a network document), else 0.
    static int RefusedToReferrer(const UrlRecord* record, const Url& referrer);

private:
    // The record's registrations for the handler's messages on the global handler are
    // removed and the handler goes (now, or by the layer tick when it is inside a call).
    void DeleteHandler();
    // The load ends without having started: failed, nothing announced.
    void FailQuietly();
    // A load that nothing serves, or that the referring document may not make, fails with
    // the message id.
    void FailUnserved(int messageId);
    // The message id with which a file: or internal load is refused to the referrer, else 0.
    int RefusedToReferrer(const Url& referrer) const { return RefusedToReferrer(m_record, referrer); }
    // The previous store becomes current again when there is one.
    void RestorePreviousIfNone();
    // MSG_URL_LOAD_STATUS to the receivers that are not quiet.
    void BroadcastLoadStatus(int failedId);
    void AnnounceHeaders();
    bool DataMessageDue() const;
    static void SetBit(uint8_t& byte, uint8_t bit, bool on) { byte = on ? (byte | bit) : (byte & ~bit); }

    UrlRecord* m_record;
    MessageHandlerList m_receivers;
    uint8_t m_flagsA = 10;  // bits 0-3 security level (10: none), 4 inline, 7 headers announced
    uint8_t m_flagsB = 0;
    uint8_t m_flagsC = 0;
    time_t m_loadTime = 0;
    uint32_t m_expectedLength = 0;
    std::unique_ptr<std::string> m_mimeType;
    std::unique_ptr<std::string> m_charset;
    std::unique_ptr<std::string> m_securityText;
    std::unique_ptr<std::string> m_errorText;
    std::unique_ptr<CacheStore> m_previousStore;
    std::unique_ptr<CacheStore> m_currentStore;
    std::unique_ptr<HttpInformation> m_http;
    std::unique_ptr<MailInformation> m_mail;
    std::unique_ptr<MimeDecoder> m_mimeDecoder;
    LoadHandler* m_handler = nullptr;
    ScriptDocument* m_targetDocument = nullptr;
    int m_busy = 0;           // calls into the handler running: it is not deleted under them
    bool m_stopping = false;  // stopping the chain of moved records

    struct BusyGuard {
        explicit BusyGuard(UrlLoadState* state) : m_state(state) { ++m_state->m_busy; }
        ~BusyGuard() { --m_state->m_busy; }
        UrlLoadState* m_state;
    };
};
