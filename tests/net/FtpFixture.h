// tests/net/FtpFixture.h
// Test fixture of the FTP tests: the socket fixture plus scripted or real FTP peers and loads through the record.
#pragma once

#include "comm/http/ConnectionQueue.h"
#include "core/messages/MessageNumbers.h"
#include "tests/core/MessageFakes.h"
#include "tests/net/ScriptedPrompt.h"
#include "tests/net/SocketFixture.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/stores/CacheStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace tirel::test {

// A receiver that writes down the end of the load: "loaded", "failed <id>" or "stopped".
struct FtpReceiver {
    fakes::FakeWindow window;
    std::vector<uint16_t> Messages() const
    {
        std::vector<uint16_t> out;
        for (const fakes::Message& m : window.offered)
            out.push_back(m.msg);
        return out;
    }
    int FailedId() const
    {
        for (const fakes::Message& m : window.offered)
            if (m.msg == MSG_URL_LOADING_FAILED)
                return static_cast<int>(m.par2);
        return 0;
    }
};

class FtpFixture : public SocketFixture {
protected:
    void TearDown() override
    {
        urls.clear();
        DeleteConnectionQueues();
        RunEventLoopFor(20);
        SocketFixture::TearDown();
    }

    // Starts ftp_peer.py with the script lines.
    bool StartPeer(PeerProcess& peer, const std::vector<std::string>& script)
    {
        return StartScriptedPeer(peer, "ftp_peer.py", script);
    }

    // Loads the address and waits for the end of the load.
    UrlRecord* Load(const std::string& address, FtpReceiver& r, int timeoutMs = 15000)
    {
        urls.push_back(registry->GetUrl(address.c_str()));
        UrlRecord* record = urls.back().GetRep();
        EXPECT_EQ(record->Load(&r.window.handler, Url(), false), 1) << address;
        EXPECT_TRUE(RunEventLoopUntil([&] { return record->GetLoadStatus(false) != URL_LOADING; }, timeoutMs))
            << address;
        RunEventLoopFor(50);
        return record;
    }

    // The bytes the load stored.
    std::string Stored(UrlRecord* record)
    {
        UrlLoadState* state = record->GetLoadState();
        CacheStore* store = state ? state->GetCurrentStore() : nullptr;
        if (!store)
            return {};
        const QString path = scripts.filePath(QString("stored%1").arg(++scriptCount));
        if (!store->SaveToFile(path.toLocal8Bit().constData()))
            return "<not saved>";
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<not read>";
        return file.readAll().toStdString();
    }

    // The peer's "CMD k text" lines, as "text", connection by connection in the order the
    // connections were accepted. Each connection is served by its own thread, so the lines of
    // two connections (a QUIT on the first and the greeting answer on the next) can reach the
    // log in either order.
    static std::vector<std::string> Commands(PeerProcess& peer)
    {
        std::vector<std::pair<int, std::string>> lines;
        for (const QString& line : peer.Lines())
            if (line.startsWith("CMD "))
                lines.emplace_back(line.section(' ', 1, 1).toInt(), line.section(' ', 2).toStdString());
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> out;
        for (auto& line : lines)
            out.push_back(std::move(line.second));
        return out;
    }

    std::vector<Url> urls;
};

}  // namespace tirel::test
