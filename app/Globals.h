// app/Globals.h
// The program's table of singletons, and CreateGlobals and DestroyGlobals, which make and end them in order.
#pragma once

#include <memory>

class BuiltinIcons;
class DocumentConverterFactory;
class DocumentTokenizerHooks;
class QtFontFamilySource;
class HistoryEntries;
class ImageCacheHooks;
class MemoryManager;
class MainWindow;
class MessageBoxService;
class MessageHandler;
class Prefs;
class PrefsCoreSettings;
class ProgramMessageBoxHost;
class ProgramNetworkHooks;
class ProgramPrefsServices;
class ProgramScriptEnvironments;
class ProgramSessionWindows;
class GlobalHistory;
class ProgramHistoryEntries;
class QApplication;
class QtSystemFontList;
class SessionWindows;
class Style;
class StyleManager;
class TirelViewFactory;
class UiColors;
class UrlImageCache;
class UrlRegistry;
class ViewerList;
class WidgetDialogDisplay;
class WindowList;

// Each singleton is made once and held here until DestroyGlobals. The objects every document
// shares (default elements, quote declarations, default style, empty image and document)
// are kept by their own libraries, made and deleted by CreateGlobals and DestroyGlobals.
// Steps whose subsystem is not built yet (the global history, the security store, the image
// decoders) are still run in their place, as "step" lines of the trace that
// make nothing.
struct Globals {
    QApplication* application = nullptr;  // owned by main
    std::unique_ptr<StyleManager> styles;
    // The separate style that layout and documents read beside the manager's.
    std::unique_ptr<Style> globalStyle;
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<MemoryManager> memory;
    std::unique_ptr<UiColors> colours;
    std::unique_ptr<MessageBoxService> messageBoxes;
    std::unique_ptr<ViewerList> viewers;
    std::unique_ptr<UrlRegistry> registry;
    std::unique_ptr<UrlImageCache> imageCache;
    std::unique_ptr<ImageCacheHooks> imageCacheHooks;
    std::unique_ptr<MessageHandler> globalHandler;
    std::unique_ptr<BuiltinIcons> icons;
    std::unique_ptr<MainWindow> mainWindow;
    // The core windows; the shutdown saves them through windowList.
    std::unique_ptr<WindowList> windows;
    std::unique_ptr<ProgramSessionWindows> sessionWindows;
    // The script environments of the pages the windows show.
    std::unique_ptr<ProgramScriptEnvironments> scriptEnvironments;
    // The global history, installed for the windows and the history page; written at exit.
    std::unique_ptr<GlobalHistory> globalHistory;
    std::unique_ptr<ProgramHistoryEntries> historyEntries;
    // Absent until the windows subsystem makes them.
    SessionWindows* windowList = nullptr;
    HistoryEntries* history = nullptr;

    // The seams installed for the lower libraries.
    std::unique_ptr<PrefsCoreSettings> coreSettings;
    std::unique_ptr<ProgramPrefsServices> prefsServices;
    std::unique_ptr<WidgetDialogDisplay> dialogs;
    std::unique_ptr<ProgramMessageBoxHost> messageBoxHost;
    std::unique_ptr<QtFontFamilySource> fontFamilies;
    std::unique_ptr<ProgramNetworkHooks> networkHooks;
    std::unique_ptr<DocumentConverterFactory> converters;
    std::unique_ptr<DocumentTokenizerHooks> tokenizerHooks;
    std::unique_ptr<QtSystemFontList> systemFonts;
    std::unique_ptr<TirelViewFactory> viewFactory;

    // Set when a write of the shutdown failed.
    bool saveFailed = false;
    // Set once the open windows and the history were saved.
    bool stateSaved = false;
};

Globals& TheGlobals();

// Run once by main after the command line and the translation.
void CreateGlobals();
// Run by main when the event loop ends, while the document windows still exist: saves the
// open windows and the global history once.
void SaveStateAtQuit();
// Run once by main after the event loop and the main window: saves the state unless
// SaveStateAtQuit did, then deletes
// every singleton of the table in its fixed order (each cleared; missing ones skipped).
void DestroyGlobals();
