// tests/windows/WindowListFixture.h
// Test fixture of the window list tests: real preferences and registry, a list, and headless new windows.
#pragma once

#include "tests/net/NetFixture.h"
#include "url/registry/UrlRecord.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocumentManager.h"
#include "windows/seams/DocumentWindowFactory.h"
#include "windows/window/Window.h"
#include "windows/window/WindowList.h"

#include <memory>

namespace tirel::test {

// New windows come from the list itself without a document window; canMake false stands
// for a main window that cannot make one.
class HeadlessWindows : public DocumentWindowFactory {
public:
    explicit HeadlessWindows(WindowList& list) : m_list(list) {}
    Window* NewDocumentWindow() override
    {
        ++asked;
        return canMake ? m_list.AddWindow(nullptr) : nullptr;
    }
    bool canMake = true;
    int asked = 0;

private:
    WindowList& m_list;
};

class WindowListFixture : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        if (HasFatalFailure())
            return;
        list = std::make_unique<WindowList>();
        factory = std::make_unique<HeadlessWindows>(*list);
        WindowListServices::Install(list.get());
        WindowListHooks::Install(list.get());
        DocumentWindowFactory::Install(factory.get());
    }
    void TearDown() override
    {
        DocumentWindowFactory::Install(nullptr);
        WindowListHooks::Install(nullptr);
        WindowListServices::Install(nullptr);
        list.reset();
        factory.reset();
        NetFixture::TearDown();
    }

    // Gives the window a history entry for the address (a frames document unless plain),
    // numbered as a load would number it, and makes it current.
    Document* AddEntry(Window* window, const char* address, const char* title, bool frames = true)
    {
        const Url url = registry->GetUrl(address);
        const int number = window->NewHistoryNumber();
        window->ClearHistoryNumberAllocated();
        return window->GetDocManager0()->AddHistoryEntry(url, frames, number, title);
    }

    std::unique_ptr<WindowList> list;
    std::unique_ptr<HeadlessWindows> factory;
};

}  // namespace tirel::test
