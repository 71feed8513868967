// url/mime/ConvertMimeMessage.cpp
// Showing a loaded mail message: its HTML page, or the message itself as plain text.
#include "url/mime/ConvertMimeMessage.h"

#include "core/messages/MessageNumbers.h"
#include "core/viewers/ContentType.h"
#include "url/stores/CacheStore.h"
#include "url/stores/MemoryCacheStore.h"
#include "url/mime/MimeDecoder.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/mime/UrlPartStore.h"
#include "url/registry/UrlRecord.h"

#include <memory>
#include <string>

namespace {

// The parts go to their own addresses; the page of the message's own record is collected
// here, so that the message's store stays current until a page has come of it.
class PageCollector : public MimePartStore {
public:
    explicit PageCollector(UrlRecord* message) : m_message(message) {}

    void BeginData(const Url& url) override
    {
        if (IsMessage(url))
            m_page.clear();
        else
            UrlPartStore::Shared().BeginData(url);
    }
    void WriteData(const Url& url, const char* data, size_t length) override
    {
        if (IsMessage(url))
            m_page.append(data, length);
        else
            UrlPartStore::Shared().WriteData(url, data, length);
    }
    void FinishData(const Url& url) override
    {
        if (!IsMessage(url))
            UrlPartStore::Shared().FinishData(url);
    }
    bool ReadData(const Url& url, size_t blockSize, const std::function<void(const char*, size_t)>& block) override
    {
        return !IsMessage(url) && UrlPartStore::Shared().ReadData(url, blockSize, block);
    }
    void DropData(const Url& url) override
    {
        if (!IsMessage(url))
            UrlPartStore::Shared().DropData(url);
    }

    const std::string& GetPage() const { return m_page; }

private:
    bool IsMessage(const Url& url) const { return url.GetRep() == m_message; }

    UrlRecord* m_message;
    std::string m_page;
};

}  // namespace

void ConvertMimeMessage(UrlLoadState* state)
{
    if (!state || !state->GetCurrentStore())
        return;
    UrlRecord* record = state->GetRecord();
    const bool wasVisited = record->VisitedTime() != 0;

    // The stored message, chunk by chunk as the reader hands it out, into a decoder.
    PageCollector collector(record);
    auto decoder = std::make_unique<MimeDecoder>(&collector, "attachment", MimeDecoder::k8Bit);
    if (UrlDataReader* reader = state->CreateDataReader(nullptr, false)) {
        for (;;) {
            bool more = false;
            const size_t fill = reader->ReadData(more);
            if (fill) {
                decoder->ProcessData(reader->GetBuffer(), fill);
                reader->ConsumeData(fill);
            }
            if (!fill || !more)
                break;
        }
        delete reader;
    }
    decoder->Finish();

    state->SetContentType(ContentHtml);
    // The type changes: the receivers are told of the headers again.
    state->SetHeadersAnnounced(false);
    MimeDecoder::WriteHtml(decoder.get(), Url(record), 1, nullptr);
    if (collector.GetPage().empty()) {
        // No page came of it: the message is shown as it is, as plain text.
        state->SetContentType(ContentText);
    } else {
        // The page becomes the load's data; the message stays as the previous store.
        state->SetCurrentStore(std::make_unique<MemoryCacheStore>(record));
        state->GetCurrentStore()->AddData(collector.GetPage().data(), collector.GetPage().size());
        state->WriteDocumentDataFinished();
    }
    decoder->SetStore(&UrlPartStore::Shared());
    state->KeepMimeDecoder(std::move(decoder));

    const quintptr par1 = reinterpret_cast<quintptr>(record);
    if (!state->GetInline() && !state->GetHeadersAnnounced()) {
        state->SetHeadersAnnounced(true);
        state->GetReceivers().BroadcastMessage(MSG_HEADER_LOADED, par1, wasVisited ? 0 : 1, 0, 0);
    }
    record->SetVisitedTime(true);
    if (!state->GetInline())
        state->GetReceivers().BroadcastMessage(MSG_URL_DATA_LOADED, par1, 0, 0, 0);
}
