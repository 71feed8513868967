// tools/tirel-ssl/ConnectClient.cpp
// Driving one SSL connection for the connect command and printing what happens on it.
#include "tools/tirel-ssl/ConnectClient.h"

#include "comm/sockets/SocketComm.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "ssl/connection/SSLConnection.h"
#include "ssl/connection/SSLConnectionState.h"
#include "ssl/sessions/SSLSession.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Two lowercase digits per byte, high half first, so the byte 0x2f gives "2f". An empty field
// becomes "-", so a printed line keeps the same number of space-separated fields.
std::string HexText(const uint8_t* bytes, size_t length)
{
    if (length == 0)
        return "-";
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 15]);
    }
    return text;
}

// Takes the suites as consecutive two-byte ids and joins them with commas: the bytes 00 05 00 0a
// give "0005,000a".
std::string SuiteList(const uint8_t* suites, size_t bytes)
{
    if (bytes < 2)
        return "-";
    std::string text;
    // The bound i + 1 < bytes keeps each read of two inside the array; with 5 bytes, two suites
    // are printed and the odd last byte is left out.
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        if (!text.empty())
            text.push_back(',');
        text += HexText(suites + i, 2);
    }
    return text;
}

std::string VersionText(uint8_t major, uint8_t minor)
{
    return std::to_string(major) + "." + std::to_string(minor);
}

// Copies without a terminating zero, so the length has to travel beside the pointer. Gives null
// when the memory cannot be had, which the caller must test.
char* CopyOf(const std::string& text)
{
    char* buffer = new (std::nothrow) char[text.size()];
    if (buffer)
        std::memcpy(buffer, text.data(), text.size());
    return buffer;
}

}  // namespace

// Builds the stack from the bottom up: the socket is the sink of the SSL connection, which is the
// sink of this layer. The base starts with a null sink because the SSL connection does not exist
// until the body runs. Nothing is loaded until Start.
ConnectClient::ConnectClient(int number, ServerEntry* server, uint16_t port, const Options& options)
    : ProtocolLayer(MessageHandler::Global(), nullptr, nullptr),
      m_number(number),
      m_options(options)
{
    MessageHandler* global = MessageHandler::Global();
    auto* socket = new SocketComm(global, server, port, 0);
    m_ssl = new SSLConnection(global, server, port);
    m_ssl->SetSink(socket);
    m_ssl->SetObserver(this);
    SetSink(m_ssl);
    m_timeout.setSingleShot(true);
    // Stop comes before Finish. Should stopping already report an end through HandleCallback, that
    // outcome stands, because Finish accepts just the first one.
    QObject::connect(&m_timeout, &QTimer::timeout, [this] {
        if (CommLayer* sink = GetSink())
            sink->Stop();
        Finish("failed timeout", false);
    });
    m_closeTimer.setSingleShot(true);
    // Asks for an orderly close after the --send bytes. The "closed" line is not printed here but
    // when MSG_COMM_CLOSED arrives in HandleCallback.
    QObject::connect(&m_closeTimer, &QTimer::timeout, [this] {
        if (!m_ended && GetSink())
            GetSink()->CloseConnection();
    });
}

// Takes this object out of the SSL connection and the message handler, both of which hold a
// pointer to it and could otherwise call it after it is gone.
ConnectClient::~ConnectClient()
{
    if (m_ssl)
        m_ssl->SetObserver(nullptr);
    if (MessageHandler* handler = GetMessageHandler())
        handler->RemoveCallbacks(this);
}

void ConnectClient::Line(const std::string& text)
{
    std::printf("%d %s\n", m_number, text.c_str());
    // Flushed per line, so a reader on a pipe sees each step as it happens and the lines survive a
    // later crash.
    std::fflush(stdout);
}

// The end callback and the timeout are set before Load, since the connection may already fail
// inside that call and Finish needs both. A result of 0 from Load counts as a failure unless an
// end was reported meanwhile.
void ConnectClient::Start(std::function<void()> ended)
{
    m_onEnded = std::move(ended);
    m_timeout.start(m_options.timeoutMs);
    ProtocolLayer::SetCallbacks(this, this);
    if (ProtocolLayer::Load() == 0 && !m_ended)
        Finish("failed load", false);
}

void ConnectClient::HelloSent(uint8_t major, uint8_t minor, const uint8_t* suites, size_t suiteBytes,
                              const uint8_t* sessionId, size_t idLength)
{
    Line("hello " + VersionText(major, minor) + " " + SuiteList(suites, suiteBytes) + " " +
         HexText(sessionId, idLength));
}

void ConnectClient::ServerHelloReceived(uint8_t major, uint8_t minor, const uint8_t suite[2], const uint8_t* sessionId,
                                        size_t idLength)
{
    Line("server-hello " + VersionText(major, minor) + " " + HexText(suite, 2) + " " + HexText(sessionId, idLength));
}

void ConnectClient::QuestionAnswered(int mode, bool accepted)
{
    Line("question " + std::to_string(mode) + (accepted ? " accept" : " refuse"));
}

void ConnectClient::AlertSent(uint32_t level, uint32_t description)
{
    Line("alert sent " + std::to_string(level) + " " + std::to_string(description));
}

void ConnectClient::AlertReceived(uint32_t level, uint32_t description)
{
    Line("alert received " + std::to_string(level) + " " + std::to_string(description));
}

void ConnectClient::Retrying(uint8_t major, uint8_t minor)
{
    Line("retry " + VersionText(major, minor));
}

int ConnectClient::Connected()
{
    // A repeated call, or one after the end, does nothing, so the "connected" line and the request
    // go out at most once.
    if (m_connected || m_ended)
        return 1;
    m_connected = true;
    const SSLConnectionState* state = m_ssl->CurrentState();
    const SSLSession* session = state ? state->session : nullptr;
    // Without a session the suite is printed as 0000.
    const uint8_t suite[2] = {session ? session->cipherId.First() : uint8_t(0),
                              session ? session->cipherId.Second() : uint8_t(0)};
    const char* text = m_ssl->GetSecurityText();
    // The session's version: the current state keeps the offered one until a renegotiation.
    const uint8_t major = session ? session->version.Major() : state->negotiatedVersion.Major();
    const uint8_t minor = session ? session->version.Minor() : state->negotiatedVersion.Minor();
    Line("connected " + VersionText(major, minor) + " " + HexText(suite, 2) +
         " resumed=" + (m_ssl->Resumed() ? "1" : "0") + " level=" + std::to_string(m_ssl->GetSecurityLevel()) + " \"" +
         (text ? text : "") + "\"");
    // Three ways on from here: send a request and wait for the other side to close, send bytes and
    // close after a delay, or close at once. In the first case this client never asks for a close
    // itself; the timeout bounds the wait.
    if (!m_options.requestPath.empty()) {
        // The empty line ends the header block. The path is inserted as given, so "/a" becomes
        // "GET /a HTTP/1.0".
        const std::string request = "GET " + m_options.requestPath + " HTTP/1.0\r\n\r\n";
        if (char* buffer = CopyOf(request))
            ProtocolLayer::SendData(buffer, request.size());
    } else if (m_options.send) {
        // An empty file sends nothing, yet the close timer below still runs.
        if (!m_options.sendBytes.empty()) {
            char* buffer = new (std::nothrow) char[m_options.sendBytes.size()];
            if (buffer) {
                std::memcpy(buffer, m_options.sendBytes.data(), m_options.sendBytes.size());
                ProtocolLayer::SendData(buffer, m_options.sendBytes.size());
            }
        }
        // Leaves half a second for an answer to arrive. Received data does not restart the timer.
        m_closeTimer.start(500);
    } else {
        // Nothing to send: the connection is closed as soon as it is open.
        QTimer::singleShot(0, [this] {
            // Runs from the event loop, after Connected has returned, and by then the connection
            // may have ended by itself.
            if (!m_ended && GetSink())
                GetSink()->CloseConnection();
        });
    }
    return 1;
}

// Reads until the layer has nothing more to give. Bytes are always counted, but they are kept in
// memory only when a save directory was named.
void ConnectClient::Drain()
{
    char buffer[16384];
    for (;;) {
        const size_t count = ProtocolLayer::ReadData(buffer, sizeof buffer);
        if (count == 0)
            break;
        m_received += count;
        if (!m_options.saveDirectory.empty())
            m_saved.insert(m_saved.end(), buffer, buffer + count);
    }
}

int ConnectClient::ProcessReceivedData()
{
    if (!m_ended)
        Drain();
    return 0;
}

void ConnectClient::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    // Messages are matched to this connection by the id in par1, so parallel connections do not
    // end one another.
    if (m_ended || !HasId(static_cast<uint32_t>(par1)))
        return;
    if (msg == MSG_COMM_CLOSED) {
        // The last bytes must be read before Finish: it prints the total and writes the file, and
        // once m_ended is set ProcessReceivedData reads nothing more.
        Drain();
        Finish("closed", true);
    } else if (msg == MSG_COMM_ERROR) {
        Drain();
        Finish("failed " + std::to_string(par2), false);
    }
}

// The single way to end, reached from the timeout, a failed load, a close or an error. The first
// call wins and later ones return at once. Only the "closed" outcome makes Succeeded true.
void ConnectClient::Finish(const std::string& outcome, bool closed)
{
    if (m_ended)
        return;
    m_ended = true;
    m_closed = closed;
    m_timeout.stop();
    m_closeTimer.stop();
    // A connection that never opened prints no "received" line.
    if (m_connected)
        Line("received " + std::to_string(m_received));
    if (!m_options.saveDirectory.empty()) {
        // The file is named after the connection number, so connection 2 saving to "out" writes
        // "out/2". It is created even when no bytes came.
        const std::string path = m_options.saveDirectory + "/" + std::to_string(m_number);
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            if (!m_saved.empty())
                std::fwrite(m_saved.data(), 1, m_saved.size(), out);
            std::fclose(out);
        }
    }
    Line(outcome);
    // Deferred to the event loop, so the callback, which may start the next connection or quit,
    // does not run inside the layer call that reported the end.
    if (m_onEnded)
        QTimer::singleShot(0, m_onEnded);
}
