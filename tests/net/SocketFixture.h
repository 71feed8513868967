// tests/net/SocketFixture.h
// Test fixture of the socket tests: the URL fixture plus a global handler whose tick runs the socket layer.
#pragma once

#include "comm/sockets/CommEvent.h"
#include "comm/sockets/CommNetworkHooks.h"
#include "comm/sockets/SocketComm.h"
#include "core/messages/MessageHandler.h"
#include "tests/net/NetFixture.h"
#include "tests/net/PeerProcess.h"
#include "tests/support/EventLoop.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace tirel::test {

// The global handler runs ProcessCommDeletes, DispatchCommEvents and StartWaitingConnections
// every 100 ms, as in the program. Layers given to Keep are released at the end.
class SocketFixture : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        if (HasFatalFailure())
            return;
        handler = std::make_unique<MessageHandler>();
        MessageHandler::SetGlobal(handler.get());
        NetworkHooks::Install(&hooks);
        handler->startTimer(100);
    }

    void TearDown() override
    {
        for (CommLayer* layer : kept) {
            layer->Stop();
            layer->EndComm();
        }
        kept.clear();
        ProcessCommDeletes();
        EXPECT_EQ(SocketComm::OpenCount(), 0);
        EXPECT_EQ(CountCommEvents(0xFF), 0);
        NetFixture::TearDown();
        NetworkHooks::Install(nullptr);
        MessageHandler::SetGlobal(nullptr);
        handler.reset();
    }

    template <typename Layer>
    Layer* Keep(Layer* layer)
    {
        kept.push_back(layer);
        return layer;
    }

    ServerEntry* Server(const char* name) { return registry->FindServer(name, true); }

    // Starts a python3 fixture whose one argument is a script file of these lines.
    bool StartScriptedPeer(PeerProcess& peer, const char* fixture, const std::vector<std::string>& script)
    {
        return peer.StartScripted(fixture, scripts.filePath(QString("script%1").arg(++scriptCount)), script);
    }

    QTemporaryDir scripts;
    int scriptCount = 0;

    std::unique_ptr<MessageHandler> handler;
    CommNetworkHooks hooks;
    std::vector<CommLayer*> kept;
};

}  // namespace tirel::test
