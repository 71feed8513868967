// tests/ui/UiFixture.h
// Test fixture of the user-interface tests: real preferences and registry, the view factory and one main window.
#pragma once

#include "tests/net/SocketFixture.h"
#include "tests/support/EventLoop.h"
#include "ui/document/DocumentWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/view/TirelViewFactory.h"
#include "layout/devices/DeviceViewFactory.h"
#include "windows/window/Window.h"

#include "core/memory/MemoryManager.h"
#include "layout/properties/LayoutRecordMaker.h"

#include <memory>

namespace tirel::test {

class UiFixture : public SocketFixture {
protected:
    void SetUp() override
    {
        SocketFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Documents lay out into pools of the memory manager, as in the program.
        memory.SetLayoutRecordFactory(LayoutRecordMaker::Shared());
        DeviceViewFactory::Install(&factory);
    }
    void TearDown() override
    {
        main.reset();
        DeviceViewFactory::Install(nullptr);
        memory.SetLayoutRecordFactory(nullptr);
        SocketFixture::TearDown();
    }

    MainWindow& MakeMain(bool bare = false)
    {
        main = std::make_unique<MainWindow>(bare);
        main->resize(800, 600);
        main->show();
        return *main;
    }

    // Waits until the window's load ended and it shows a document.
    static bool WaitShown(DocumentWindow* window)
    {
        return RunEventLoopUntil([window] { return !window->isLoading() && window->coreWindow()->GetCurrentDoc(); },
                                 10000);
    }

    MemoryManager memory {0, 0};
    TirelViewFactory factory;
    std::unique_ptr<MainWindow> main;
};

}  // namespace tirel::test
