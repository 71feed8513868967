// windows/seams/WindowListServices.h
// What a core window and its documents ask of the list of open windows, until the list exists.
#pragma once

class Document;
class Url;
class Window;

// The window list installs itself here once it exists; tests and tools install fakes.
// Without one: no new window opens (null), the status text is dropped, no other window
// repaints its links, ids find no window, and a link followed from a document opens in
// that document's own window or frame.
class WindowListServices {
public:
    virtual ~WindowListServices();
    // A new window, or null when none is made.
    virtual Window* OpenNewWindow() = 0;
    // The status text of the whole program (the link under the pointer).
    virtual void SetStatusText(const char* text) = 0;
    // Links to the address became visited (or moved): every window's document repaints them.
    virtual void RepaintVisitedLinks(const Url& url) = 0;
    // The open window with that id, or null.
    virtual Window* FindWindow(int id) = 0;
    // Follows a link of a document into its target (a frame, a named window or a new one):
    // at once, or with post set through a message to the target window (or the program's
    // handler for a new window).
    virtual void OpenURLInTarget(Window* window, Document* document, const Url& url, int frameId, const char* target,
                                 bool newWindow, bool keepOrder, bool post) = 0;
    // What page scripts ask: a new window of a size (0 leaves a side as new windows have it),
    // null when none is made or the list is full; the window whose name is the name, or
    // whose shown page has a frame of that name (frameId, -1 the window itself), or null;
    // and making a window the active one. The defaults: a new window as OpenNewWindow makes
    // it, no window found, nothing done.
    virtual Window* OpenSizedWindow(int width, int height);
    virtual Window* FindNamedWindow(const char* name, int* frameId);
    virtual void ActivateWindow(Window* window);

    static void Install(WindowListServices* services);
    // The installed list, or the no-op default (never null).
    static WindowListServices* Installed();
};
