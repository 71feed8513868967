// windows/device/OutputDevice.h
// The drawing surface of one view as the windows see it: size, zoom, scrolling, refreshes, cursor.
#pragma once

class DocumentManager;

// Headless: it keeps the view's size in pixels (800 x 600 unless set) and what it was told,
// and draws nothing. The screen device with its view widget takes its place later with the
// same calls.
class OutputDevice {
public:
    OutputDevice(DocumentManager* owner, int scrollMode);
    virtual ~OutputDevice();

    DocumentManager* GetDocManager() const { return m_owner; }
    void SetDocManager(DocumentManager* owner) { m_owner = owner; }
    int GetScrollMode() const { return m_scrollMode; }

    // The view's size in pixels.
    void SetViewSize(int width, int height);
    int GetViewWidth() const { return m_viewWidth; }
    int GetViewHeight() const { return m_viewHeight; }
    // The view's size in document units (pixels times 100 / zoom).
    int GetRenderingViewWidth() const { return m_renderingWidth; }
    int GetRenderingViewHeight() const { return m_renderingHeight; }

    virtual void SetZoom(int percent);
    int GetZoom() const { return m_zoom; }
    // Recomputes the rendering size from the view's size and the zoom.
    virtual void UpdateSize();

    virtual void SetDocumentSize(int width, int height, int scrollX, int scrollY);
    int GetDocumentWidth() const { return m_documentWidth; }
    int GetDocumentHeight() const { return m_documentHeight; }
    virtual void SetScrollX(int x) { m_scrollX = x; }
    virtual void SetScrollY(int y) { m_scrollY = y; }
    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }

    virtual void BeforeRefresh() {}
    // Repaints the whole view (counted).
    virtual void RefreshView() { ++m_refreshCount; }
    int GetRefreshCount() const { return m_refreshCount; }
    virtual void SetCursor(int kind) { m_cursor = kind; }
    int GetCursor() const { return m_cursor; }

private:
    DocumentManager* m_owner;
    int m_scrollMode;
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
