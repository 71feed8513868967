// layout/devices/OutputDeviceOwner.h
// What an output device asks of the document manager that owns it: zoom, frame state, document size and the current document.
#pragma once

#include <string>

class DocumentManager;
class HtmlElement;
class QWidget;
class Window;

// Implemented by the windows library's DocumentManager (tools and tests give small owners of
// their own). Every call is answered for the manager's current document; without one the calls
// do nothing and the answers are empty.
class OutputDeviceOwner {
public:
    virtual ~OutputDeviceOwner();

    // The owning window's zoom percent (100 without a window).
    virtual int GetWindowScale() const = 0;
    // The manager shows a frame: the view sits inside its parent's view.
    virtual bool IsFrameOwner() const { return false; }
    // The widget an offscreen view is made in (null: a top-level view).
    virtual QWidget* GetViewParent() const { return nullptr; }
    // The windows library's objects behind the owner, for the user interface that reaches them
    // through the device; the device only hands them on (null for other owners).
    virtual DocumentManager* GetOwnerDocumentManager() { return nullptr; }
    virtual Window* GetOwnerWindow() const { return nullptr; }
    // The owning window shows its document as a print preview (links then show as on paper).
    virtual bool IsPrintPreview() const { return false; }
    // The size of a sheet of the print preview (the print device's page), false without one.
    virtual bool GetPreviewPageSize(int* /*width*/, int* /*height*/) const { return false; }
    // The element of the current document under the mouse (null: none), for hover styles.
    virtual const HtmlElement* GetHoverElement() const { return nullptr; }

    // The window brings the document size up to date before a paint.
    virtual void UpdateDocumentSize() {}
    // The current document paints the rectangle (left, top, right, bottom) in document units
    // relative to the visible area, through the device.
    virtual void DisplayDocument(int left, int top, int right, int bottom) = 0;
    // The view was resized.
    virtual void UpdateViewSize() {}
    // The view's contents moved to (x, y) in document units.
    virtual void ScrollDocument(int /*x*/, int /*y*/) {}
    // Mouse input in document units relative to the visible area.
    virtual void MouseDown(int /*x*/, int /*y*/, bool /*shift*/, bool /*control*/) {}
    virtual void MouseUp(int /*x*/, int /*y*/, bool /*shift*/, bool /*control*/) {}
    virtual void MouseMove(int /*x*/, int /*y*/, bool /*shift*/, bool /*control*/) {}
    // The current document's selected text (empty: no selection).
    virtual std::string GetSelectedText() const { return std::string(); }
    // Selecting everything and finding a text in the current document (or, for a frameset,
    // the document of its active frame).
    virtual void SelectAll() {}
    // The find selects the match and scrolls it into view; true when found, with the match's
    // rectangle (x0, y0, x1, y1 in document coordinates) in `match` when given.
    virtual bool Find(const char* /*text*/, int /*length*/, bool /*forward*/, bool /*matchCase*/, bool /*wholeWords*/,
                      bool /*again*/, int* /*match*/)
    {
        return false;
    }
};
