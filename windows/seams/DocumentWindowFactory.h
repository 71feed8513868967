// windows/seams/DocumentWindowFactory.h
// What the window list asks of the main window: a new document window with its core window.
#pragma once

class Window;

// The main window makes a document window, which registers its core window with the window
// list (WindowList::AddWindow); the factory returns that core window. Tools install one that
// makes headless windows. Without one no new window is made (null).
class DocumentWindowFactory {
public:
    virtual ~DocumentWindowFactory();
    // The core window of a new document window, or null when none was made.
    virtual Window* NewDocumentWindow() = 0;
    // The same with the size of its view asked for (0 for a side: the usual size); the
    // default ignores the size.
    virtual Window* NewSizedDocumentWindow(int width, int height);

    // Installed by the program once its main window exists (tools and tests install their
    // own); null uninstalls.
    static void Install(DocumentWindowFactory* factory);
    // The installed factory, or null when none is.
    static DocumentWindowFactory* Installed();
};
