// layout/boxes/tree/LayoutBox.h
// The base of every layout box: position, width, the flag word, the shared virtual interface and pooled allocation.
#pragma once

#include "core/containers/TreeNode.h"

#include <cstddef>
#include <cstdint>

class BoxProperties;
class DocumentImageList;
class DocumentFormValues;
class HtmlElement;
class LayoutProperties;
class OutputDevice;
class RepaintArea;
struct BoxBackground;
class StyleDevice;
struct BoxStyle;
struct HTMLayoutInfo;
struct PaintArgs;

// What a box constructor is told by the layout engine about the box's size.
struct BoxGeometry {
    int32_t width = 0;
    int32_t height = 0;
    int32_t descent = 0;
    int32_t ascent = 0;       // from the box's top to its baseline
    int32_t fixedWidth = 0;   // 1: the width is fixed
    int32_t fixedHeight = 0;  // 1: the height is fixed
};

// The text style of a box and its ancestors: each value unset until a style sets it.
// What decides the state a link is shown in.
struct LinkStateView {
    // A screen device outside print preview (visited links show as visited only there).
    bool screen = true;
    // The element under the mouse in the document, or null.
    const HtmlElement* hover = nullptr;
};

struct BoxTextStyle {
    int fontNumber = 0xFFFF;
    int pixelSize = -1;
    int weightClass = 0;  // 1-9
    int italic = 0;       // 1 italic, 2 upright
    int decoration = 0;
    int32_t colour = -1;
    int letterSpacing = 32767;
    float wordSpacing = 3.4028235e38f;
};

// Boxes are kept in their parent's child list (TreeNode). Positions are relative to the
// parent box. Every concrete box is allocated from the memory manager's current pool (the heap
// when none is current) and must be deleted while that pool is current. Deleting a box deletes
// its whole subtree, without recursion; it does not unlink the box from its parent.
// The collapsed value of two vertical margins: the larger of two positive ones, the more
// negative of two negative ones, else their sum.
int CombineMargins(int a, int b);

class LayoutBox : public TreeNode {
public:
    enum Kind {
        KindBlock = 1,
        KindLine = 2,
        KindText = 3,
        KindImage = 4,
        KindFormControl = 5,
        KindEmbed = 6,
        KindRule = 8,
        KindAltText = 9,
        KindListMarker = 10,
        KindWrapper = 11,
        KindPage = 12,
        KindPageSet = 13,
        KindFrame = 14
    };

    // Bits of the flag word; several bits mean different things in different classes.
    enum Flag : uint16_t {
        FlagVertical = 1u << 0,
        FlagFixedWidth = 1u << 1,
        FlagFixedHeight = 1u << 2,
        FlagBit3 = 1u << 3,  // white-space (text), constructor flag (image, form control), fixed (block)
        FlagReducedFont = 1u << 4,
        FlagBit5 = 1u << 5,           // starts a word (text), clipped (block, wrapper)
        FlagTransformMask = 3u << 6,  // text-transform of text boxes
        FlagRightToLeft = 1u << 7,    // lines
        FlagPainted = 1u << 8,
        FlagCollapse = 1u << 9,
        FlagNotCounted = 1u << 10,
        FlagBit11 = 1u << 11,             // decoration flag (block), shaded (rule)
        FlagBit12 = 1u << 12,             // out of flow (block), thin (rule), lowered widget (form control)
        FlagDecorationMask = 0xFu << 11,  // text decoration of text boxes, lines and wrappers
        FlagClosed = 1u << 15
    };

    // Text-decoration bits.
    enum Decoration {
        DecorationUnderline = 1,
        DecorationLineThrough = 2,
        DecorationOverline = 4,
        DecorationBlink = 8
    };

    ~LayoutBox() override;

    static void* operator new(size_t size);
    static void operator delete(void* pointer, size_t size);

    // Geometry as stored (no repaint report).
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    void SetX(int x);
    void SetY(int y);
    void SetWidth(int width);
    uint16_t GetFlags() const { return m_flags; }
    bool HasFlag(uint16_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(uint16_t flag, bool on);
    bool IsVertical() const { return HasFlag(FlagVertical); }
    bool IsClosed() const { return HasFlag(FlagClosed); }

    // The box whose child list holds this one; null for a root.
    LayoutBox* GetParentBox() const;
    LayoutBox* GetFirstChildBox() const { return static_cast<LayoutBox*>(FirstChild()); }
    LayoutBox* GetLastChildBox() const { return static_cast<LayoutBox*>(LastChild()); }
    LayoutBox* GetNextBox() const { return static_cast<LayoutBox*>(NextSibling()); }
    LayoutBox* GetPrevBox() const { return static_cast<LayoutBox*>(PrevSibling()); }

    // Appends the box as the last child of `parent`.
    void Into(LayoutBox* parent);
    // Forgets the sibling links, the list and the children without deleting anything.
    void ResetLinks();

    // Hands the full property records of every descendant, then of the box, back to the memory
    // manager; the boxes then hold no record. For unfinished boxes about to be dropped.
    static void ReleaseSubtreeProperties(LayoutBox* box);

    // Form state around a new layout, over the box and its whole subtree in document order
    // (LayoutBoxFormState.cpp): records each control's value (and clears its changed flag when
    // asked) and each image's state; hands every kept widget to the list; deletes the widgets
    // and forgets embedded objects; with final (the boxes go) also releases the addresses their
    // styles keep, once each however many styles share the record.
    void SaveState(DocumentFormValues& list, bool clearChanged);
    void StoreFormObjects(DocumentFormValues& list);
    void ReleaseObjects(bool final = false);
    // What one box adds to the above; nothing for most boxes.
    virtual void SaveOwnState(DocumentFormValues& /*list*/, bool /*clearChanged*/) {}
    virtual void StoreOwnFormObject(DocumentFormValues& /*list*/) {}
    virtual void ReleaseOwnObjects() {}
    // Hands the box's own full record back (nothing for a compact record or none).
    virtual void ReleaseFullProperties() {}

    // Places the box after its previous in-flow, closed sibling, inside the parent's insets;
    // run once at the end of the most derived constructor. With `collapse`, a block with top
    // padding or border collapses its top margin now, and any other box lets its parent's
    // top margin collapse (first child) or the previous block's bottom margins (later ones).
    void PlaceAfterPrevious(bool collapse);

    // Margin collapsing. Blocks are laid out with their vertical margins inside them; these
    // move the margins out so that adjoining ones count once.
    // The box's top margin with the bottom margins before it (previous in-flow sibling) or,
    // as a first child, through each parent without top padding and border, together with
    // (positive, negative) from below. The box then stands at its border edge and its top
    // margin is 0. Answers how far the box moved (0 when nothing moves: outside a stacking
    // parent, out of flow, collapsed before, or with a top inset unless `mayPassInset`).
    int CollapseTopMargin(bool mayPassInset, int positive, int negative);
    // The box's bottom margin with those of its chain of last in-flow children (down to one
    // with bottom padding, border or a fixed height, which keeps its children's margins
    // inside), together with (positive, negative). The margins leave the heights of the boxes
    // from each margin's box up to and including `stop`. Answers the collapsed margin, which
    // the caller puts below the box; each margin collapses once.
    int CollapseBottomMargin(LayoutBox* stop, int positive, int negative);
    // The bottom margins of the last in-flow child that nothing collapsed yet collapse among
    // themselves and stay inside the box (for boxes whose next sibling does not collapse).
    void CollapseMarginsInside();
    // A box aligned "top" or "bottom" meets the top or bottom of `line` (text with its
    // half-leading inside); its inline content follows; when final, all are finished.
    void AlignTopBottom(bool final, LayoutBox* line);
    // Order among siblings, painted first to last. The box moves back before the siblings
    // with a greater z-index (0 for boxes without one); equal z-indexes keep their order.
    void SortIntoZOrder();
    // Each child in turn, as a closing box whose record asks for z-index order does.
    void SortChildrenIntoZOrder();
    // A child of a box that places side by side changes its width: the boxes after it move
    // (left to right), or it and the boxes before it (in a right-to-left line); the change goes
    // on up to the parent.
    void ChildWidthChanged(LayoutBox* child, int width);
    // The box is the first thing on its line (boxes in a block or wrapper always are).
    bool IsAtLineStart() const;
    // Some ancestor box is not visible.
    bool HasHiddenAncestor() const;
    // Rebuilds the bounds record from the children that reach outside the box.
    void FitToChildren();
    // Called when the box's first content is placed: the top margin of a box in a stacking
    // parent collapses now.
    void CollapseOnPlace();

    // The area that geometry changes are reported to during a layout run (null otherwise).
    static RepaintArea* GetRepaintArea();
    static void SetRepaintArea(RepaintArea* area);
    // The row height of the text device a layout run lays out for (0 otherwise): lines are then
    // whole rows high, so that no line of a small font shares a row with the one above it.
    static int GetLineRowHeight();
    static void SetLineRowHeight(int height);

    // Position in document coordinates (the sum of the positions up to the root).
    int GetAbsX() const;
    int32_t GetAbsY() const;
    // Boxes with the block flag stack their children; the others place them side by side.
    bool HasBlockFlag() const { return IsVertical(); }
    // Where content goes next: the right edge of the last in-flow child (side by side), the
    // bottom of the last in-flow child (blocks); the start inside the insets without one.
    int GetNextX() const;
    int32_t GetNextY() const;
    // The bottom of the content so far (blocks), else y.
    int32_t GetBottomY() const;
    // The width left for content: the width less the insets (less the children's extent
    // for boxes that place side by side).
    int GetFreeWidth() const;
    // Grows (or, when closing, sets) the size to the content; keepWidth leaves the width.
    virtual void FitToContent(bool closing, bool keepWidth);
    // Marks the box closed and sizes it from its children; a root box adds its bottom inset
    // and finishes its last children.
    void Close();
    // Shrinks the box to at most h high and w wide; a box that changed clips its children to
    // what is left of it below and right of each child (without recursion).
    void ClipToSize(int32_t h, int w);
    // Closes the chain of last in-flow children and finishes each.
    void CloseLastChildren();
    // Applies the margins and hands the full record back, keeping a compact one.
    virtual void Finish();
    // Moves the box by its top and left margins and shrinks it by all four.
    void ApplyMargins(const LayoutProperties& properties);
    // The box's insets from its full record (0 without one).
    void GetInsets(int* top, int* left, int* right, int* bottom) const;

    virtual int GetType() const = 0;
    virtual int32_t GetHeight() const { return 0; }
    virtual void SetHeight(int32_t height) = 0;
    virtual int GetTextDecoration() const { return 0; }
    virtual void SetTextDecoration(int /*bits*/) {}
    virtual int GetTextTransform() const { return 0; }
    virtual void SetTextTransform(int /*value*/) {}
    virtual bool IsOutOfFlow() const { return false; }
    virtual void SetOutOfFlow(bool /*on*/) {}
    virtual bool GetCollapseFlag() const { return HasFlag(FlagCollapse); }
    virtual bool IsClipped() const { return false; }
    virtual void SetClipped() {}
    virtual bool GetDecorationFlag() const { return false; }
    virtual void SetDecorationFlag() {}
    virtual bool IsContainer() const { return false; }
    // The children stand one below the other, in order, without overlapping (a table's rows).
    virtual bool ChildrenStackDown() const { return false; }
    virtual bool IsInlineBox() const { return false; }
    // No style, or a style whose visibility is "visible".
    virtual bool IsVisible() const { return true; }
    virtual HtmlElement* GetHtmlElement() const { return nullptr; }
    virtual int GetDescent() const { return 0; }
    virtual int GetAscent() const { return 0; }
    virtual void SetDescentAscent(int /*descent*/, int /*ascent*/) {}
    // The vertical-align keyword ("baseline" by default); the offset goes to `offset`.
    virtual int GetVerticalAlign(int* offset) const;
    // The full record, null when the box has none or only the compact one.
    virtual LayoutProperties* GetLayoutProperties() const { return nullptr; }
    // Some text box in the subtree holds a white-space character.
    virtual bool ContainsBlank() const;
    // The first inline box of the subtree; list markers only when asked for.
    virtual LayoutBox* GetFirstLeaf(bool includeMarkers);
    virtual LayoutBox* GetLastLeaf();
    virtual LayoutBox* GetLastTextBox();
    virtual LayoutBox* GetFirstTextBox();
    virtual LayoutBox* GetFirstTextLeaf() { return GetFirstTextBox(); }
    virtual const char* GetTextPointer() const { return nullptr; }
    virtual int GetTextLength() const { return 0; }
    virtual int GetImageFlag() const { return 0; }
    // Copies the given full record into the box's own one.
    virtual void SetLayoutProperties(const LayoutProperties* /*properties*/) {}
    virtual void SetStyle(BoxStyle* /*style*/) {}
    virtual bool HasBounds() const { return false; }
    virtual void ResetBounds() {}
    // The box moved by (dx, dy): its bounds record moves with it.
    virtual void Moved(int /*dx*/, int /*dy*/) {}
    // The bounds record (true) or the box's own rectangle (false), in the parent's coordinates.
    virtual bool GetRect(int* x0, int32_t* y0, int* x1, int32_t* y1) const;
    virtual void AddToBounds(int /*x0*/, int32_t /*y0*/, int /*x1*/, int32_t /*y1*/) {}
    // The rectangle overlaps the box (or its bounds record), edges not counted.
    virtual bool Intersects(int x0, int32_t y0, int x1, int32_t y1) const;
    // The image index the box needs: its style's background image when it has one, else 0.
    virtual int GetImage() const;
    virtual BoxStyle* GetStyle() const { return nullptr; }
    virtual bool IsFixed() const { return false; }
    // The width less the horizontal insets of the full record (margins, paddings, borders);
    // the whole width once the box keeps only its compact record.
    int GetContentWidth() const;
    virtual void SetFixed(bool /*on*/) {}

    // ---- painting (layout/boxes/tree/LayoutBoxPaint.cpp)
    // Paints the subtree that meets the clip rectangle: a full paint (pass 0) paints the
    // backgrounds and borders of the flow first, then the content; out-of-flow boxes are
    // painted whole where the content reaches them. Walks without recursion. True when the
    // selection's end was passed (always without a selection).
    virtual bool Paint(const PaintArgs& args);
    // An inline box's own content at document position (x, y).
    virtual bool PaintContent(const PaintArgs& args, int x, int32_t y, bool inLink);
    // Where a background image's tiles start (view coordinates) and the part of the box's
    // padding box they cover (right and bottom exclusive), clipped; false when nothing shows.
    // The tiles are placed against the tiling view position: 0 for a fixed attachment.
    static bool GetBackgroundTile(int imageWidth, int imageHeight, const BoxBackground& background,
                                  const LayoutBox* box, int viewX, int32_t viewY, int tilingViewX, int32_t tilingViewY,
                                  int clipX, int32_t clipY, int clipWidth, int32_t clipHeight, int* tileX,
                                  int32_t* tileY, int* left, int32_t* top, int* right, int32_t* bottom);

    // ---- queries and repaint walks (layout/boxes/tree/LayoutBoxQueries.cpp)
    // The deepest visible box containing (x, y), given in the parent's coordinates, edges
    // included; with `after`, the hit that follows it in the search order (null at the end).
    // The document's scroll position (fixed boxes) is (scrollX, scrollY) when `hasDocument`.
    LayoutBox* GetBoxAt(int x, int32_t y, const LayoutBox* after, bool hasDocument, int scrollX, int32_t scrollY,
                        bool zOrder);
    // The first leaf overlapping the rectangle (edges not counted); (ox, oy) is the document
    // position of the box's parent.
    LayoutBox* GetBoxInRect(int x, int32_t y, int w, int32_t h, bool forward, int ox, int32_t oy);
    // The first box of the subtree, in document order, whose element is `element`.
    LayoutBox* GetElementBox(const HtmlElement* element);
    LayoutBox* FindElementBox(const HtmlElement* element) { return GetElementBox(element); }
    bool HasInlineContent() const;
    bool ContainsText() const;
    // The box or an ancestor is fixed to the view.
    bool HasFlaggedAncestor() const;
    // y plus the parent's document y; y alone under a page box or without a parent.
    int32_t GetAbsYInPage() const;
    // The position keyword of the style ("static" without one) and the z-index (0 unless positioned).
    int GetPositionKeyword() const;
    int GetZIndex() const;
    // Asks the device to repaint the subtree; (x, y) is the view position of the parent.
    void UpdateSubtree(OutputDevice* device, int x, int32_t y);
    static void UpdateFixedBoxes(LayoutBox* root, OutputDevice* device);
    static void UpdateFixedBackgrounds(LayoutBox* box, OutputDevice* device, DocumentImageList* images);
    static void UpdateBlinkingBoxes(LayoutBox* box, OutputDevice* device, int scrollX, int32_t scrollY);
    // Reverses the children of the box and of every descendant.
    static void ReverseChildren(LayoutBox* box);
    // Appends copies of the source's children with their subtrees; the number of boxes made.
    int CopyChildrenFrom(HTMLayoutInfo* info, LayoutBox* source);
    // Moves the views of inline frames to their boxes (scaled by the device's zoom).
    void MoveFrames(OutputDevice* device, bool nested, int scrollX, int32_t scrollY);
    // Text operations (layout/boxes/tree/LayoutBoxText.cpp); text boxes answer for their own
    // characters, containers for their children.
    // The box's text style over its ancestors' up to `stop` (the box's own values win); the
    // A element with an HREF the box belongs to, else null. A box with link-state styles shows
    // the state the view gives its link (none: a screen without a hover).
    const HtmlElement* GetTextStyle(const LayoutBox* stop, BoxTextStyle* style,
                                    const LinkStateView* view = nullptr) const;
    // The style the box shows: its own, or for a link with link-state styles the style of its
    // state merged over its own (a visited link on a screen outside print preview the visited
    // style, else the link style; the hover style while the view's hover element is the box's),
    // with that state's decoration bits in *decoration (0 for the box's own style). A merged
    // style lives in one program-wide record until the next call.
    const BoxStyle* GetLinkStateStyle(const LinkStateView& view, int* decoration) const;
    // Puts the text style of the box and all its ancestors on the device (the root's first).
    void ApplyTextStyle(StyleDevice& device) const;
    // The last character is a blank (32 or 160); containers ask their last leaf.
    virtual bool EndsWithBlank();
    // Takes one blank (byte 32) off the start or the end; the width it took, or 0.
    virtual int TrimBlank(StyleDevice& /*device*/, bool /*atStart*/) { return 0; }
    // Gaps between words that justification may widen (containers: the sum of the children's).
    virtual int CountBlanks() const;
    // Spreads `perBlank` pixels over each gap: children move right and widen.
    virtual void Justify(float perBlank);
    // Splits the line or wrapper holding `box` at the last white space of that box: the part
    // after it, with everything that follows, goes into a new box of the same kind, which is
    // answered; the box itself when nothing of it can stay, null when there is nothing to split.
    virtual LayoutBox* SplitAt(LayoutBox* box, int leftWidth, int rightWidth);
    // A new box for the characters after `position` (text boxes), not linked anywhere.
    virtual LayoutBox* SplitOff(int /*position*/, const BoxGeometry& /*geometry*/) { return nullptr; }
    // The box of `element` that holds its *count-th character other than byte 32.
    virtual LayoutBox* FindBoxForElement(const HtmlElement* element, int* count);
    // A match of the pattern in the box's text at or around *position.
    virtual bool FindText(const char* /*pattern*/, int /*n*/, bool /*forward*/, bool /*matchCase*/, bool /*wholeWord*/,
                          int* /*position*/) const
    {
        return false;
    }
    // Appends a selection's separator and characters first..last-1 at buffer + offset, keeping
    // a NUL after them; the advanced pointer.
    virtual char* AppendText(int offset, char* buffer, int first, int last, bool blank, bool lineBreak) const;
    // The text of the subtree into buffer (at most size - 1 characters and a NUL); the count.
    virtual int GetTextContent(char* buffer, int size) const;

protected:
    // Adds the strip (document coordinates) to the active area when the box's parent has been
    // painted, or always with `evenWithoutParent` for a root box; the box is then no longer
    // painted when the area grew.
    void ReportChange(int x, int32_t y, int width, int32_t height, bool evenWithoutParent = false);

    LayoutBox(LayoutBox* parent, bool vertical, const BoxGeometry* geometry);
    // The copy constructors copy x, y, width and flags, never links.
    explicit LayoutBox(const LayoutBox& source);

    int16_t m_x = 0;
    bool m_fromHeap = false;  // allocated on the heap rather than in a pool
    int32_t m_y = 0;
    int16_t m_width = 0;
    uint16_t m_flags = 0;
};
