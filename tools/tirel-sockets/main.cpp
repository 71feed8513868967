// tools/tirel-sockets/main.cpp
// Opens one socket layer per HOST:PORT on the real event loop with the tick, and reports each one's road.
#include "comm/sockets/CommEvent.h"
#include "comm/sockets/CommNetworkHooks.h"
#include "comm/sockets/ProtocolLayer.h"
#include "comm/sockets/SocketComm.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "tools/ToolPreferences.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRegistry.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The highest SocketComm::OpenCount() seen at any sample, printed at the end as open-max.
int g_openMax = 0;

// Called on progress reports, after each Load and from the 10 ms poll, so the result is a sampled
// peak: a rise that falls back between two samples is not seen.
void NoteOpenCount()
{
    g_openMax = std::max(g_openMax, SocketComm::OpenCount());
}

// \r \n \t \\ and \xHH.
std::optional<std::string> DecodeEscapes(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash at the very end has none and
        // makes the whole text invalid.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        case 'x': {
            // i stands on the x, so both digits must exist at i + 1 and i + 2. In "\x41" i is 1
            // and the size is 4: 3 is still inside, and the result is the byte 0x41, 'A'.
            if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                return std::nullopt;
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Leaves i on the second digit; the loop's increment moves past it.
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

// "HOST:PORT" with a port from 1 to 65535.
bool SplitHostPort(const std::string& text, std::string* host, uint16_t* port)
{
    // Searching from the end leaves earlier colons to the host: "::1:80" splits into "::1" and
    // port 80. An empty host or an empty port is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    unsigned long value = 0;
    for (size_t i = colon + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + static_cast<unsigned long>(text[i] - '0');
        // Checked after every digit, so value cannot overflow however long the text is. "65536" is
        // refused at its last digit, while leading zeros pass: "0080" is 80.
        if (value > 65535)
            return false;
    }
    if (value == 0)
        return false;
    *host = text.substr(0, colon);
    *port = static_cast<uint16_t>(value);
    return true;
}

// The tool's own layer over one socket: hands the payload down when asked, counts what
// arrives and prints the socket's road.
class ToolLayer : public ProtocolLayer {
public:
    // The payload is shared by the layers and held by pointer, so it must outlive them. The save
    // file is named after the connection's number; if it cannot be opened, m_save stays empty and
    // arriving bytes are just counted.
    ToolLayer(int number, SocketComm* socket, const std::string* payload, const QString& saveDir)
        : ProtocolLayer(MessageHandler::Global(), nullptr, socket),
          m_number(number),
          m_socket(socket),
          m_payload(payload)
    {
        if (!saveDir.isEmpty()) {
            m_save = std::make_unique<QFile>(QDir(saveDir).filePath(QString::number(number)));
            if (!m_save->open(QIODevice::WriteOnly))
                m_save.reset();
        }
    }

    bool Ended() const { return m_ended; }
    bool EndedClosed() const { return m_closedCleanly; }
    int Number() const { return m_number; }
    SocketComm* Socket() const { return m_socket; }

    // Setting m_ended makes HandleCallback ignore later messages, so no second ending is printed.
    // m_closedCleanly stays false, which turns the exit status to 1.
    void MarkTimedOut()
    {
        m_ended = true;
        std::printf("%d timeout\n", m_number);
    }

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override
    {
        // Messages meant for another id are skipped, as are those that come after the ending, so a
        // connection reports one ending.
        if (m_ended || !HasId(static_cast<uint32_t>(par1)))
            return;
        if (msg == MSG_COMM_CLOSED) {
            m_ended = true;
            m_closedCleanly = true;
            std::printf("%d closed %llu\n", m_number, static_cast<unsigned long long>(m_received));
        } else if (msg == MSG_COMM_ERROR) {
            // Ended but not cleanly closed, so the run as a whole exits with 1.
            m_ended = true;
            std::printf("%d error %d\n", m_number, static_cast<int>(par2));
        }
        // Flushed at once, so a reader on a pipe sees the events as they happen.
        std::fflush(stdout);
    }

    void RequestMoreData() override
    {
        // The payload goes out whole on the first request and later requests add nothing. With an
        // empty payload the layer just listens.
        if (m_sent || m_payload->empty())
            return;
        m_sent = true;
        // The layers share one payload, so a separate heap copy is handed down; it is not touched
        // here after SendData.
        char* buffer = new char[m_payload->size()];
        std::copy(m_payload->begin(), m_payload->end(), buffer);
        SendData(buffer, m_payload->size());
    }

    int ProcessReceivedData() override
    {
        char buffer[16384];
        // Reads until ReadData returns 0, so a delivery larger than the buffer is taken in several
        // rounds within one call.
        while (size_t got = ReadData(buffer, sizeof buffer)) {
            m_received += got;
            if (m_save)
                m_save->write(buffer, static_cast<qint64>(got));
        }
        // Pushes the bytes out of QFile's buffer after each delivery, so the saved file keeps up
        // with the connection.
        if (m_save)
            m_save->flush();
        return 0;
    }

    void SetProgressInformation(int code, quintptr, quintptr par2) override
    {
        // Runs for every code, including those that print nothing below.
        NoteOpenCount();
        // This is the one code for which par2 is used, as the address of a C string.
        if (code == kProgressLookingUp)
            std::printf("%d lookup %s\n", m_number, reinterpret_cast<const char*>(par2));
        else if (code == kProgressConnecting)
            std::printf("%d connecting\n", m_number);
        else if (code == kProgressConnected)
            std::printf("%d connected\n", m_number);
        std::fflush(stdout);
    }

private:
    int m_number;
    SocketComm* m_socket;
    const std::string* m_payload;
    std::unique_ptr<QFile> m_save;
    bool m_sent = false;
    bool m_ended = false;
    bool m_closedCleanly = false;
    unsigned long long m_received = 0;
};

// Returns the exit status 2 for main to pass on, keeping it apart from 1, which means that some
// connection did not close cleanly.
int BadUsage(const std::string& message)
{
    std::fprintf(stderr, "tirel-sockets: %s\n", message.c_str());
    std::fputs("usage: tirel-sockets [--home DIR] [--global FILE] [--fixed FILE] [--set 'Section|Key=Value']...\n"
               "                     [--send TEXT] [--send-file FILE] [--save DIR] [--timeout SECONDS] HOST:PORT...\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tirel-sockets");

    QCommandLineParser parser;
    ToolPreferences preferences;
    preferences.AddTo(parser);
    QCommandLineOption sendOption("send", "Text to send (\\r \\n \\t \\\\ \\xHH).", "TEXT");
    QCommandLineOption sendFileOption("send-file", "File whose bytes follow the text.", "FILE");
    QCommandLineOption saveOption("save", "Write what arrives on connection N to DIR/N.", "DIR");
    QCommandLineOption timeoutOption("timeout", "Seconds to wait (default 30).", "SECONDS", "30");
    parser.addOptions({sendOption, sendFileOption, saveOption, timeoutOption});
    // parse() returns false and leaves the report to BadUsage; process() would print its own
    // message and end the program.
    if (!parser.parse(QCoreApplication::arguments()))
        return BadUsage(parser.errorText().toStdString());

    const QStringList targets = parser.positionalArguments();
    if (targets.isEmpty())
        return BadUsage("no HOST:PORT given");
    struct Target {
        std::string host;
        uint16_t port;
    };
    std::vector<Target> parsed;
    // Every target is checked before the first socket is made, so one bad address stops the run
    // with nothing opened.
    for (const QString& text : targets) {
        Target target;
        if (!SplitHostPort(text.toStdString(), &target.host, &target.port))
            return BadUsage("'" + text.toStdString() + "' is not HOST:PORT with a port from 1 to 65535");
        parsed.push_back(target);
    }
    bool timeoutOk = false;
    // Fractions are allowed: 2.5 becomes 2500 milliseconds in the timer below.
    const double timeout = parser.value(timeoutOption).toDouble(&timeoutOk);
    if (!timeoutOk || timeout <= 0)
        return BadUsage("--timeout wants a positive number of seconds");

    std::string payload;
    if (parser.isSet(sendOption)) {
        auto decoded = DecodeEscapes(parser.value(sendOption).toStdString());
        if (!decoded)
            return BadUsage("--send has a bad escape");
        payload = *decoded;
    }
    if (parser.isSet(sendFileOption)) {
        QFile file(parser.value(sendFileOption));
        if (!file.open(QIODevice::ReadOnly))
            return BadUsage("cannot read " + parser.value(sendFileOption).toStdString());
        // Appended, so the file's bytes follow the --send text and either option may be used
        // alone.
        payload += file.readAll().toStdString();
    }

    std::string error;
    const ToolPreferences::Pointer read = preferences.Read(parser, &error);
    if (!read)
        return BadUsage(error);
    Prefs& prefs = *read;

    int status = 1;
    {
        // The block makes the registry, the handler and the hooks go away while the preferences
        // they were built on still exist.
        UrlRegistry registry(&prefs);
        MessageHandler handler;
        // Must precede the layers, because the ToolLayer constructor passes
        // MessageHandler::Global() to its base.
        MessageHandler::SetGlobal(&handler);
        CommNetworkHooks hooks;
        NetworkHooks::Install(&hooks);
        // The 100 ms tick is delivered by the event loop, so it does nothing until app.exec()
        // runs.
        handler.startTimer(100);

        std::vector<ToolLayer*> layers;
        for (size_t i = 0; i < parsed.size(); ++i) {
            ServerEntry* server = registry.FindServer(parsed[i].host.c_str(), true);
            auto* socket = new SocketComm(&handler, server, parsed[i].port, 0);
            // Numbers start at 1 in command-line order; they label the printed rows and name the
            // saved files.
            auto* layer = new ToolLayer(static_cast<int>(i + 1), socket, &payload, parser.value(saveOption));
            // The layer is its own receiver for both callbacks, so its endings and its progress
            // come back to the methods above.
            layer->SetCallbacks(layer, layer);
            layers.push_back(layer);
        }
        auto allEnded = [&] {
            return std::all_of(layers.begin(), layers.end(), [](const ToolLayer* l) { return l->Ended(); });
        };
        QTimer poll;
        // Layers just set flags when they end. This timer looks at the flags and quits, so no
        // layer has to end the loop from inside its own callback.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            NoteOpenCount();
            if (allEnded())
                app.quit();
        });
        poll.start(10);
        // One deadline for the whole run, not one per connection. Whatever is unfinished then is
        // marked before the loop quits.
        QTimer::singleShot(static_cast<int>(timeout * 1000), [&] {
            for (ToolLayer* layer : layers)
                if (!layer->Ended())
                    layer->MarkTimedOut();
            app.quit();
        });
        // Loading starts once every layer exists and both timers are set, so allEnded cannot be
        // true for a half-filled list.
        for (ToolLayer* layer : layers) {
            layer->Load();
            NoteOpenCount();
        }
        // If every connection already ended inside Load, there is nothing to wait for and the loop
        // is skipped.
        if (!allEnded())
            app.exec();

        int waited = 0;
        bool allClosed = true;
        // The sockets are read here, before the layers are stopped and the pending deletions run.
        for (ToolLayer* layer : layers) {
            if (layer->Socket()->GetWaitCount() > 0)
                ++waited;
            // A single error or timeout makes this false for good, and the exit status 1.
            allClosed = allClosed && layer->EndedClosed();
        }
        std::printf("done open-max=%d waited=%d\n", g_openMax, waited);
        std::fflush(stdout);
        status = allClosed ? 0 : 1;

        for (ToolLayer* layer : layers) {
            layer->Stop();
            layer->EndComm();
        }
        // Runs while the handler and the hooks are still installed; the layer pointers are not
        // used after this.
        ProcessCommDeletes();
        // The hooks and the handler are locals of this block, so the global pointers to them are
        // cleared before they are destroyed.
        NetworkHooks::Install(nullptr);
        MessageHandler::SetGlobal(nullptr);
    }
    prefs.Store().DropChanges();
    return status;
}
