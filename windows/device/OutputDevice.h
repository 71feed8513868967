// windows/device/OutputDevice.h
// The drawing surface of one view as the windows see it: size, zoom, scrolling, refreshes, cursor.
#pragma once

#include <memory>

class DeviceViewHooks;
class DocumentManager;
class Document;
class QPainter;
class Window;

// Stands in for the screen device until it exists: it keeps the view's size in pixels (800 x
// 600 unless set) and what it was told. With a view from the installed DeviceViewFactory it
// follows that view's size, moves and sizes its contents, and passes paints and the mouse to
// the current document; without one it is headless and draws nothing.
class OutputDevice {
public:
    OutputDevice(DocumentManager* owner, int scrollMode);
    virtual ~OutputDevice();
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    DocumentManager* GetDocManager() const { return m_owner; }
    DocumentManager* GetDocumentManager() const { return m_owner; }
    void SetDocManager(DocumentManager* owner) { m_owner = owner; }
    Window* GetWindow() const;
    int GetScrollMode() const { return m_scrollMode; }
    DeviceViewHooks* GetView() const { return m_view.get(); }
    // The painter of the paint under way, or null.
    QPainter* GetPainter() const { return m_painter; }

    // The view's size in pixels (headless devices only: a view reports its own).
    void SetViewSize(int width, int height);
    int GetViewWidth() const { return m_viewWidth; }
    int GetViewHeight() const { return m_viewHeight; }
    // The view's size in document units (pixels times 100 / zoom).
    int GetRenderingViewWidth() const { return m_renderingWidth; }
    int GetRenderingViewHeight() const { return m_renderingHeight; }

    virtual void SetZoom(int percent);
    int GetZoom() const { return m_zoom; }
    // Takes the view's size again (with a view) and recomputes the rendering size.
    virtual void UpdateSize();

    virtual void SetDocumentSize(int width, int height, int scrollX, int scrollY);
    int GetDocumentWidth() const { return m_documentWidth; }
    int GetDocumentHeight() const { return m_documentHeight; }
    virtual void SetScrollX(int x);
    virtual void SetScrollY(int y);
    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }

    virtual void BeforeRefresh() {}
    // Repaints the whole view (counted).
    virtual void RefreshView();
    int GetRefreshCount() const { return m_refreshCount; }
    virtual void SetCursor(int kind);
    int GetCursor() const { return m_cursor; }
    // Marks (x, y, width, height) of the visible area, in view pixels, for the next paint.
    virtual void Update(int x, int y, int width, int height);

    // Entries of the view. Paint gets the exposed rectangle in contents pixels and a painter
    // translated to contents pixels; the mouse entries get contents pixels.
    virtual void Paint(QPainter* painter, int x, int y, int width, int height);
    virtual void OnResize(int width, int height);
    virtual void ContentsMoved(int x, int y);
    virtual void MouseDown(int x, int y, bool shift, bool control);
    virtual void MouseUp(int x, int y, bool shift, bool control);
    virtual void MouseMove(int x, int y, bool shift, bool control);
    // The current document's selected text (at most 4096 bytes) to the clipboard.
    virtual void CopySelection();
    virtual void SelectAll();
    virtual void Find(const char* text, int length, bool forward, bool matchCase, bool wholeWords, bool again);

private:
    Document* CurrentDocument() const;
    // The document (or its active frame's) that find and select-all act on.
    Document* SearchDocument() const;
    // A contents position in document units relative to the visible area.
    int ToDocument(int pixels, int contentsPos) const;

    DocumentManager* m_owner;
    int m_scrollMode;
    std::unique_ptr<DeviceViewHooks> m_view;
    QPainter* m_painter = nullptr;
    int m_viewWidth = 800;
    int m_viewHeight = 600;
    int m_renderingWidth = 800;
    int m_renderingHeight = 600;
    int m_zoom = 100;
    int m_documentWidth = 0;
    int m_documentHeight = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    int m_refreshCount = 0;
    int m_cursor = 2;
};
