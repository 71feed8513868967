// tests/net/CommTestLayer.h
// A recording communication layer for the layer tests: counts its calls and its deletion.
#pragma once

#include "comm/sockets/ProtocolLayer.h"

#include <functional>
#include <string>
#include <vector>

namespace tirel::test {

// Stands on an optional sink; records the upcalls it receives and runs hooks from them.
class RecordingLayer : public ProtocolLayer {
public:
    RecordingLayer(CommLayer* upper = nullptr, CommLayer* sink = nullptr, int* deletions = nullptr)
        : ProtocolLayer(nullptr, upper, sink),
          m_deletions(deletions)
    {
    }
    ~RecordingLayer() override
    {
        if (m_deletions)
            ++*m_deletions;
        if (onDestroy)
            onDestroy();
    }

    void HandleCallback(uint16_t, quintptr, quintptr) override {}
    int ProcessReceivedData() override
    {
        calls.push_back("data");
        if (onData)
            onData();
        return 5;
    }
    int ProcessReceivedDataFromOther() override
    {
        calls.push_back("data-from-other");
        return 6;
    }
    void SetProgressInformation(int code, quintptr, quintptr) override
    {
        calls.push_back("progress " + std::to_string(code));
        if (onProgress)
            onProgress();
    }
    bool SafeToDelete() override { return !holdBack && ProtocolLayer::SafeToDelete(); }

    // Counts the SafeToDelete questions while held back.
    bool holdBack = false;
    std::vector<std::string> calls;
    std::function<void()> onData;
    std::function<void()> onProgress;
    std::function<void()> onDestroy;

private:
    int* m_deletions;
};

// Calls the base upcalls, so the upper layer's overrides are reached with this layer's depth raised.
class BottomLayer : public RecordingLayer {
public:
    using RecordingLayer::RecordingLayer;
    int ReportData() { return CommLayer::ProcessReceivedData(); }
    void ReportProgress(int code) { CommLayer::SetProgressInformation(code, 0, 0); }
};

}  // namespace tirel::test
