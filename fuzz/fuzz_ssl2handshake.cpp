// fuzz/fuzz_ssl2handshake.cpp
// Feeds any bytes as an SSL 2.0 server's answer to the v2-form hello, in random pieces, through the whole SSL connection.
//
// SSL 2.0 is switched on in the preferences of a private home folder and every certificate
// question is accepted, so a server hello with a real certificate gets as far as the master
// key. Without the keys no input can finish the handshake: a connection that opens is a fault.
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "fuzz/FuzzInput.h"
#include "ssl/connection/SSLConnection.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/seams/CertificateQuestion.h"
#include "ssl/suites/SSLGlobals.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Below the connection, in place of the socket: hands out the input a piece at a time.
class FeedSink : public CommLayer {
public:
    FeedSink(const uint8_t* data, size_t size, uint8_t seed)
        : CommLayer(nullptr, nullptr),
          m_data(data),
          m_size(size),
          m_chunks(seed)
    {
    }
    void HandleCallback(uint16_t, quintptr, quintptr) override {}
    void SetCallbacks(MessageTarget*, MessageTarget*) override {}
    int Load() override { return 1; }
    int ConnectionEstablished() override { return 1; }
    void SendData(char* buffer, size_t) override { delete[] buffer; }
    size_t ReadData(char* buffer, size_t size) override
    {
        const size_t n = std::min({size, m_piece, m_size - m_at});
        std::memcpy(buffer, m_data + m_at, n);
        m_at += n;
        m_piece -= n;
        return n;
    }
    void CloseConnection() override { m_closed = true; }
    bool IsFlagSet() override { return false; }
    bool Closed() override { return m_closed || m_at == m_size; }
    void Stop() override { m_closed = true; }
    void SetFlag(int) override {}
    bool NextPiece()
    {
        if (m_at == m_size || m_closed)
            return false;
        m_piece = m_chunks.Next() * 4;
        return true;
    }
    size_t At() const { return m_at; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    size_t m_piece = 0;
    bool m_closed = false;
    fuzz::ChunkSizes m_chunks;
};

class AcceptEverything : public CertificateQuestion {
public:
    bool Ask(const CertificateQuestionInfo&) override { return true; }
};

struct Globals {
    Globals()
    {
        static int argc = 1;
        static char name[] = "fuzz_ssl2handshake";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        const std::string folder = fuzz::ScratchFolder() + "/.tirel";
        ::setenv("HOME", fuzz::ScratchFolder().c_str(), 1);
        std::filesystem::create_directories(folder);
        const std::string ini = folder + "/tirel.ini";
        std::ofstream(ini) << "[Security Prefs]\nEnable SSL v2=1\n";
        prefs = new Prefs(ini.c_str(), nullptr, nullptr);
        prefs->ReadAll();
        SecurityPreferences::Set(prefs);
        InitSSLGlobals();
        handler = new MessageHandler();
        MessageHandler::SetGlobal(handler);
        CertificateQuestion::Install(&question);
    }
    QCoreApplication* app;
    Prefs* prefs;
    MessageHandler* handler;
    AcceptEverything question;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    static Globals globals;
    auto* connection = new SSLConnection(MessageHandler::Global(), nullptr, 443);
    auto* sink = new FeedSink(data + 1, size - 1, data[0]);
    connection->SetSink(sink);
    connection->Connected();
    QCoreApplication::sendPostedEvents();
    int idleRounds = 0;
    while (connection->GetSink() && sink->NextPiece() && idleRounds < 64 && connection->GetState() != 0) {
        const size_t before = sink->At();
        connection->ProcessReceivedData();
        QCoreApplication::sendPostedEvents();
        if (connection->GetState() == SSLConnection::Open)
            __builtin_trap();
        idleRounds = sink->At() == before ? idleRounds + 1 : 0;
    }
    if (connection->GetSink())
        connection->HandleCallback(MSG_COMM_CLOSED, sink->GetId(), 0);
    QCoreApplication::sendPostedEvents();
    connection->Stop();
    QCoreApplication::sendPostedEvents();
    delete connection;
    QCoreApplication::sendPostedEvents();
    return 0;
}
