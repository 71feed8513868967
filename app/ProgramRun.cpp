// app/ProgramRun.cpp
// The program's start (everything before the event loop) and its end (saving and ending in order), shared by main and the tools.
#include "app/ProgramRun.h"

#include "app/BuiltinIcons.h"
#include "app/QtFontFamilySource.h"
#include "app/CommandLine.h"
#include "app/ConfigFolder.h"
#include "app/Globals.h"
#include "app/ProgramMessageBoxHost.h"
#include "app/ProgramPrefsServices.h"
#include "app/ProgramSignals.h"
#include "app/SeamReport.h"
#include "app/Trace.h"
#include "app/Translation.h"
#include "app/WidgetDialogDisplay.h"
#include "core/prefs/CoreSettings.h"
#include "core/messages/DelayedMessage.h"
#include "core/messages/DelayedMessageHandler.h"
#include "core/dialogs/DialogDisplay.h"
#include "core/memory/MemoryManager.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "layout/devices/DeviceViewFactory.h"
#include "layout/devices/FontAttributesMaker.h"
#include "doc/style/FontAttributesFactory.h"
#include "hotlist/window/HotListViewMaker.h"
#include "core/dialogs/MessageBoxHost.h"
#include "core/dialogs/MessageBoxService.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsCoreSettings.h"
#include "core/prefs/PrefsServices.h"
#include "doc/style/QtSystemFontList.h"
#include "doc/style/StyleManager.h"
#include "core/files/ReplacingFile.h"
#include "core/files/SavePolicy.h"
#include "core/prefs/UiColors.h"
#include "ui/dialogs/prompts/WidgetAuthenticationPrompt.h"
#include "ui/main/MainWindow.h"
#include "layout/images/decoders/ImageFormats.h"
#include "ui/view/TirelViewFactory.h"
#include "url/registry/UrlRegistry.h"
#include "windows/seams/DocumentWindowFactory.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kDefaultHomePage = "tirel:about";
constexpr int kTickMilliseconds = 100;

// A limit in KB from the preferences, in bytes; a negative value gives no memory at all.
uint64_t KilobytesToBytes(int kilobytes)
{
    return static_cast<uint64_t>(std::max(kilobytes, 0)) * 1000u;
}

std::string Join(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

// The files of the configuration folder that the program replaces by renaming a temporary
// file over them; their cache folder's index too.
std::vector<std::string> ReplacedFiles(const std::string& folder, const Prefs& prefs)
{
    std::vector<std::string> files;
    for (const char* name : {"tirel.ini", "tirel.ini.bad", "vlink4.dat", "vlink4.dat.bad", "cookies4.dat",
                             "cookies4.dat.bad", "tirel.win", "historyrc"})
        files.push_back(folder + "/" + name);
    files.push_back(ReplacingFile::ResolveTarget(folder + "/tirel.ini"));
    if (const char* cache = prefs.GetCacheDirectory()) {
        const std::string directory = std::string(cache) + (*cache && cache[std::strlen(cache) - 1] == '/' ? "" : "/");
        files.push_back(directory + "dcache4.url");
        files.push_back(directory + "dcache4.url.bad");
    }
    return files;
}

// Each "Section|Key=Value" of the setup, in memory; false with the reason at a malformed one.
bool ApplyChanges(Prefs& prefs, const std::vector<std::string>& changes, std::string* error)
{
    for (const std::string& change : changes) {
        const size_t bar = change.find('|');
        const size_t equals = change.find('=', bar == std::string::npos ? 0 : bar);
        if (bar == std::string::npos || bar == 0 || equals == std::string::npos || equals == bar + 1) {
            if (error)
                *error = "a change wants 'Section|Key=Value', not '" + change + "'";
            return false;
        }
        prefs.Store().WriteString(change.substr(0, bar).c_str(), change.substr(bar + 1, equals - bar - 1).c_str(),
                                  change.substr(equals + 1).c_str());
    }
    if (!changes.empty())
        prefs.ReadAll();
    return true;
}

}  // namespace

ProgramRun::ProgramRun() = default;

ProgramRun::~ProgramRun() = default;

bool ProgramRun::Start(QApplication& application, int argc, char** argv, const ProgramSetup& setup, std::string* error)
{
    // 1. Built-in defaults.
    StartOptions options;
    Globals& g = TheGlobals();

    // The configuration folder decides whether this run may save anything.
    const std::string home = QFile::encodeName(QDir::homePath()).toStdString();
    // The folder and its lock stay for the whole run.
    m_folder = std::make_unique<ConfigFolder>();
    ConfigFolder& folder = *m_folder;
    SavePolicy::SetSavingAllowed(folder.Prepare(home));
    const std::string configFolder = folder.Path();
    const std::string userFile = configFolder + "/tirel.ini";
    const std::string historyFile = configFolder + "/historyrc";

    // 3. The core managers.
    // The font list starts from the window system's families; the preferences point the
    // generic families once they are read.
    g.systemFonts = std::make_unique<QtSystemFontList>();
    SystemFontList::Install(g.systemFonts.get());
    // Styles own the layout's font attributes from the first one on.
    FontAttributesFactory::Install(FontAttributesMaker::Shared());
    g.styles = std::make_unique<StyleManager>();
    Trace::Create("StyleManager");
    g.prefs = std::make_unique<Prefs>(userFile.c_str(), setup.globalFile.c_str(), setup.fixedFile.c_str());
    Trace::Create("Prefs");
    g.memory = std::make_unique<MemoryManager>(0, 0);
    // The layout's records are recycled by the manager from its first use on.
    g.memory->SetLayoutRecordFactory(LayoutRecordMaker::Shared());
    Trace::Create("MemoryManager");
    g.colours = std::make_unique<UiColors>(g.prefs->GetBackgroundColor());
    g.prefs->SetUiColors(g.colours.get());
    Trace::Create("UiColors");
    g.dialogs = std::make_unique<WidgetDialogDisplay>();
    DialogDisplay::Install(g.dialogs.get());
    g.messageBoxHost = std::make_unique<ProgramMessageBoxHost>();
    MessageBoxHost::Install(g.messageBoxHost.get());
    g.fontFamilies = std::make_unique<QtFontFamilySource>();
    FontFamilySource::Install(g.fontFamilies.get());
    g.messageBoxes = std::make_unique<MessageBoxService>();
    Trace::Create("MessageBoxService");
    g.prefsServices = std::make_unique<ProgramPrefsServices>();
    PrefsServices::Install(g.prefsServices.get());

    // 4. Every preference, read once; frames are always on in a running browser.
    g.prefs->ReadAll();
    if (!ApplyChanges(*g.prefs, setup.changes, error))
        return false;
    g.prefs->ForceFramesOn();
    g.coreSettings = std::make_unique<PrefsCoreSettings>(*g.prefs);
    CoreSettings::Install(g.coreSettings.get());

    // 5. The memory limits, in KB in the preferences; they change only at the next start.
    g.memory->SetImageMemoryLimit(KilobytesToBytes(g.prefs->GetFigure()));
    g.memory->SetDocumentMemoryLimit(KilobytesToBytes(g.prefs->GetDocument()));
    Trace::Line(Join({"memory", std::to_string(g.memory->imageLimit()), std::to_string(g.memory->documentLimit())}));

    // 6. The configuration folder and the history file.
    g.prefs->SetUserDirectory(configFolder.c_str());
    g.prefs->SetGlobalHistoryFile(historyFile.c_str());
    folder.RemoveStaleTemporaries(ReplacedFiles(configFolder, *g.prefs));

    // 7. The start page.
    const char* homePage = g.prefs->GetHomeURL();
    options.startPage = homePage && *homePage ? homePage : kDefaultHomePage;

    // 8. The command line.
    CommandLine::Apply(argc, argv, options);
    Trace::Line("page " + options.startPage);
    Trace::Line(Join({"geometry", std::to_string(options.x), std::to_string(options.y), std::to_string(options.width),
                      std::to_string(options.height)}));
    Trace::Line(std::string("bare ") + (options.bare ? "1" : "0"));

    // 9. The translation that LANG names.
    const std::string translation = Translation::Find(configFolder, std::getenv("LANG"));
    const bool translated = !translation.empty() && Translation::Install(translation);
    Trace::Line("translation " + (translated ? translation : std::string("none")));
    if (translated)
        g.prefs->LanguageChanged();
    Trace::Line(std::string("language ") + Prefs::GetLanguageCode());

    // 10. The other singletons.
    CreateGlobals();

    // 11. The icons of the listing pages.
    g.icons = std::make_unique<BuiltinIcons>();
    g.icons->Add(*g.registry);
    Trace::Create("BuiltinIcons");

    // 12. Nothing handles this number on the global handler; it keeps its place in the order.
    PostDelayedMessage(g.globalHandler.get(), MSG_STARTUP_PAGE, 0, 2, 500);
    Trace::Create("DelayedMessageHandler");

    // 13. The tick of the socket layer's housekeeping.
    g.globalHandler->startTimer(kTickMilliseconds);
    Trace::Line("tick " + std::to_string(kTickMilliseconds));

    // 14. The main window; the application quits when its last window closes.
    // Every core window's device paints into a view of its document window.
    g.viewFactory = std::make_unique<TirelViewFactory>();
    DeviceViewFactory::Install(g.viewFactory.get());
    // The main window makes its hot list through this; the hot list reads its file from the
    // preferences and imports from the home folder.
    m_hotListViews = std::make_unique<HotListViewMaker>(g.prefs.get(), QDir::homePath());
    HotListViewFactory::Install(m_hotListViews.get());
    g.mainWindow = std::make_unique<MainWindow>(options.bare);
    // The window list's new windows are document windows of the main window.
    DocumentWindowFactory::Install(g.mainWindow.get());
    // Servers and proxies that ask for a password ask the user through this prompt.
    m_passwordPrompt = std::make_unique<WidgetAuthenticationPrompt>();
    AuthenticationPrompt::Install(m_passwordPrompt.get());
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, &QCoreApplication::quit);
    Trace::Create("MainWindow");

    // 15. The JPEG and PNG decoders register here; they stay until the program ends.
    m_imageFormats = std::make_unique<ImageFormats>();
    Trace::Create("JpegFormatType");
    Trace::Create("PngFormatType");

    // 16.-18. Place, first page, show.
    if (options.x != -1 || options.y != -1) {
        g.mainWindow->move(options.x, options.y);
        Trace::Line(Join({"window move", std::to_string(options.x), std::to_string(options.y)}));
    }
    g.mainWindow->resize(options.width, options.height);
    Trace::Line(Join({"window size", std::to_string(options.width), std::to_string(options.height)}));
    if (!options.startPage.empty()) {
        g.mainWindow->openUrl(QString::fromLocal8Bit(options.startPage.c_str()));
        Trace::Line("window open " + options.startPage);
    }
    g.mainWindow->show();
    Trace::Line("window show");

    // 19. Ended children are reaped.
    if (!ProgramSignals::InstallChildHandler()) {
        std::printf("Error enable child signal\n");
        std::fflush(stdout);
    }

    // 20. A bare start hides the window again.
    if (options.bare) {
        g.mainWindow->hide();
        Trace::Line("window hide");
    }

    m_started = true;
    return true;
}

int ProgramRun::Finish(int status)
{
    if (!m_started)
        return status;
    m_started = false;
    Globals& g = TheGlobals();
    // 22. Saving and ending, in order: the open windows are saved while they exist, then
    // the main window and its windows go (their loads stop while the registry exists),
    // then the globals.
    const int failuresBefore = ReplacingFile::FailureCount();
    SaveStateAtQuit();
    AuthenticationPrompt::Install(nullptr);
    m_passwordPrompt.reset();
    DocumentWindowFactory::Install(nullptr);
    g.mainWindow.reset();
    HotListViewFactory::Install(nullptr);
    m_hotListViews.reset();
    DeviceViewFactory::Install(nullptr);
    g.viewFactory.reset();
    Trace::Destroy("MainWindow");
    DestroyGlobals();
    if (g.saveFailed || ReplacingFile::FailureCount() != failuresBefore)
        status = 1;
    m_imageFormats.reset();
    Trace::Destroy("JpegFormatType");
    Trace::Destroy("PngFormatType");
    if (DelayedMessageHandler::Existing()) {
        DelayedMessageHandler::Destroy();
        Trace::Destroy("DelayedMessageHandler");
    }
    return status;
}
