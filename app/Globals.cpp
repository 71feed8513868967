// app/Globals.cpp
// The program's table of singletons, and CreateGlobals and DestroyGlobals, which make and end them in order.
#include "app/Globals.h"

#include "app/BuiltinIcons.h"
#include "app/QtFontFamilySource.h"
#include "app/ProgramCertificateInstaller.h"
#include "app/ProgramKeyGenerator.h"
#include "app/ProgramMessageBoxHost.h"
#include "app/ProgramNetworkHooks.h"
#include "app/ProgramPrefsServices.h"
#include "app/ProgramScriptEnvironments.h"
#include "app/ProgramSessionWindows.h"
#include "app/ProgramHistoryEntries.h"
#include "app/ProgramViewerList.h"
#include "app/SaveStateOnExit.h"
#include "app/Trace.h"
#include "app/WidgetDialogDisplay.h"
#include "app/WidgetPasswordPrompt.h"
#include "comm/http/HttpConnection.h"
#include "comm/sockets/CommEvent.h"
#include "core/prefs/CoreSettings.h"
#include "core/dialogs/DialogDisplay.h"
#include "core/memory/MemoryManager.h"
#include "core/dialogs/MessageBoxHost.h"
#include "core/dialogs/MessageBoxService.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/NetworkHooks.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsCoreSettings.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsServices.h"
#include "core/files/SavePolicy.h"
#include "core/prefs/UiColors.h"
#include "core/viewers/ViewerList.h"
#include "core/viewers/ViewerListHost.h"
#include "doc/style/QtSystemFontList.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/charset/DocumentConverterFactory.h"
#include "doc/css/CssQuoteDecls.h"
#include "doc/html/DocumentTokenizerHooks.h"
#include "doc/document/LogicalDocument.h"
#include "doc/tree/DefaultElements.h"
#include "doc/tree/FormObjectFactory.h"
#include "layout/images/Image.h"
#include "layout/images/UrlImageCache.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/seams/CertificateQuestionBox.h"
#include "ssl/seams/SslConnectionMaker.h"
#include "ssl/seams/SslDigestServices.h"
#include "ssl/seams/SslServerSecurity.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLGlobals.h"
#include "ui/main/MainWindow.h"
#include "ui/view/TirelViewFactory.h"
#include "url/registry/UrlAnchor.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/ImageCacheHooks.h"
#include "windows/forms/WidgetFormObjectFactory.h"
#include "windows/window/WindowList.h"
#include "windows/history/GlobalHistory.h"
#include "url/pages/GlobalHistoryAccess.h"
#include "windows/seams/GlobalHistoryServices.h"

#include <clocale>

namespace {

// Digest authentication's MD5 and client nonces, from the SSL globals (made on first use).
SslDigestServices g_digestServices;
// The per-port SSL states of the server entries (sessions, client certificates, quirks).
SslServerSecurity g_serverSecurity;
// The security password is asked in a masked dialog over the main window.
WidgetPasswordPrompt g_passwordPrompt;
// https: the SSL layer for the connection queues, and the Yes/No box for certificate questions.
SslConnectionMaker g_sslMaker;
CertificateQuestionBox g_certificateQuestion;
// Form controls get real widgets on their document views.
WidgetFormObjectFactory g_formObjects;
ProgramCertificateInstaller g_certificateInstaller;
// KEYGEN fields get their keys from the security store.
ProgramKeyGenerator g_keyGenerator;
ProgramViewerList g_viewerHost(TheGlobals());

// A step of a subsystem that is not built yet: it keeps its place in the order and the trace.
[[maybe_unused]] void NamedStep(const char* name)
{
    Trace::Step(name);
}

template <typename T>
void Destroy(std::unique_ptr<T>& object, const char* name)
{
    if (!object)
        return;
    object.reset();
    Trace::Destroy(name);
}

}  // namespace

Globals& TheGlobals()
{
    static Globals globals;
    return globals;
}

void CreateGlobals()
{
    Globals& g = TheGlobals();

    // Case conversion (of the script engine's strings among others) follows the locale of
    // the environment.
    std::setlocale(LC_CTYPE, "");

    g.viewers = std::make_unique<ViewerList>();
    g.viewers->Init();
    Trace::Create("ViewerList");

    // The objects every document shares: the eight default elements (TABLE, TR, TD, P and
    // four SPANs) the layout puts anonymous levels over, the CSS value array with its two
    // "content" declarations (the quotes of Q), the default style of unset style slots, the
    // empty image and the empty logical document.
    DefaultElements::Create();
    Trace::Create("DefaultElements");
    CssQuoteDecls::Create();
    Trace::Create("CssGenArrayDecl");
    Style::CreateSharedDefault();
    Trace::Create("Style");
    Image::CreateEmpty();
    Trace::Create("ImageRep");
    LogicalDocumentRef::CreateEmpty();
    Trace::Create("LogicalDocument");

    // The registry takes its cache folder from the preferences (a private one in a run that
    // saves nothing). The cache index and the visited links are read here once the
    // registry's stores can hold them.
    // Data readers convert documents from their character set with the document library's
    // converters.
    g.converters = std::make_unique<DocumentConverterFactory>();
    CharsetConverterFactory::Install(g.converters.get());
    // Content sniffing cuts HTML with the document tokenizer.
    g.tokenizerHooks = std::make_unique<DocumentTokenizerHooks>();
    HtmlTokenizerHooks::Install(g.tokenizerHooks.get());
    DigestServices::Install(&g_digestServices);
    ServerSecurity::Install(&g_serverSecurity);
    PasswordPrompt::Install(&g_passwordPrompt);
    SslConnectionFactory::Install(&g_sslMaker);
    CertificateQuestion::Install(&g_certificateQuestion);
    FormObjectFactory::Install(&g_formObjects);
    CertificateInstaller::Install(&g_certificateInstaller);
    KeyGenerator::Install(&g_keyGenerator);
    // The security store and the random pool's seed file live in the user directory.
    SecurityPreferences::Set(g.prefs.get());
    g.registry = std::make_unique<UrlRegistry>(g.prefs.get(), g.viewers.get());
    Trace::Create("UrlRegistry");
    // The file types page puts its copy of the viewer list in the program-wide one's place.
    ViewerListHost::Install(&g_viewerHost);
    g.registry->ReadCacheIndex();
    g.registry->ReadVisitedLinks();

    // The one table of decoded images that every document shares; it answers the windows'
    // resets and the memory manager's purges.
    g.imageCache = std::make_unique<UrlImageCache>();
    g.imageCacheHooks = std::make_unique<ImageCacheHooks>(*g.imageCache);
    g.imageCacheHooks->InstallAll(true);
    Trace::Create("UrlImageCache");
    // The window list answers for new windows, link targets and the windows file; document
    // windows register with it once the main window makes them.
    g.scriptEnvironments = std::make_unique<ProgramScriptEnvironments>();
    ScriptEnvironmentFactory::Install(g.scriptEnvironments.get());
    g.windows = std::make_unique<WindowList>();
    WindowListServices::Install(g.windows.get());
    WindowListHooks::Install(g.windows.get());
    g.sessionWindows = std::make_unique<ProgramSessionWindows>(*g.windows);
    g.windowList = g.sessionWindows.get();
    Trace::Create("WindowList");
    // The tokenizer's pushed-back token is kept by each document: frames parse interleaved.
    Trace::Step("PendingToken", "per document");
    // The history of earlier runs is read back, so that the exit writes it with this run's.
    g.globalHistory = std::make_unique<GlobalHistory>(g.prefs ? g.prefs->GetMaxGlobalHistoryLines() : 0);
    g.historyEntries = std::make_unique<ProgramHistoryEntries>(*g.globalHistory);
    if (g.prefs)
        g.historyEntries->ReadFile(g.prefs->GetGlobalHistoryFile());
    GlobalHistoryServices::Install(g.globalHistory.get());
    GlobalHistoryAccess::Install(g.globalHistory.get());
    g.history = g.historyEntries.get();
    Trace::Create("GlobalHistory");

    g.globalHandler = std::make_unique<MessageHandler>();
    MessageHandler::SetGlobal(g.globalHandler.get());
    g.networkHooks = std::make_unique<ProgramNetworkHooks>();
    NetworkHooks::Install(g.networkHooks.get());
    Trace::Create("MessageHandler");

    // The presentation styles of the style manager, then the user's and the built-in style
    // sheets (read by the preferences, parsed by the document library).
    if (g.styles && g.prefs) {
        g.globalStyle = CreateStartupStyles(*g.styles, *g.prefs);
        Trace::Create("PresentationStyles");
    }
    g.prefs->LoadLocalStyleSheet();
    g.prefs->LoadBuiltinStyleSheets();
}

void SaveStateAtQuit()
{
    Globals& g = TheGlobals();
    if (g.stateSaved)
        return;
    g.stateSaved = true;
    if (g.windowList && g.prefs && !SaveStateOnExit::Run(*g.prefs, g.windowList, g.history))
        g.saveFailed = true;
}

void DestroyGlobals()
{
    Globals& g = TheGlobals();

    // Every load is stopped here once loads exist; from now on the program is shutting down.

    SaveStateAtQuit();
    g.windowList = nullptr;
    g.sessionWindows.reset();
    if (g.windows) {
        WindowListHooks::Install(nullptr);
        WindowListServices::Install(nullptr);
        Destroy(g.windows, "WindowList");
        ScriptEnvironmentFactory::Install(nullptr);
        g.scriptEnvironments.reset();
    }

    g.history = nullptr;
    if (g.globalHistory) {
        GlobalHistoryAccess::Install(nullptr);
        GlobalHistoryServices::Install(nullptr);
        g.historyEntries.reset();
        Destroy(g.globalHistory, "GlobalHistory");
    }
    Destroy(g.messageBoxes, "MessageBoxService");
    MessageBoxHost::Install(nullptr);
    g.messageBoxHost.reset();
    FontFamilySource::Install(nullptr);
    g.fontFamilies.reset();
    DialogDisplay::Install(nullptr);
    g.dialogs.reset();
    Trace::Step("PendingToken", "per document");

    if (g.memory)
        g.memory->ClearImageList();
    if (g.imageCacheHooks) {
        g.imageCacheHooks->InstallAll(false);
        g.imageCacheHooks.reset();
    }
    Destroy(g.imageCache, "UrlImageCache");
    // The icons hold their records until just before the registry goes.
    Destroy(g.icons, "BuiltinIcons");
    // The registry's destructor writes the cookie file, the cache index and the visited
    // links once it keeps them.
    PrefsServices::Install(nullptr);
    Destroy(g.registry, "UrlRegistry");
    CharsetConverterFactory::Install(nullptr);
    g.converters.reset();
    HtmlTokenizerHooks::Install(nullptr);
    g.tokenizerHooks.reset();
    // No style slot holds the default style, so it may go before the style manager.
    Style::FreeSharedDefault();
    Trace::Destroy("Style");

    // The security store: the random pool's seed file, the security manager, the SSL tables.
    RandomPool::CloseRandomPool();
    Trace::Destroy("RandomPool");
    DestroySecurityManager();
    Trace::Destroy("SecurityManager");
    SecurityPreferences::Set(nullptr);
    DigestServices::Install(nullptr);
    ServerSecurity::Install(nullptr);
    PasswordPrompt::Install(nullptr);
    SslConnectionFactory::Install(nullptr);
    CertificateQuestion::Install(nullptr);
    CertificateInstaller::Install(nullptr);
    KeyGenerator::Install(nullptr);
    ViewerListHost::Install(nullptr);
    DestroySSLGlobals();
    Trace::Destroy("SSLGlobals");

    NetworkHooks::Install(nullptr);
    MessageHandler::SetGlobal(nullptr);
    Destroy(g.globalHandler, "MessageHandler");
    g.networkHooks.reset();
    CssQuoteDecls::Destroy();
    Trace::Destroy("CssGenArrayDecl");
    DefaultElements::Destroy();
    Trace::Destroy("DefaultElements");
    Destroy(g.globalStyle, "GlobalStyle");

    if (g.styles)
        g.styles->SetPrefs(nullptr);
    Destroy(g.styles, "StyleManager");
    SystemFontList::Install(nullptr);
    g.systemFonts.reset();
    Destroy(g.colours, "UiColors");
    if (g.prefs) {
        // Committed here, not only by the destructor, so that a failed write is known; its
        // changes are then given up, and the old file stays.
        if (!g.prefs->Commit()) {
            g.saveFailed = true;
            g.prefs->Store().DropChanges();
        }
        g.prefs->SetUiColors(nullptr);
    }
    CoreSettings::Install(nullptr);
    g.coreSettings.reset();
    g.prefsServices.reset();
    Destroy(g.prefs, "Prefs");
    Destroy(g.memory, "MemoryManager");
    // Both stay when something still holds them (they are then freed with the process).
    LogicalDocumentRef::FreeEmpty();
    Trace::Destroy("LogicalDocument");
    Image::FreeEmpty();
    Trace::Destroy("ImageRep");
    Destroy(g.viewers, "ViewerList");

    // The socket layer's shutdown (its layers went with the registry), then the HTTP
    // receive buffer.
    SocketCommShutdown();
    Trace::Destroy("SocketComm");
    FreeHttpReceiveBuffer();
    Trace::Destroy("HttpReceiveBuffer");

    // The shared empty record and anchor, in case anything made them after the registry went.
    UrlRecord::FreeEmpty();
    UrlAnchor::FreeEmpty();
    Trace::Destroy("UrlRecord");
    Trace::Destroy("UrlAnchor");
}
