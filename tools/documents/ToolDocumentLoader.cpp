// tools/documents/ToolDocumentLoader.cpp
// How the tools load a document: a file fed to the parser as a loaded document, or an address loaded through the registry.
#include "tools/documents/ToolDocumentLoader.h"

#include "core/messages/MessageNumbers.h"
#include "core/messages/NetworkHooks.h"
#include "core/messages/WindowHooks.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "core/viewers/ViewerList.h"
#include "doc/charset/DocumentConverter.h"
#include "doc/document/LogicalDocument.h"
#include "tools/documents/ToolDocumentHost.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlParts.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

// Returns 0 when the file was read, 1 when it could not be opened and 2 when reading failed, with
// errno telling the reason in both failures. The old content of data is dropped only once the file
// is open.
int ReadWholeFile(const char* path, std::string& data)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 1;
    data.clear();
    struct stat info {};
    size_t filled = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        data.resize(static_cast<size_t>(info.st_size));
    // The sized part is read in place; whatever follows (a file that grew, or one whose size
    // is not known) through a buffer until the end.
    char buffer[65536];
    for (;;) {
        // For a file sized 100 that grew to 130, the first 100 bytes land in place and the other
        // 30 go through the buffer. Each append lengthens data by as much as filled grows, so once
        // the sized part is full the two stay equal and the buffer stays in use.
        const bool inPlace = filled < data.size();
        char* to = inPlace ? data.data() + filled : buffer;
        const size_t room = inPlace ? data.size() - filled : sizeof buffer;
        const ssize_t n = ::read(fd, to, room);
        // A signal interrupted the read before any byte came, so it is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Closing may change errno, so the read's own error is kept across it.
            const int error = errno;
            ::close(fd);
            errno = error;
            return 2;
        }
        if (n == 0)
            break;
        if (!inPlace)
            data.append(buffer, static_cast<size_t>(n));
        filled += static_cast<size_t>(n);
    }
    // Cuts the unread rest when the file shrank meanwhile: with 100 bytes sized and 60 read, 40
    // zero bytes would otherwise remain.
    data.resize(filled);
    ::close(fd);
    return 0;
}

// An empty file gives an empty string, which callers must tell apart from no value, the sign of a
// failed read.
std::optional<std::string> ReadToolFile(const char* tool, const char* path)
{
    std::string data;
    if (ReadWholeFile(path, data) != 0) {
        std::fprintf(stderr, "%s: cannot read \"%s\"\n", tool, path);
        return std::nullopt;
    }
    return data;
}

// Cuts the input into the sizes it is fed in, which add up to total. A chunk of 4 over 10 bytes
// gives 4, 4, 2. A chunk wins over a seed, and with neither the input is one piece. For empty
// input the first two give no piece and the last gives one of size 0.
std::vector<size_t> Pieces(const DocumentLoadOptions& options, size_t total)
{
    std::vector<size_t> pieces;
    if (options.chunk > 0) {
        for (size_t at = 0; at < total; at += static_cast<size_t>(options.chunk))
            pieces.push_back(std::min(static_cast<size_t>(options.chunk), total - at));
    } else if (options.seed >= 0) {
        // The seed alone decides the sizes, so a run can be repeated with the same standard
        // library. Sizes lie between 1 and 4096, the last one cut to what is left.
        std::mt19937 random(static_cast<unsigned>(options.seed));
        std::uniform_int_distribution<size_t> size(1, 4096);
        for (size_t at = 0; at < total;) {
            const size_t n = std::min(size(random), total - at);
            pieces.push_back(n);
            at += n;
        }
    } else {
        pieces.push_back(total);
    }
    return pieces;
}

namespace {

// Feeds the pieces as a document's reader does: through the converter (none for the kinds the
// XML parser decodes), offering the unused bytes again with the next piece.
void FeedConverted(LogicalDocument& document, const Url& url, DocumentConverter& converter, const std::string& data,
                   const std::vector<size_t>& pieces, bool stop, int timeoutSeconds, ToolDocumentHost* host)
{
    const int kind = url.GetRep()->GetContentType();
    const bool xml = kind == LogicalDocument::kXml || kind == LogicalDocument::kWml || kind == LogicalDocument::kTlf;
    std::string waiting;
    char buffer[16384];
    // Offers all waiting text and keeps only the tail the document did not use: with 100 bytes
    // waiting and 30 unused, the first 70 go. The minimum keeps the subtraction from wrapping
    // below zero. The stop flag reaches the document only with the final call.
    auto feed = [&](bool more) {
        const size_t unused = document.LoadData(url, waiting.data(), waiting.size(), more, stop && !more);
        waiting.erase(0, waiting.size() - std::min(unused, waiting.size()));
    };
    size_t at = 0;
    for (size_t piece : pieces) {
        // Converted text is rarely longer than its bytes: one reservation serves the piece.
        waiting.reserve(waiting.size() + piece + 64);
        if (xml) {
            waiting.append(data, at, piece);
        } else {
            // One call may take only part of the piece, for instance when the output buffer is
            // full, so the conversion goes on from the bytes taken so far.
            for (size_t done = 0; done < piece;) {
                size_t taken = 0;
                const size_t written =
                    converter.Convert(data.data() + at + done, piece - done, buffer, sizeof buffer, taken);
                waiting.append(buffer, written);
                done += taken;
            }
        }
        at += piece;
        feed(true);
    }
    if (!xml) {
        // The converter may still hold text at the end of the input. It is drained until it gives
        // nothing more, before the document is told that no more comes.
        for (size_t written; (written = converter.Flush(buffer, sizeof buffer)) != 0;)
            waiting.append(buffer, written);
    }
    // Also needed when there were no pieces at all, since this is the call that tells the document
    // its input has ended.
    feed(false);
    // Scripts may still run, and inline loads arrive, after the last byte: each further call
    // runs a slice or parses on. The scripts' own guards end a page that never stops.
    const QDeadlineTimer deadline(static_cast<qint64>(timeoutSeconds) * 1000);
    // Without a host there is nothing to wait for, and the single final call above has to do. Text
    // the document handed back is offered again each time round.
    while (host && (!document.IsParsed() || host->IsLoadingInlines()) && !deadline.hasExpired()) {
        host->ProcessEvents();
        feed(false);
    }
    // One more round lets through what the last call queued, such as script error boxes.
    if (host)
        host->ProcessEvents();
}

// The window that receives the messages of the tool's load.
class LoadWindow : public WindowHooks {
public:
    LoadWindow() : m_handler(this) {}
    MessageHandler* GetMessageHandler() override { return &m_handler; }
    // Only records what happened, and the loops that own the window look at the fields between
    // rounds of events. It returns 1 for the messages it takes and 0 for the rest.
    int HandleMessage(uint16_t msg, quintptr par1, quintptr par2) override
    {
        (void)par1;
        if (msg == MSG_HEADER_LOADED)
            headerLoaded = true;
        else if (msg == MSG_URL_DATA_LOADED)
            dataLoaded = true;
        else if (msg == MSG_URL_LOADING_FAILED)
            failedText = static_cast<int>(par2) ? static_cast<int>(par2) : -1;
        else if (msg == MSG_URL_MOVED)
            movedTo = reinterpret_cast<UrlRecord*>(par2);
        else
            return 0;
        return 1;
    }
    void SetName(const char*) override {}
    void SetProgressText(int, const char*) override {}
    void SetSecurityState(int, int, const char*) override {}
    void AddBytesReceived(qint64, int, const char*) override {}
    QWidget* GetDocumentWindow() override { return nullptr; }

    bool headerLoaded = false;
    bool dataLoaded = false;
    // Zero means no failure. A failure that comes without a message number is stored as -1, so
    // that it still counts as one.
    int failedText = 0;
    UrlRecord* movedTo = nullptr;  // the target of a redirect, which the load follows

private:
    MessageHandler m_handler;
};

}  // namespace

std::string FileAddress(const char* path)
{
    char* absolute = ::realpath(path, nullptr);
    std::string address = "file://localhost";
    address += absolute ? absolute : path;
    std::free(absolute);
    return address;
}

bool ApplyChanges(const char* tool, Prefs& prefs, const std::vector<std::string>& changes)
{
    prefs.ReadAll();
    for (const std::string& change : changes) {
        const size_t bar = change.find('|');
        // The search for '=' starts at the bar, so one inside the section name does not count:
        // "A=B|Key=1" changes Key in section "A=B". An empty section or key is refused, while the
        // value may be empty or hold further '=' signs.
        const size_t equals = change.find('=', bar == std::string::npos ? 0 : bar);
        if (bar == std::string::npos || equals == std::string::npos || bar == 0 || equals == bar + 1) {
            std::fprintf(stderr, "%s: --set wants 'Section|Key=Value', not '%s'\n", tool, change.c_str());
            // Changes that came before the malformed one are dropped too, so it is all or none.
            prefs.Store().DropChanges();
            return false;
        }
        prefs.Store().WriteString(change.substr(0, bar).c_str(), change.substr(bar + 1, equals - bar - 1).c_str(),
                                  change.substr(equals + 1).c_str());
    }
    // The first read came before the changes, so the preferences are read again to take them in.
    prefs.ReadAll();
    return true;
}

void ParseDocumentFile(const DocumentLoadOptions& options, const std::string& data, Prefs& prefs,
                       const DocumentVisitor& visit, bool hosted)
{
    // The content type comes from the MIME type through the default viewer list.
    ViewerList viewers;
    viewers.AddDefaultViewers();
    UrlRegistry registry(&prefs, &viewers);
    // A base given in the options stands in for the file's own address, also when the content type
    // is worked out below.
    const std::string addressText = options.base.empty() ? FileAddress(options.file) : options.base;
    const Url address = registry.GetUrl(addressText.c_str());
    UrlRecord* record = address.GetRep();
    record->SetMimeType(options.type.c_str());
    record->SetContentType(UrlLoadState::ContentTypeFromMime(options.type.c_str(), nullptr, addressText.c_str()));
    // Has to come before the converter is made, since that gets nothing but the address and its
    // record to go by.
    if (!options.charset.empty())
        record->SetCharset(options.charset.c_str());
    LogicalDocumentRef document(false);
    document->GetData()->settings = ParseSettings::FromPrefs(&prefs);
    const int kind = record->GetContentType();
    const bool xml = kind == LogicalDocument::kXml || kind == LogicalDocument::kWml || kind == LogicalDocument::kTlf;
    std::unique_ptr<DocumentConverter> converter = CreateCharsetConverter(address);
    // Declared after the document so that it is destroyed before it: its destructor still clears
    // the document's scripts and detaches itself.
    std::unique_ptr<ToolDocumentHost> host;
    if (hosted)
        host = std::make_unique<ToolDocumentHost>(*document.Get(), address, options.scripts, options.sheets);
    FeedConverted(*document.Get(), address, *converter, data, Pieces(options, data.size()), options.stop,
                  options.timeoutSeconds, host.get());
    // The document, converter and host all go when this function returns, so the visitor must
    // finish with them before it does.
    visit(*document.Get(), *converter, xml);
}

// Loads the address and feeds the document while data arrives, following redirects, until it is
// parsed or the time is up. Returns 0 on success and 1 otherwise, with the reason if one was asked
// for. The charset is left as it was when no converter came into use.
int LoadAndFeed(LogicalDocument& document, const Url& start, bool stop, int timeoutSeconds, std::string& charset,
                std::string* reason, ToolDocumentHost* host)
{
    Url address = start;
    UrlRecord* record = address.GetRep();
    LoadWindow window;
    if (record->Load(window.GetMessageHandler(), Url(), false) != 1) {
        if (reason)
            *reason = "the load did not start";
        return 1;
    }
    std::unique_ptr<UrlDataReader> reader;
    // Reads what the store holds and offers it to the document; the bytes the document
    // hands back stay in the reader and come first the next time.
    auto feed = [&]() {
        // Made at the first feeding and not earlier, because a redirect may still change the
        // record whose data is to be read.
        if (!reader)
            reader.reset(record->GetLoadState()->CreateDataReader(window.GetMessageHandler(), true));
        for (int round = 0; round < 100000 && !document.IsParsed(); ++round) {
            bool more = false;
            const size_t n = reader->ReadData(more);
            // The input has ended only when the store holds nothing more and the load is no longer
            // running; an empty store alone may just mean that the network is slow.
            const bool last = !more && record->GetLoadStatus(false) != URL_LOADING;
            const size_t unused = document.LoadData(address, reader->GetBuffer(), n, !last, last && stop);
            const size_t used = n - std::min(unused, n);
            reader->ConsumeData(used);
            // Without progress more data must arrive first, and a pending inline load needs the
            // event loop, so control goes back to the caller. On the last data the loop goes on
            // even when nothing was used, as the document may still have work of its own; the
            // round limit bounds that.
            if ((!last && used == 0) || (host && host->IsLoadingInlines()))
                break;
        }
    };
    const QDeadlineTimer deadline(static_cast<qint64>(timeoutSeconds) * 1000);
    while (!document.IsParsed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
        // A failure before the header leaves nothing to parse. After the header, what has arrived
        // is still fed, though the result is a failure all the same.
        if (window.failedText && !window.headerLoaded)
            break;
        // Followed only while no reader exists, since a reader belongs to the record it was made
        // from.
        if (window.movedTo && !reader) {
            // A redirect: the document is the target's.
            address = Url(window.movedTo);
            record = window.movedTo;
            window.movedTo = nullptr;
        }
        // A load that is no longer running is fed without a new data message, so the document also
        // gets its final call. The flag is cleared before feeding, so that a message arriving
        // meanwhile is not lost.
        if (window.headerLoaded && (window.dataLoaded || record->GetLoadStatus(false) != URL_LOADING)) {
            window.dataLoaded = false;
            feed();
        }
    }
    // Sheets and scripts the page loads arrive after its last byte.
    while (host && host->IsLoadingInlines() && !deadline.hasExpired()) {
        host->ProcessEvents();
        feed();
    }
    if (host)
        host->ProcessEvents();
    int status = 0;
    if (window.failedText) {
        if (reason)
            *reason = "loading failed (message " + std::to_string(window.failedText) + ")";
        status = 1;
    } else if (!document.IsParsed()) {
        if (reason)
            *reason = "no document in " + std::to_string(timeoutSeconds) + " seconds";
        status = 1;
    }
    // The load reports to the local window, so it must not go on after this function returns.
    if (record->GetLoadStatus(false) == URL_LOADING)
        record->StopLoading(window.GetMessageHandler());
    // The converter is reached through the reader, so its charset is copied out before the reader
    // goes.
    if (reader && reader->GetConverter())
        charset = static_cast<const DocumentConverter*>(reader->GetConverter())->Charset();
    reader.reset();
    return status;
}

// Loads an address without parsing it and returns true only when the record ends up as loaded. The
// time limit covers the whole load, and a load still running at its end is stopped.
bool LoadToEnd(const char* tool, const Url& address, bool inlineLoad, int timeoutSeconds)
{
    UrlRecord* record = address.GetRep();
    LoadWindow window;
    if (record->Load(window.GetMessageHandler(), Url(), inlineLoad) != 1) {
        std::fprintf(stderr, "%s: cannot load \"%s\"\n", tool, record->Name(URL_NAME_MASKED));
        return false;
    }
    const QDeadlineTimer deadline(static_cast<qint64>(timeoutSeconds) * 1000);
    auto finished = [&]() {
        // A record not loaded yet counts as unfinished, since the load was started but its status
        // may not have moved on.
        const int status = record->GetLoadStatus(true);
        return window.failedText || (status != URL_LOADING && status != URL_NOT_LOADED);
    };
    while (!finished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
    }
    // Messages the load posted at its end are handled before anything looks at it.
    QCoreApplication::sendPostedEvents();
    const int status = record->GetLoadStatus(true);
    if (status == URL_LOADED)
        return true;
    if (status == URL_LOADING)
        record->StopLoading(window.GetMessageHandler());
    std::fprintf(stderr, "%s: \"%s\" did not load (status %d, message %d)\n", tool, record->Name(URL_NAME_MASKED),
                 status, window.failedText);
    return false;
}

namespace {

// QCoreApplication keeps a reference to the count and uses the array for as long as it lives, so
// these have static storage and not a constructor's.
int g_argc = 1;
char g_name[] = "tirel-tool";
char* g_argv[] = {g_name, nullptr};

}  // namespace

ToolNetwork::ToolNetwork()
{
    // An application the tool made itself is used as it is, because Qt allows only one at a time.
    // It must exist before the timer below is started.
    if (!QCoreApplication::instance())
        m_application = std::make_unique<QCoreApplication>(g_argc, g_argv);
    MessageHandler::SetGlobal(&m_global);
    NetworkHooks::Install(&m_hooks);
    m_global.startTimer(100);
    CharsetConverterFactory::Install(&m_converters);
}

ToolNetwork::~ToolNetwork()
{
    // Taken down in the reverse order of the constructor. The installed objects are members,
    // destroyed after this body, so no global pointer to them is left behind.
    CharsetConverterFactory::Install(nullptr);
    NetworkHooks::Install(nullptr);
    MessageHandler::SetGlobal(nullptr);
}
