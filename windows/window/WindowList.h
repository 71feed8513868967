// windows/window/WindowList.h
// The registry of the open core windows: ids, the active window, link targets, reusable windows, the windows file.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/messages/WindowListHooks.h"
#include "windows/window/Window.h"
#include "windows/seams/WindowListServices.h"

#include <cstdint>
#include <string>

class WindowGui;

// One list per program, made at start-up and deleted at shutdown. It owns its windows. The
// program installs it as the windows library's WindowListServices and as core's
// WindowListHooks (MSG_OPEN_URL_IN_NEW_WINDOW); new document windows come from the
// installed DocumentWindowFactory, which registers them here through AddWindow.
class WindowList : public WindowListServices, public WindowListHooks {
public:
    static constexpr int kReusableSlots = 30;
    static constexpr int kMaxSavedWindows = 255;
    static constexpr size_t kStatusTextRoom = 500;
    static constexpr int kFileVersion = 1015;
    // Windows a page's script can have open at once.
    static constexpr int kMaxOpenWindows = 255;
    static constexpr int kOldestFileVersion = 1005;

    WindowList();
    // Deletes every window.
    ~WindowList() override;
    WindowList(const WindowList&) = delete;
    WindowList& operator=(const WindowList&) = delete;

    // A new window with the lowest free id from 1, appended and made the active window.
    Window* AddWindow(WindowGui* gui);
    // Deletes the window: links that opened into it open where they are followed again, and
    // the memory limits are checked once its documents are gone.
    void DeleteWindow(Window* window);
    Window* FindWindowById(int id);
    void SetActiveWindow(Window* window) { m_active = window; }
    Window* GetActiveWindow() const { return m_active; }
    Window* FirstWindow() const;
    Window* NextWindow(Window* window) const;
    int GetWindowCount() const { return m_windows.Count(); }

    // A new document window from the main window, or null.
    Window* OpenNewWindow() override;
    Window* OpenSizedWindow(int width, int height) override;
    Window* FindNamedWindow(const char* name, int* frameId) override;
    void ActivateWindow(Window* window) override;
    // Opens a typed address in a new window ("New Window") or a reusable one.
    Window* OpenUrlFromText(const char* text, bool checkExpiry);
    // Index 0 rebuilds the table of idle windows (the active one first); an index without a
    // window asks for a new one.
    Window* GetReusableWindow(int index);
    // The window (and through frameId its frame) that a target name names; see the list's
    // notes in docs/internals/windows.md.
    Window* FindTargetWindow(Window* current, const char* name, int* frameId, bool create);
    void OpenURLInTarget(Window* window, Document* document, const Url& url, int frameId, const char* target,
                         bool newWindow, bool keepOrder, bool post) override;

    void SetStatusText(const char* text) override { SetStatusText(text, false); }
    void SetStatusText(const char* text, bool flag);
    void ClearStatusText();
    const char* GetStatusText() const { return m_statusText.c_str(); }
    void RepaintVisitedLinks(const Url& url) override;
    Window* FindWindow(int id) override { return FindWindowById(id); }

    void ApplyPreferences(bool showScrollbars, bool showWindowToolbars, int zoom);
    void SetImageMode(int mode);

    // Writes the windows file to the path, or to the "Windows Storage File" preference; 1
    // when it was written (through a private temporary file renamed over the old one), 0
    // when there is no path or a write failed (the old file is kept).
    int SaveSession(const char* path);
    // Why the last SaveSession gave 0 (empty after a written file).
    const std::string& GetSaveError() const { return m_saveError; }
    // Makes a window for each record of a windows file (at most 255) and reads it; a file of
    // another version is left alone. Stops at the first record the file cuts, keeping what
    // was read.
    void ReadSession(const char* path, bool restore);

private:
    Window* m_active = nullptr;
    LinkedList m_windows;
    std::string m_statusText;
    std::string m_saveError;
    bool m_statusFlag = false;
    Window* m_reusable[kReusableSlots] = {};
    uint8_t m_reusableCount = 0;
};
