// tests/windows/WindowFixture.h
// Test fixture of the window tests: real preferences and registry, and one window whose document window records.
#pragma once

#include "tests/net/NetFixture.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "windows/window/Window.h"
#include "windows/window/WindowGui.h"

#include "core/memory/MemoryManager.h"
#include "layout/properties/LayoutRecordMaker.h"

#include <memory>
#include <string>
#include <vector>

namespace tirel::test {

// Writes down what the core window tells its document window, one short line a call.
class RecordingGui : public WindowGui {
public:
    void LoadingStarted() override { calls.push_back("loading"); }
    void LoadingFinished() override { calls.push_back("done"); }
    void SetProgressMessage(const QString& text) override { progress.push_back(text.toStdString()); }
    void SetHighlightedUrl(const QString& text) override { calls.push_back("status " + text.toStdString()); }
    void UpdateTitle(const QString& title) override { calls.push_back("title " + title.toStdString()); }
    void UpdateHistoryItem(int steps, const QString& title) override
    {
        calls.push_back("item " + std::to_string(steps) + " " + title.toStdString());
    }
    void SetSecurityLevel(int level, const char* text) override
    {
        calls.push_back("security " + std::to_string(level) + " " + (text ? text : "-"));
    }
    void SetTransferredData(qint64) override {}
    void SetImageCount(int total) override { calls.push_back("images " + std::to_string(total)); }
    void SetImagesPending(int pending) override { calls.push_back("pending " + std::to_string(pending)); }
    int AskUserText(const char*, char*, int) override { return 0; }
    void SelectUnknownDoc(const Url&, int) override { calls.push_back("ask"); }
    void AddTransfer(const Url&, const char*) override {}
    QWidget* Widget() override { return nullptr; }

    std::vector<std::string> calls;
    std::vector<std::string> progress;
};

class WindowFixture : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Documents lay out into pools of the memory manager, as in the program.
        memory.SetLayoutRecordFactory(LayoutRecordMaker::Shared());
        window = std::make_unique<Window>(1, &gui);
    }
    void TearDown() override
    {
        window.reset();
        memory.SetLayoutRecordFactory(nullptr);
        NetFixture::TearDown();
    }

    // A record that counts as loaded from the network, with a name.
    Url LoadedUrl(const char* name)
    {
        Url url = registry->GetUrl(name);
        url.GetRep()->EnsureLoadState();
        url.GetRep()->SetLoadStatus(2);
        return url;
    }

    MemoryManager memory {0, 0};
    RecordingGui gui;
    std::unique_ptr<Window> window;
};

}  // namespace tirel::test
