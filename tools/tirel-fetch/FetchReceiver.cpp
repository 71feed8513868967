// tools/tirel-fetch/FetchReceiver.cpp
// One address's receiver in tirel-fetch: a window with its own message handler that loads, reads and reports.
#include "FetchReceiver.h"

#include "MessageNames.h"

#include "core/messages/MessageNumbers.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlScheme.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/stores/CacheStore.h"

#include <QMetaObject>

#include <cstdio>

namespace {

// Drives one load from its start to a printed result line. StartLoad prepares the request and the
// output file, then HandleMessage follows the chain of records and pulls body bytes through the
// data reader as messages arrive. Handled messages queue an end check, and two checks in a row
// that find the load over, with its final message seen, lead to Finish. The timeout, a fresh
// cached copy and a load that ended silently lead there too. Finish sets m_ended, after which
// later messages and checks return without effect.
const char* StatusWord(int status)
{
    switch (status) {
    case URL_LOADED:
        return "loaded";
    case URL_LOADING:
        return "loading";
    case URL_LOAD_STOPPED:
        return "stopped";
    case URL_LOAD_FAILED:
        return "failed";
    default:
        return "none";
    }
}

// Messages whose first parameter is a URL record.
bool CarriesRecord(uint16_t msg)
{
    switch (msg) {
    case MSG_URL_DATA_LOADED:
    case MSG_URL_LOADING_FAILED:
    case MSG_URL_ALREADY_LOADED:
    case MSG_HEADER_LOADED:
    case MSG_MULTIPART_RELOAD:
    case MSG_INLINE_MULTIPART_RELOAD:
    case MSG_URL_MOVED:
    case MSG_URL_LOAD_STATUS:
        return true;
    default:
        return false;
    }
}

// The cast checks nothing, so it fits only a parameter known to hold a record, such as par1 of the
// messages CarriesRecord accepts or par2 of MSG_URL_MOVED.
UrlRecord* Record(quintptr par)
{
    return reinterpret_cast<UrlRecord*>(par);
}

}  // namespace

FetchReceiver::FetchReceiver(int number, const Url& url, std::string output, const FetchOptions& options)
    : m_number(number),
      m_start(url),
      m_current(url),
      m_outputPath(std::move(output)),
      m_options(options),
      m_handler(this)
{
    m_timeout.setSingleShot(true);
    // This is the one caller that passes true: the record is told to stop, and the run counts as
    // failed whatever status it then has.
    QObject::connect(&m_timeout, &QTimer::timeout, [this] { Finish(true); });
}

FetchReceiver::~FetchReceiver()
{
    m_reader.reset();
    if (m_output)
        std::fclose(m_output);
    // m_handler is about to be destroyed with this object, so a load still running is stopped for
    // it first. After Finish, or before StartLoad, there is nothing to stop.
    if (!m_ended && m_started)
        m_current.GetRep()->StopLoading(&m_handler);
}

void FetchReceiver::StartLoad(Start start, int timeoutMs)
{
    m_started = true;
    UrlRecord* record = m_start.GetRep();
    const int type = record->GetType();
    if ((type == URL_HTTP || type == URL_HTTPS) && record->EnsureLoadState()) {
        // The request as a form would set it.
        HttpInformation* info = record->GetLoadState()->GetHttpInfo();
        info->method = m_options.method;
        // A POST without a body still gets an empty one marked for sending, while a body given
        // with another method is attached as well.
        if (m_options.body || m_options.method == 1) {
            info->body = m_options.body.value_or(std::string());
            info->bodyToSend = true;
            info->bodyHasHeaders = false;
            info->requestContentType = m_options.contentType;
        }
    }
    if (!m_outputPath.empty()) {
        m_output = std::fopen(m_outputPath.c_str(), "wb");
        if (!m_output)
            std::fprintf(stderr, "tirel-fetch: cannot write %s\n", m_outputPath.c_str());
    }
    if (type == URL_JAVASCRIPT && m_document && record->EnsureLoadState())
        record->GetLoadState()->SetTargetDocument(m_document);
    // A stored copy read from the cache index: served as it is while fresh, else asked for
    // again with its validators.
    const UrlLoadState* stored = record->GetLoadState();
    if (m_options.cache && start == Start::Load && stored && stored->GetCurrentStore() &&
        record->GetLoadStatus(false) == URL_LOADED) {
        if (!record->IsExpired(false)) {
            std::printf("from-cache %s\n", record->Name(URL_NAME_MASKED));
            // No load is started and no message will come. Finish finds the status URL_LOADED and
            // reads the stored body itself, so the output and the result line come out as after a
            // load.
            Finish(false);
            return;
        }
        start = Start::Reload;
    }
    m_timeout.start(timeoutMs);
    // The load ends on its messages. The guard looks now and then for a load that is over
    // without having told its receiver, which a document would wait on for ever.
    auto* guard = new QTimer(&m_timeout);
    QObject::connect(guard, &QTimer::timeout, [this] { GuardCheck(); });
    // The guard is a child of m_timeout and is destroyed with it, but stopping m_timeout does not
    // stop the guard. Its ticks after the end return on m_ended.
    guard->start(200);
    UrlRegistry* registry = UrlRegistry::Current();
    const Url referrer = m_options.referrer.empty() || !registry ? Url() : registry->GetUrl(m_options.referrer.c_str());
    // A stale stored copy had start changed to Reload above, so it takes the second branch with
    // the flags true, false; NoCache gives false, true.
    if (start == Start::Load)
        record->Load(&m_handler, referrer, false);
    else
        record->Reload(&m_handler, referrer, start == Start::Reload, start == Start::NoCache, false);
    QueueEndCheck();
}

int FetchReceiver::HandleMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    if (m_ended)
        return 0;
    if (m_options.messages)
        PrintMessage(msg, par1, par2);
    UrlRecord* current = m_current.GetRep();
    switch (msg) {
    case MSG_URL_MOVED:
        // Only a move away from the current record counts. Once A has moved to B, a repeated
        // message with A in par1 no longer matches and cannot restart the body.
        if (Record(par1) == current && par2) {
            m_current = Url(Record(par2));
            // A final message seen so far belonged to the record being left; kept, it could end
            // the wait for the new record too early.
            m_finalSeen = false;
            RestartBody();
        }
        break;
    case MSG_HEADER_LOADED:
        if (Record(par1) == current && current->GetLoadState()) {
            const UrlLoadState* state = current->GetLoadState();
            const HttpInformation* info = state->FindHttpInfo();
            // Set before the fall through to ReadBody, which collects part data only when this is
            // true.
            m_multipart = info && info->multipart;
            const char* type = info && info->contentType ? info->contentType->c_str() : state->GetMimeType();
            m_partType = type && *type ? type : "-";
        }
        [[fallthrough]];
    case MSG_URL_DATA_LOADED:
    case MSG_URL_ALREADY_LOADED:
        if (Record(par1) == current)
            ReadBody();
        break;
    case MSG_MULTIPART_RELOAD:
        if (Record(par1) == current) {
            // EndPart writes and clears m_partData, and RestartBody resets the reader and m_bytes.
            // With parts of 100 and 40 bytes, the result line therefore says bytes=40.
            EndPart();
            RestartBody();
        }
        break;
    case MSG_URL_LOADING_FAILED:
        m_failedId = static_cast<int>(par2);
        break;
    default:
        break;
    }
    // A message about the record that arrives once its load is over is the load's last word.
    UrlRecord* now = m_current.GetRep();
    // The current record is fetched again because a move above may have replaced it. A move from A
    // to B carries A in par1, so it does not count as the last word of B.
    if ((msg == MSG_URL_LOADING_FAILED || (CarriesRecord(msg) && Record(par1) == now)) &&
        now->GetLoadStatus(false) != URL_LOADING)
        m_finalSeen = true;
    QueueEndCheck();
    return 0;
}

void FetchReceiver::PrintMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    const char* name = MessageName(msg);
    std::string line = "msg " + std::to_string(m_number) + " ";
    line += name ? name : std::to_string(msg);
    if (CarriesRecord(msg) && par1) {
        line += " ";
        line += Record(par1)->Name(URL_NAME_MASKED);
    } else {
        line += " " + std::to_string(par1);
    }
    if (msg == MSG_URL_MOVED && par2)
        line += std::string(" ") + Record(par2)->Name(URL_NAME_MASKED);
    else
        line += " " + std::to_string(par2);
    if (msg == MSG_URL_DATA_LOADED && line == m_lastLine)
        return;
    m_lastLine = line;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void FetchReceiver::ReadBody()
{
    UrlRecord* record = m_current.GetRep();
    UrlLoadState* state = record->GetLoadState();
    if (!state)
        return;
    // The reader is made on first use and kept, so later messages go on with the same one. After
    // RestartBody has dropped it, the next call makes one from the record that is current then.
    if (!m_reader) {
        m_reader.reset(state->CreateDataReader(&m_handler, false));
        if (!m_reader)
            return;
    }
    for (;;) {
        bool more = false;
        const size_t fill = m_reader->ReadData(more);
        if (!fill)
            break;
        if (m_output && m_reader->GetBuffer())
            std::fwrite(m_reader->GetBuffer(), 1, fill, m_output);
        if (m_multipart && !m_options.partsDir.empty() && m_reader->GetBuffer())
            m_partData.append(m_reader->GetBuffer(), fill);
        m_bytes += fill;
        // The buffer is written out before its bytes are consumed, and exactly the number written
        // is consumed and counted.
        m_reader->ConsumeData(fill);
        if (!more)
            break;
    }
}

void FetchReceiver::RestartBody()
{
    m_reader.reset();
    m_bytes = 0;
    if (m_output) {
        std::fclose(m_output);
        // Opening with "wb" again empties the file, so the body of a redirect or an earlier part
        // does not stay in front of the new one.
        m_output = std::fopen(m_outputPath.c_str(), "wb");
    }
}

void FetchReceiver::QueueEndCheck()
{
    if (m_ended || m_checkQueued || !m_started)
        return;
    // Posted behind every message posted so far: a move to the next record of the chain,
    // posted when the last one ended, is seen first.
    m_checkQueued = true;
    // The call is bound to the member m_context, so Qt drops it when the receiver is destroyed
    // before the event loop reaches it.
    QMetaObject::invokeMethod(
        &m_context, [this] { CheckEnded(); }, Qt::QueuedConnection);
}

bool FetchReceiver::LoadIsOver() const
{
    UrlRecord* record = m_current.GetRep();
    const UrlLoadState* state = record->GetLoadState();
    return record->GetLoadStatus(false) != URL_LOADING && !(state && state->GetLoadHandler());
}

void FetchReceiver::GuardCheck()
{
    if (m_ended || m_guardQueued || m_finalSeen || !LoadIsOver())
        return;
    // Messages posted when the load ended may still wait in the queue: they are read first.
    m_guardQueued = true;
    QMetaObject::invokeMethod(
        &m_context, [this] { GuardConfirm(); }, Qt::QueuedConnection);
}

void FetchReceiver::GuardConfirm()
{
    m_guardQueued = false;
    // Everything is asked again, since a message read in between may have ended the receiver,
    // brought the final word or moved m_current to a record still loading.
    if (m_ended || m_finalSeen || !LoadIsOver())
        return;
    std::printf("silent-end %s\n", m_current.GetRep()->Name(URL_NAME_MASKED));
    // Must be set before Finish, which reads it to deny success even when the status is
    // URL_LOADED.
    m_silentEnd = true;
    Finish(false);
}

void FetchReceiver::CheckEnded()
{
    m_checkQueued = false;
    if (m_ended)
        return;
    if (!LoadIsOver() || !m_finalSeen) {
        // Forgetting the earlier sighting makes the two deciding checks consecutive. No new check
        // is queued here; the next message does that.
        m_endSeen = false;
        return;
    }
    // The load may have ended after this check was posted: the messages it sent at its end
    // are read before a second check decides.
    if (!m_endSeen) {
        m_endSeen = true;
        QueueEndCheck();
        return;
    }
    Finish(false);
}

void FetchReceiver::Finish(bool stopped)
{
    if (m_ended)
        return;
    // Set before StopLoading, so that a message arriving because of the stop is ignored and Finish
    // cannot run twice.
    m_ended = true;
    m_timeout.stop();
    UrlRecord* record = m_current.GetRep();
    if (stopped)
        record->StopLoading(&m_handler);
    const int status = record->GetLoadStatus(false);
    // A loaded status alone is not enough: with m_failedId 7 the line reads load=loaded id=7
    // bytes=0, and the output file is removed.
    m_success = !stopped && !m_silentEnd && status == URL_LOADED && m_failedId == 0;
    if (m_success) {
        // Takes what is still unread while the output is open. The last part has no reload message
        // after it, so EndPart is called for it here.
        ReadBody();
        EndPart();
    }
    m_reader.reset();
    if (m_output) {
        std::fclose(m_output);
        m_output = nullptr;
    }
    if (!m_success && !m_outputPath.empty())
        std::remove(m_outputPath.c_str());
    const UrlLoadState* state = record->GetLoadState();
    const char* mime = state ? state->GetMimeType() : nullptr;
    std::printf("result %d load=%s http=%d id=%d bytes=%llu type=%s url=%s\n", m_number, StatusWord(status),
                state ? state->GetHttpStatus() : 0, m_failedId, m_success ? m_bytes : 0ULL, mime && *mime ? mime : "-",
                record->Name(URL_NAME_MASKED));
    if (m_success && record->GetType() == URL_HTTPS) {
        const char* text = record->GetSecurityText();
        std::printf("security %d %d \"%s\"\n", m_number, record->GetSecurityLevel(), text ? text : "");
    }
    std::fflush(stdout);
    // Queued, so the callback runs from the event loop and not inside the message or timer call
    // that led here.
    if (m_onEnded)
        QMetaObject::invokeMethod(&m_context, m_onEnded, Qt::QueuedConnection);
}

void FetchReceiver::EndPart()
{
    if (!m_multipart || m_options.partsDir.empty())
        return;
    // The count goes up first, so files start at 1, and a part that cannot be written still uses
    // its number.
    const std::string path = m_options.partsDir + "/" + std::to_string(++m_partCount);
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(m_partData.data(), 1, m_partData.size(), file);
        std::fclose(file);
    } else {
        std::fprintf(stderr, "tirel-fetch: cannot write %s\n", path.c_str());
    }
    std::printf("part %d %s %zu\n", m_partCount, m_partType.c_str(), m_partData.size());
    std::fflush(stdout);
    m_partData.clear();
}
