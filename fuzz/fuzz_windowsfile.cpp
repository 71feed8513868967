// fuzz/fuzz_windowsfile.cpp
// Feeds any bytes to the window list as its saved-windows file, then writes the windows back.
#include "core/memory/MemoryManager.h"
#include "core/prefs/Prefs.h"
#include "core/viewers/ViewerList.h"
#include "fuzz/FuzzInput.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "url/registry/UrlRegistry.h"
#include "windows/seams/DocumentWindowFactory.h"
#include "windows/seams/WindowListServices.h"
#include "windows/window/Window.h"
#include "windows/window/WindowList.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// New windows come from the list itself, without document windows, as in the tool.
class HeadlessWindows : public DocumentWindowFactory {
public:
    explicit HeadlessWindows(WindowList& list) : m_list(list) {}
    Window* NewDocumentWindow() override { return m_list.AddWindow(nullptr); }

private:
    WindowList& m_list;
};

// What the windows need around them, made once: the application (the windows' devices make
// widgets that never show), preferences in the scratch folder, the viewers and the registry.
struct Surroundings {
    Surroundings()
    {
        static int argc = 1;
        static char name[] = "fuzz_windowsfile";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        folder = fuzz::ScratchFolder();
        ::setenv("HOME", folder.c_str(), 1);
        const std::string user = folder + "/tirel.ini";
        const std::string none = folder + "/none";
        prefs = std::make_unique<Prefs>(user.c_str(), none.c_str(), none.c_str());
        prefs->ReadAll();
        memory.SetLayoutRecordFactory(LayoutRecordMaker::Shared());
        viewers.AddDefaultViewers();
        registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    }

    std::unique_ptr<QApplication> application;
    std::string folder;
    std::unique_ptr<Prefs> prefs;
    MemoryManager memory {0, 0};
    ViewerList viewers;
    std::unique_ptr<UrlRegistry> registry;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Kept for the whole run: the registry and the application are made once.
    static Surroundings* const around = new Surroundings;
    const std::string path = around->folder + "/tirel.win";
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    {
        WindowList list;
        HeadlessWindows factory(list);
        WindowListServices::Install(&list);
        WindowListHooks::Install(&list);
        DocumentWindowFactory::Install(&factory);
        // Restoring (every other input) also reads the start-up type's history rules.
        list.ReadSession(path.c_str(), size % 2 == 1);
        // Written back beside; a write syncs to disk, which is slow: every eighth input only.
        if (size % 8 == 0)
            list.SaveSession((around->folder + "/written.win").c_str());
        while (Window* window = list.FirstWindow())
            list.DeleteWindow(window);
        DocumentWindowFactory::Install(nullptr);
        WindowListHooks::Install(nullptr);
        WindowListServices::Install(nullptr);
    }
    return 0;
}
