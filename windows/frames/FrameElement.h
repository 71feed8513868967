// windows/frames/FrameElement.h
// One node of a frameset's frame tree: a FRAMESET's share of the view, or a frame with its own manager and view.
#pragma once

#include "core/containers/TreeNode.h"
#include "layout/boxes/replaced/LayoutFrame.h"
#include "url/registry/Url.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string>

class Document;
class DocumentManager;
class FramesDocument;
class HtmlElement;
class OutputDevice;

// The frames document that shows a frameset owns the root; every node owns its children,
// its DocumentManager (the frame's own history) and, for a FRAME (IFRAME, OBJECT) made with
// the window's device, its OutputDevice, whose view sits inside the window's view. An inner
// node (a FRAMESET, or a row of a frameset with both ROWS and COLS) shares its size among
// its children; a leaf loads its address through its own manager. Positions are relative to
// the parent node, in document units of the top document.
class FrameElement : public TreeNode, public LayoutFrame {
public:
    // The kind of a node's entry in its parent's ROWS or COLS list.
    enum SizeKind : int {
        kRelativeSize = 0,  // "*", the value is the multiplier
        kPercentSize = 1,
        kPixelSize = 2,
    };
    // Results of BuildFrameTree and DistributeFrameSizes.
    static constexpr int kLeafResult = 11;
    static constexpr int kInnerResult = 12;
    // FormatFrames of a node without document and children.
    static constexpr int kNothingToFormat = 15;
    // Default BORDER, MARGINWIDTH and MARGINHEIGHT.
    static constexpr int kDefaultBorder = 2;
    static constexpr int kDefaultMargin = 5;

    // Without element the node is a frameset of its own; a device (and view) is made only
    // with the window's device and a FRAME, IFRAME or OBJECT element.
    FrameElement(int number, int x, int y, int width, int height, Document* parentDocument, HtmlElement* element,
                 OutputDevice* windowDevice, int sizeKind, int sizeValue, bool inlineFrame, FrameElement* parentFrame);
    // The frames documents above forget the frame if it was their active frame; then the
    // manager (with its documents), the device and the children go.
    ~FrameElement() override;
    FrameElement(const FrameElement&) = delete;
    FrameElement& operator=(const FrameElement&) = delete;

    // The tree.
    FrameElement* ParentFrame() const;
    FrameElement* FirstChildFrame() const { return static_cast<FrameElement*>(FirstChild()); }
    FrameElement* NextFrame() const { return static_cast<FrameElement*>(NextSibling()); }
    FrameElement* PrevFrame() const { return static_cast<FrameElement*>(PrevSibling()); }
    void AppendFrame(FrameElement* child);

    // Geometry (document units; x and y relative to the parent node).
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetAbsX() const;
    int GetAbsY() const;
    void SetPosition(int x, int y);
    // Stores the values and places the view at the absolute position with the size.
    void SetGeometry(int x, int y, int width, int height);

    // What the layout asks of an inline frame.
    bool GetParentFramePosition(int* x, int32_t* y) const override;
    void SetPosition(int x, int32_t y, int scrollX, int32_t scrollY) override;
    // A frame printed with its page (no view of its own) paints its manager's print copy there.
    void PaintInBox(OutputDevice* device, int x, int32_t y, int width, int32_t height) override;

    // Views and use.
    void ShowViews(bool show, bool drop);
    void HideFrames(bool drop);
    void SetInUse(bool inUse);
    void SetActive(bool active);

    // Builds the children from the node's FRAMESET element; 11 for a FRAME, else 12 (or
    // the last child's result).
    int BuildFrameTree(FramesDocument* document);
    // Shares the node's size among its children (the frameset algorithm), sizes them
    // recursively and, with load, makes each leaf load its address (never an address that
    // a document above shows). With a print source the leaves go to print preview.
    int DistributeFrameSizes(bool widthChanged, bool heightChanged, bool load, FrameElement* printSource);
    // Gives each frame's document its size and formats it; the last Format result.
    int FormatFrames(int reload, int flag);
    // Marks the sides on which a leaf touches another frame.
    void GetBorderSides();

    // Lookups.
    const char* GetName() const { return m_name ? m_name->c_str() : nullptr; }
    void SetName(const char* name);
    // The number of the frame of that name (case-sensitive) here, in a frameset shown in a
    // frame, or below; -1 when none.
    int FindFrameByName(const char* name);
    // The frame of that number in this tree or in the framesets its frames show.
    FrameElement* FindFrameByNumber(int number);

    // Forwarding over the tree: a frame with a current document applies the call to it;
    // one without descends. The history and loading calls reach every frame's manager.
    void CompactHistoryNumbers(int delta, int* lowest, int* highest);
    void DropEntriesFrom(int number);
    // Every frame shows its last entry numbered at most that.
    void GoToHistoryNumber(int number);
    bool IsFormatted();
    bool DocumentModeChanged();
    bool IsLoadFinished();
    bool IsLoadingInlines();
    // Complete: every shown document complete, and no frame still waiting for its first one.
    bool IsComplete();
    void PurgeContent();
    void StartReading();
    void StopLoading(bool keep);
    bool StopImageLoading(bool flag);
    bool HasInlineURL(bool countStatus4);
    Url GetRefreshURL(quintptr urlId);
    bool UsesURL(quintptr urlId, bool includeOwn);
    void ResetLayout();
    void ReloadFrames();
    void CountImages(int* loaded, int* total);
    void AnimateImage(quintptr image, int frame);
    // Every frame's device takes the window's zoom.
    void SetScale(int percent);
    void UpdateSecurityState();
    // A load message for an address that is not the frameset's own reaches every frame's
    // manager; data for a manager waiting for its header counts as the header.
    void HandleMessage(uint16_t msg, quintptr par1, quintptr par2);

    // Paints the frame (or its children) into a device; the clip rectangle in view
    // coordinates of the window's top document.
    void Paint(OutputDevice* device, int clipX, int clipY, int clipWidth, int clipHeight);

    // State.
    int GetNumber() const { return m_number; }
    bool IsFrameset() const { return m_frameset; }
    bool IsInline() const { return m_inline; }
    bool IsRows() const { return m_rows; }
    bool NeedsFormat() const { return m_needsFormat; }
    bool IsNoResize() const { return m_noResize; }
    int GetScrolling() const { return m_scrolling; }
    int GetMarginWidth() const { return m_marginWidth; }
    int GetMarginHeight() const { return m_marginHeight; }
    int GetBorderWidth() const { return m_borderWidth; }
    bool HasFrameBorder() const { return m_frameBorder; }
    bool HasLeftNeighbour() const { return m_left; }
    bool HasTopNeighbour() const { return m_top; }
    bool HasRightNeighbour() const { return m_right; }
    bool HasBottomNeighbour() const { return m_bottom; }
    int GetSizeKind() const { return m_sizeKind; }
    int GetSizeValue() const { return m_sizeValue; }
    void SetSizeValue(int value) { m_sizeValue = value; }
    HtmlElement* GetElement() const { return m_element; }
    Document* GetParentDocument() const { return m_parentDocument; }
    DocumentManager* GetDocManager() const { return m_manager.get(); }
    OutputDevice* GetDevice() const { return m_device.get(); }
    // The manager's current document, or null.
    Document* GetCurrentDocument() const;
    // The address the frame loads: the one given (an element's `replace` address), else SRC
    // (DATA for OBJECT); empty without.
    Url GetElementUrl() const;
    void SetContentUrl(const Url& url) { m_contentUrl = url; }

private:
    // Inner-node share of DistributeFrameSizes.
    int DistributeInner(bool widthChanged, bool heightChanged, bool load, FrameElement* printSource);
    // The leaf's load of its address, unless a document above shows it.
    void LoadFrame();
    FrameElement* AddChild(FramesDocument* document, HtmlElement* element, int kind, int value);

    bool m_frameset;
    bool m_noResize;
    uint8_t m_scrolling;
    int m_marginWidth;
    int m_marginHeight;
    bool m_frameBorder = true;
    bool m_top = false;
    bool m_left = false;
    bool m_right = false;
    bool m_bottom = false;
    int m_borderWidth = kDefaultBorder;
    std::unique_ptr<DocumentManager> m_manager;
    Document* m_parentDocument;
    bool m_inline;
    bool m_rows = true;
    bool m_needsFormat = true;
    int m_x;
    int m_y;
    int m_width;
    int m_height;
    int m_number;
    int m_sizeKind;
    int m_sizeValue;
    HtmlElement* m_element;
    std::unique_ptr<OutputDevice> m_device;
    std::unique_ptr<std::string> m_name;
    Url m_contentUrl;
};
