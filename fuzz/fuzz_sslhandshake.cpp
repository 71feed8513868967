// fuzz/fuzz_sslhandshake.cpp
// Feeds any server bytes in any pieces to an SSL connection over a fake socket, in every handshake state it reaches.
#include "comm/sockets/CommLayer.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "fuzz/FuzzInput.h"
#include "ssl/connection/SSLConnection.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/seams/CertificateQuestion.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLGlobals.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The socket side: hands out what it was given, drops what is sent, closes on request.
class FakeSocket : public CommLayer {
public:
    // Both callback targets are null because the fuzz entry calls ProcessReceivedData and
    // HandleCallback on the connection itself.
    FakeSocket() : CommLayer(nullptr, nullptr) {}
    void HandleCallback(uint16_t, quintptr, quintptr) override {}
    void SetCallbacks(MessageTarget*, MessageTarget*) override {}
    int Load() override { return 1; }
    int ConnectionEstablished() override { return 1; }
    // The buffer belongs to the callee here, so each one is freed at once with delete[].
    void SendData(char* buffer, size_t) override { delete[] buffer; }
    // Takes at most size bytes off the front of input and returns how many. With 5 bytes queued
    // and a size of 8 it returns 5 and leaves the queue empty; an empty queue gives 0.
    size_t ReadData(char* buffer, size_t size) override
    {
        const size_t count = std::min(size, input.size());
        // The data pointer of an empty vector may be null, which memcpy must not be given even for
        // zero bytes.
        if (count > 0)
            std::memcpy(buffer, input.data(), count);
        input.erase(input.begin(), input.begin() + static_cast<long>(count));
        return count;
    }
    void CloseConnection() override { closed = true; }
    bool IsFlagSet() override { return false; }
    // Reports the close only once the queue is drained, so bytes that came before the close can
    // still be read.
    bool Closed() override { return closed && input.empty(); }
    void Stop() override { closed = true; }
    void SetFlag(int) override {}

    std::vector<uint8_t> input;
    bool closed = false;
};

// Every certificate is taken, so the handshake goes on past it.
class AcceptAll : public CertificateQuestion {
public:
    bool Ask(const CertificateQuestionInfo&) override { return true; }
};

struct Globals {
    Globals()
    {
        // QCoreApplication keeps references to argc and argv for its whole life, so all three are
        // static.
        static int argc = 1;
        static char name[] = "fuzz_sslhandshake";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        ::setenv("HOME", fuzz::ScratchFolder().c_str(), 1);
        InitSSLGlobals();
        prefs = new Prefs((fuzz::ScratchFolder() + "/.tirel/tirel.ini").c_str(), nullptr, nullptr);
        prefs->ReadAll();
        SecurityPreferences::Set(prefs);
        SecurityManager::LiveOrCreate();
        handler = new MessageHandler();
        MessageHandler::SetGlobal(handler);
        // The installed pointer leads to a member of this object, which therefore has to outlive
        // every connection; the static in the fuzz entry sees to that.
        CertificateQuestion::Install(&question);
    }
    QCoreApplication* app;
    Prefs* prefs;
    MessageHandler* handler;
    AcceptAll question;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes and whether the socket closes at the end.
    if (size < 1 || size > 1 << 18)
        return 0;
    // Built on the first input that passes the size check and then shared by all later ones.
    static Globals globals;
    fuzz::ChunkSizes pieces(data[0]);
    auto* connection = new SSLConnection(MessageHandler::Global(), nullptr, 443);
    auto* socket = new FakeSocket();
    connection->SetSink(socket);
    if (connection->Connected() == 1) {
        // No event loop runs here, so posted events are delivered only by these explicit calls.
        QCoreApplication::sendPostedEvents();
        size_t at = 1;
        // Once the connection falls back to Idle, the rest of the input is left unfed.
        while (at < size && connection->GetState() != SSLConnection::Idle) {
            const size_t chunk = std::min(pieces.Next(), size - at);
            socket->input.insert(socket->input.end(), data + at, data + at + chunk);
            at += chunk;
            connection->ProcessReceivedData();
            QCoreApplication::sendPostedEvents();
        }
        // The top bit of the first byte asks for a close: 0x85 closes, 0x05 does not. The flag is
        // set before the callback so that a call to Closed() from inside it already sees the new
        // state.
        if (data[0] & 0x80) {
            socket->closed = true;
            connection->HandleCallback(MSG_COMM_CLOSED, socket->GetId(), 0);
            QCoreApplication::sendPostedEvents();
        }
    }
    // Stop ends every state.
    connection->Stop();
    QCoreApplication::sendPostedEvents();
    // Checked after the posted events have run, so a stop that finishes through an event still
    // counts. Any other state traps, which the fuzzer records as a crash.
    if (connection->GetState() != SSLConnection::Idle)
        __builtin_trap();
    // Events that the deletion leaves behind are delivered right after it, not in the middle of
    // the next input.
    delete connection;
    QCoreApplication::sendPostedEvents();
    return 0;
}
