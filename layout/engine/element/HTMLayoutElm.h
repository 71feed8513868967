// layout/engine/element/HTMLayoutElm.h
// The layout record of one open element: its boxes, line and float state, counters and computed style.
#pragma once

#include "core/containers/ListElement.h"
#include "doc/css/CssMatchList.h"
#include "layout/engine/HTMLayoutProps.h"
#include "layout/engine/LevelFontMetrics.h"

#include <cstdint>
#include <string>

class CssDecl;
class HtmlElement;
class LayoutProperties;
struct BoxStyle;
struct LinkStateStyles;
class LayoutBox;
class LinkedList;
struct HTMLayoutInfo;
class Url;

// The values ComputeStyle and ApplyCssRules share: the containing width (-32768 until it is
// needed), the font size for em and ex, and the width and height declarations.
struct CssLengthParams {
    int16_t containingWidth = -32768;
    int16_t fontSize = 0;
    const CssDecl* width = nullptr;
    const CssDecl* height = nullptr;
};

// The records of the open elements form the layout stack, the root's first: the record before
// a record is its parent's. Records are recycled by the memory manager (Reset on release).
class HTMLayoutElm : public ListElement {
public:
    // State flags.
    enum : uint32_t {
        kFirstLineOfBlock = 0x10,
        kLinkColour = 0x20,
        kFontFamilyByCss = 0x40,
        kFontStyleByCss = 0x80,
        kMarkerPending = 0x100,
        kChildrenCentred = 0x200,
        kChildrenRight = 0x400,
        kHasLinkRules = 0x1000,
        kComputingLink = 0x2000,
        kHasFirstLetterRules = 0x10000,
        kComputingFirstLetter = 0x20000,
        kFirstLetterSplit = 0x40000,
        kHasFirstLineRules = 0x80000,
        kComputingFirstLine = 0x100000,
        kHasBeforeRules = 0x200000,
        kComputingBefore = 0x400000,
        kHasAfterRules = 0x800000,
        kComputingAfter = 0x1000000,
        kHasHoverRules = 0x2000000,
        kComputingHover = 0x4000000,
        kHasVisitedRules = 0x8000000,
        kComputingVisited = 0x10000000,
        kHasActiveRules = 0x20000000,
        kComputingActive = 0x40000000,
        kComputingLinkState = kComputingLink | kComputingVisited | kComputingActive | kComputingHover,
    };

    HTMLayoutElm();
    ~HTMLayoutElm() override;

    // A reset record from the memory manager's recycle list (the heap without a manager or a
    // record factory); Release hands it back (or deletes it then).
    static HTMLayoutElm* New();
    static void Release(HTMLayoutElm* record);

    // Every field to its empty value; the owned float list is emptied, the style reset.
    void Reset();
    // Empties and deletes an owned float list (the boxes stay in the box tree).
    void ClearFloatList(bool finish);

    // The parent element's record: the one before this in the stack, or null.
    HTMLayoutElm* Parent() const { return static_cast<HTMLayoutElm*>(PrevElement()); }

    // Style resolution.
    void ComputeStyle(HTMLayoutInfo& info, HTMLayoutProps* target);
    void ApplyCssRules(HTMLayoutInfo& info, HTMLayoutProps& props, CssLengthParams& params);
    int GetDefaultDisplay(const HTMLayoutInfo& info) const;
    bool AcceptsCss() const;
    bool IsBlockLevel() const { return IsBlockLevelDisplay(style.display); }
    static bool IsBlockLevelDisplay(int display);
    bool IsAtomic(const HTMLayoutInfo& info) const;
    int GetCellVerticalAlign() const;
    // The height that percentage heights and vertical offsets of an element positioned so
    // (31 static, 10 absolute, 3 fixed) count from: the content height of the nearest
    // ancestor with a set height (for absolute positioning the padding-box height of the
    // nearest positioned one), the view height at BODY, none of them or fixed, 0 at a TABLE.
    int GetPercentHeightBase(const HTMLayoutInfo& info, int position) const;
    int ResolveHeight(const CssDecl* decl, HTMLayoutInfo& info, HTMLayoutProps& props, int fontSize);
    // The box the element's boxes are placed in: from the parent level (none for fixed
    // positioning; a caption from above its table), for absolute positioning the box of the
    // nearest positioned level, else of the nearest level with a box that is no wrapper; the
    // root box without one.
    LayoutBox* GetContainingBox(const HTMLayoutInfo& info) const;
    // The content width of the containing box for percentages: 0 while measuring, the view
    // width while there is no box at all.
    int GetAvailableWidth(const HTMLayoutInfo& info) const;
    // The device takes the computed font, and the record the device's metrics.
    void ApplyFont(HTMLayoutInfo& info);

    // Box style records.
    // A full property record (from the memory manager) with the margins, paddings, line
    // height, offsets and style records of a box of the element; the reference is the parent
    // record, or with newContainingBlock the box's containing record. The caller hands it to
    // a box constructor and releases it with LayoutProperties::Release.
    LayoutProperties* MakeLayoutProperties(HTMLayoutInfo& info, bool newContainingBlock);
    // The style records of what differs from the reference values (none: all that is set),
    // from the current memory pool; null when nothing differs. With linkStates the styles
    // of the link states the element has go with it.
    BoxStyle* MakeBoxStyle(HTMLayoutInfo& info, const HTMLayoutProps& values, const HTMLayoutProps* reference,
                           bool linkStates);
    // The style of one link state (1 link, 2 visited, 4 active, 8 hover) into *states (made
    // when missing); the "link" state also gives the element its font.
    void ComputeLinkStateStyle(HTMLayoutInfo& info, const HTMLayoutProps& values, const HTMLayoutProps* reference,
                               int state, LinkStateStyles** states);
    // Layout of the level's element (boxes, lines and the walk's cursor).
    void LayOutElement(HTMLayoutInfo& info);
    void EndElement(HTMLayoutInfo& info);
    void CloseBox(HTMLayoutInfo& info);
    void LayOutBlockBox(HTMLayoutInfo& info);
    // Starts loading the element's background image (CSS, or BACKGROUND of BODY, TD and TH)
    // into the target box: the element's own, or the root box that took the page background.
    void LoadBoxBackground(HTMLayoutInfo& info, LayoutBox* target);
    // The used outer width in the container (margins, width and horizontal insets); the used
    // left and right margins go to the out values, widthGiven is false for an auto width.
    // For an absolutely positioned element `absoluteLeft` (when given) gets the solved left
    // offset from the container's padding edge.
    // Floats, tables, rules and blocks of atomic content look for room beside the floats first:
    // one that does not fit goes below them (its float clearance).
    int ComputeWidth(HTMLayoutInfo& info, const LayoutBox* container, int* usedLeft, int* usedRight, bool* widthGiven,
                     int* absoluteLeft = nullptr);
    // Positioned elements. The box the offsets of a positioned element with a z-index refer
    // to: the nearest positioned level with a z-index (the root box without one); the offsets
    // of relatively positioned levels on the way are added to *top and *left.
    LayoutBox* GetRelativeOffsetBox(const HTMLayoutInfo& info, int* top, int* left) const;
    bool IsAbsolutelyPositioned() const { return style.position == 10 || style.position == 3; }
    // The box of the element's normal flow: the nearest level with a box that is no wrapper.
    LayoutBox* GetFlowBox(const HTMLayoutInfo& info) const;
    // The static position of an absolutely positioned element in the container's coordinates.
    void GetStaticPosition(const HTMLayoutInfo& info, const LayoutBox* container, int* x, int32_t* y) const;
    // The vertical equation of an absolutely positioned element: the box's y in the container
    // (offsets count from its padding edge) and the outer height (margins inside; -1 while it
    // comes from the content); the top margin may change (auto margins).
    void SolveAbsoluteHeight(const HTMLayoutInfo& info, const LayoutBox* container, int32_t* top, int32_t* height,
                             int* marginTop) const;
    // Lines: the open line closes and a new one starts in the nearest block; CloseLine closes
    // (or, when empty, drops) the open line of the block that owns it.
    int NewLine(HTMLayoutInfo& info, bool splitAllowed);
    int CloseLine(HTMLayoutInfo& info, bool forced);
    LayoutBox* GetLineContainer(HTMLayoutInfo& info, bool open);
    // List markers: made when the item's box is, placed into the item's first line.
    int LayOutListMarker(HTMLayoutInfo& info);
    // The markers go into the line; an image marker then joins the info's image list (a marker
    // that never reaches a line is deleted with its level and must leave no placement behind).
    void PlaceListMarker(LayoutBox* line, HTMLayoutInfo* info = nullptr);
    // A list item's list-style-image: the marker image box, made before the item's box; true
    // when the layout must wait for the image (its size decides the line). Without an image
    // the list-style-type applies.
    bool LayOutMarkerImage(HTMLayoutInfo& info);
    // A new child level takes its parent's line, float and table state, the state flags but
    // the after mark, the pending inline box, the text source box (which the parent loses)
    // and, while measuring, the measured line.
    void TakeParentState(HTMLayoutElm* parent);
    // Compact elements (HTMLayoutElmCompact.cpp). The element right after a compact one takes
    // its box over when it is no block or its left margin is narrower than the box: the compact
    // element is then laid out again as a block first; true when that happened.
    bool TakeOverCompact(HTMLayoutInfo& info);
    // The level starts again as a block: its box goes (and its properties), the levels below
    // it are done, and its style is computed again.
    void ResetToBlock();
    // The end of a compact element: its line ends at its last box and the box takes the width
    // of its content; the box waits out of the flow for the block after it.
    void CloseCompactBox();
    // A compact box that no following element took goes into the flow where it was made.
    void SettleCompactBox();
    // The pending compact box goes into the first line of the block after it, hanging left of
    // the line's content in the block's left margin.
    void PlaceCompactBox(HTMLayoutInfo& info, LayoutBox* line);
    // A run-in element: laid out at the start of a following block, or made a block; true when
    // the element layout must return at once (waiting, or the style to be computed again).
    bool LayOutRunIn(HTMLayoutInfo& info);
    // Chooses the next child element; false when the parser may still add one.
    bool NextChild(const HtmlElement* openElement);
    // The :first-line element (HTMLayoutElmFirstLine.cpp). Whether this inline level starts the
    // first line of a block with :first-line rules, so that the :first-line element must hold it.
    bool NeedsFirstLineParent(const HTMLayoutInfo& info) const;
    // The :first-line level ends with its line: it leaves the stack, and the levels below its
    // parent lose the first-line style. Returns the parent, from which the caller goes on.
    HTMLayoutElm* EndFirstLine(HTMLayoutInfo& info);
    // The :first-line level ends with its element's content: when its box holds content the
    // first line has been made, and the levels above no longer look for one.
    void EndFirstLineElement(HTMLayoutInfo& info);
    // Whether this level is a block in the flow that comes while its parent's first line holds
    // no content yet.
    bool EndsEmptyFirstLine() const;
    // The check before a level's layout; 1 when the walk must wait for the parser. SELECT,
    // KEYGEN, TEXTAREA, IFRAME, elements with display none and a P that holds only blank text
    // so far wait until complete; then display none (and such a P) are done without boxes.
    int CheckTableStructure(HTMLayoutInfo& info, const HtmlElement* openElement);
    // The complete flag: the parser has left the element (no open element, or one outside it).
    bool IsComplete(const HtmlElement* openElement);

    // Tables (layout/engine/tables). The table rules of the check: table parts enter the
    // record, missing parts get anonymous levels, stray parts end anonymous ones; 1 when the
    // walk must wait for the parser. `*ended` tells the check it is done with the level.
    int CheckTableParts(HTMLayoutInfo& info, const HtmlElement* openElement, bool* ended);
    // True when the level stands in a table or row group, else an anonymous TABLE is put above
    // it (a shared TR level stays and goes into it).
    bool EnsureTableParent(HTMLayoutInfo& info);
    // True when the level stands in a row, else an anonymous TR is put above it.
    bool EnsureRowParent(HTMLayoutInfo& info);
    // The table record the level shares, null outside tables.
    class TableRecord* Table() const { return static_cast<class TableRecord*>(tableState); }
    // End steps: a cell is measured or closed, a row merges its cells into the columns or gets
    // its height, a table combines its column widths or fits its rows.
    void MeasureCell();
    void CellEnd(HTMLayoutInfo& info);
    void RowEnd(HTMLayoutInfo& info);
    void MeasureRowEnd();
    void TableEnd(HTMLayoutInfo& info);
    void TableWidths();
    // The table's end in the layout pass: the last row fitted to cells spanning past it, a given
    // height larger than the rows handed to the rows.
    void FitRows(TableRecord& table);
    // Paged: the end of a row that went on over pages. A cell that ended on an earlier page
    // gets an empty box on each later one, every part but the last reaches its page's bottom,
    // and the row's last part becomes its box.
    void RowAcrossPages(HTMLayoutInfo& info, TableRecord& table);
    // Paged: at a row's end, a cell spanning into the row from an earlier page goes on in the
    // row on this page: its box there reaches its page's bottom and loses its bottom edge, the
    // content passing that bottom moves into a new box of the cell at the row's top.
    void FitSpanningCells(HTMLayoutInfo& info, TableRecord& table);
    // The measuring pass: what an element adds to its parent's widths on entry and at its end.
    void MeasureElementStart(HTMLayoutInfo& info);
    void MeasureElementEnd();
    // The table box's content width from its record (ComputeWidth for tables): the maximum
    // when it fits, else the room, never below the minimum; a given width not below the minimum.
    int TableContentWidth(int room, int given) const;
    // The layout pass of a table part: a row's spacing margins, a cell's place over its
    // columns; false when the level is no table part.
    bool TablePartGeometry(int* outer, int* left, int* right, int* top);
    // After a cell's box is made: the cell record takes the box, its height and flags.
    void RecordCellBox(const HTMLayoutInfo& info);
    // A table's end: its caption beside it moves to the table's top, middle or bottom.
    void PlaceSideCaption();
    // Generated content: the counters of the element's counter-reset and counter-increment,
    // and on a :before or :after level its content value as the run's generated text (its
    // child is then the generated-text element); a level with :before rules goes into the
    // :before element before its own children.
    void LayOutGeneratedContent(HTMLayoutInfo& info);
    // Counters: a reset makes the level's own list (a name the list lacks joins it); increments
    // and sets go to the nearest level holding the name, else to the root level's list.
    void ResetCounters(const CssDecl* decl);
    void IncrementCounters(const CssDecl* decl, bool add);
    void SetCounter(const std::string& name, int32_t value, bool add);
    // The value in the level's own list, CounterList::kNoCounter without one.
    int32_t GetCounterValue(const std::string& name) const;
    // The quote for a nesting depth from the nearest level with a quotes value (none: empty);
    // a double quote where no level decides or the depth is below 0.
    std::string GetQuoteText(int depth, bool open) const;
    // The generated text the generated-text element lays out: the content of the nearest
    // :before or :after level above it (past first-letter and first-line levels), else the run's buffer.
    const char* GetGeneratedText(const HTMLayoutInfo& info) const;

    // Content of atomic elements (HTMLayoutElmText.cpp): text, generated text and BR.
    void LayOutContent(HTMLayoutInfo& info);
    // IMG and image INPUTs (HTMLayoutElmReplaced.cpp): an image box sized from the attributes,
    // CSS or the decoded image (a wait while an unsized image loads), or its alternative text.
    void LayOutReplacedContent(HTMLayoutInfo& info);
    bool IsReplacedImage() const;
    // What an EMBED, OBJECT or IFRAME shows: an embedded object, an applet, an image, an inline
    // frame, or (an OBJECT nothing else fits) its own content.
    enum class EmbeddedKind {
        None,
        Embed,
        Applet,
        ObjectImage,
        ObjectContent,
        Frame,
        // An element of unknown type with a `replace` value: what its address shows decides.
        Replaced
    };
    EmbeddedKind GetEmbeddedKind() const;
    // The address a `content` or `replace` value names: its url(), its string, or the
    // element's attribute its attr() names, resolved against the document's address; empty
    // when nothing applies.
    Url GetContentUrl(const HTMLayoutInfo& info, const CssDecl* declaration) const;
    void ShowObjectContent();
    // The data an embedded object loads: an EMBED's SRC, a plug-in OBJECT's DATA; null for
    // applets.
    const Url* GetEmbeddedDataUrl(EmbeddedKind kind) const;
    // Gives the frame box the inline frame the document shows at its place (none without a
    // document that shows frames).
    void PlaceInlineFrame(HTMLayoutInfo& info, class FrameBox* box, const Url* url);
    // INPUT (but images), SELECT, KEYGEN and TEXTAREA (HTMLayoutElmFormControl.cpp): a box as
    // large as the control's widget, or as the device measures the control while no widget
    // layer makes one; a hidden INPUT makes none.
    void LayOutFormControl(HTMLayoutInfo& info);
    bool IsControlBox() const;
    // The text's words into text boxes on lines (or, while measuring, its widths).
    void LayOutTextContent(HTMLayoutInfo& info, const char* text);
    // The absolute x of the tab stop `tabs` stops after x: stops are eight widest characters of
    // the nearest block's font apart, from that block's content edge.
    int GetNextTabStop(int x, int tabs) const;
    // Four font heights of the nearest block level, 40 without one.
    int GetBlockIndentUnit() const;
    // Measuring: the widest item joins the current width (a WIDTH cell starts a new line).
    void AddMeasuredWidth();
    // The inline wrapper box of the element in `container` (the line container when null).
    void LayOutInlineBox(HTMLayoutInfo& info, LayoutBox* container);

    // Floats beside lines and blocks (HTMLayoutElmFloats.cpp).
    int GetFloatEdges(int32_t y, int32_t height, bool remove, int page, int* left, int* right);
    int FitBoxBesideFloats(LayoutBox* box, int side, int page);
    static int ShiftFloatsRight(LinkedList* floats, LayoutBox* box);
    void ClearFloats(HTMLayoutInfo& info, bool addLine, bool once);
    HTMLayoutElm* GetFloatContainer(HTMLayoutInfo& info);
    void PlaceFloat(HTMLayoutInfo& info);
    // The room between the floats at (y, height) from the edges given in *left and *right (absolute
    // x); when it is narrower than `needed`, the float clearance moves below the floats in the way
    // and the room is looked for there. The edges of the room go back in *left and *right; answers
    // its width.
    int FitWidthBesideFloats(int32_t y, int32_t height, int needed, int* left, int* right, bool drop, int page);
    // Whether a float of `width` fits beside the open line; else the line is closed first.
    void FitFloatBesideLine(HTMLayoutInfo& info, bool forced, int width, int side);

    // Anonymous levels (HTMLayoutElmAnonymous.cpp). A new level over the shared element
    // becomes this level's parent: it takes this level's line, float and cursor state, its own
    // parent's table state, measuring and state flags, and re-enters this level's element (its
    // saved cursor); this level goes without end processing.
    HTMLayoutElm* InsertAnonymousParent(HTMLayoutInfo& info, const HtmlElement* shared, uint16_t display);
    // The element of the nearest level from this one up that has no saved cursor.
    const HtmlElement* GetRealElement() const;
    // Clears the mask's bits from this level up while a level has any of them; the first level
    // without them (null past the root).
    HTMLayoutElm* ClearFlagsUpward(uint32_t mask);

    // The first-letter pseudo element (HTMLayoutElmFirstLetter.cpp). A text with first-letter
    // rules whose letter is not split off yet gets the first-letter level as its parent first;
    // true when it was put in.
    bool InsertFirstLetter(HTMLayoutInfo& info);
    // The level lays out the text of the first-letter pseudo element.
    bool IsFirstLetterText(const HTMLayoutInfo& info) const;
    // The first-letter level is done; its parent lays the text out again without the letter.
    void EndFirstLetter(const HTMLayoutInfo& info);

    // Paged layout (HTMLayoutElmPages.cpp). A new page in `container` (the page set; null: a
    // new page set becomes the run's root box) with `content` as its content box: the sheet
    // takes the view's size, turned or resized by the @page rules of the page name, the content
    // box the device's printable size at its page offsets, with the rules' margins as paddings.
    LayoutBox* NewPageBox(HTMLayoutInfo& info, LayoutBox* container, LayoutBox* content, const char* pageName);
    // Ends the current page for this level and its ancestors and goes on on a new page: each
    // block either continues there in a new box (its old one keeps its place on the old page),
    // moves there whole, or, for orphans, is laid out again from its start there (this level
    // and the levels below are then stopped and done). `first` is false for the ancestors'
    // calls; `always` moves nothing whole (a forced break).
    void BreakPage(HTMLayoutInfo& info, const char* pageName, bool first, bool always);
    // The level's box on that page (from its page list), else its current box.
    LayoutBox* GetPageBox(int page) const;
    // Closes the boxes the level left on earlier pages, each on its own page, after moving the
    // lines widows ask for onto the last page.
    void ClosePageList(HTMLayoutInfo& info);
    // Empties and deletes the page list.
    void ClearPageList();
    // Whether the current page holds content before anything laid out now.
    static bool PageHasContent(const HTMLayoutInfo& info);
    // The header and footer lines of a page (with the page header preference).
    static void LayOutPageHeader(HTMLayoutInfo& info, LayoutBox* content);
    static void AddHeaderText(HTMLayoutInfo& info, LayoutBox* line, const char* text, bool right);

    // Restyling the open elements an end marker closed early (HTMLayoutElmRestyle.cpp).
    void RestyleAncestors(HTMLayoutInfo& info);
    void RebuildBox(HTMLayoutInfo& info, LayoutBox* parentBox);

    const HtmlElement* element = nullptr;
    const HtmlElement* childCursor = nullptr;
    const HtmlElement* savedCursor = nullptr;
    int32_t keepCursor = 0;
    LayoutBox* oldBox = nullptr;
    int32_t takenOver = 0;
    LayoutBox* box = nullptr;
    uint32_t driverWord1 = 0;
    LayoutBox* lineBox = nullptr;
    LinkedList* floatList = nullptr;
    int32_t ownsFloatList = 0;
    LayoutBox* markerBox = nullptr;
    int16_t markerX = 0;
    uint32_t driverWord2 = 0;
    int32_t listCounter = -1;
    int32_t complete = 0;
    int32_t contentDone = 0;
    int32_t stopped = 0;
    int32_t tablePass = 0;
    int32_t laidOut = 0;
    int32_t waiting = 0;
    int32_t hidden = 0;
    int32_t atomic = 0;
    // An atomic element whose children are laid out after all (an OBJECT showing its content).
    int32_t showsContent = 0;
    uint32_t driverWord3 = 0;
    int32_t endedEarly = 0;
    LayoutBox* pendingInlineBox = nullptr;
    LayoutBox* trailingBlankBox = nullptr;
    int16_t trailingBlankX = 0;
    int16_t blankWidth = 0;
    int32_t lineHeight = 0;
    int32_t measuring = 0;
    int16_t widestItem = 0;
    int32_t widestLine = 0;
    int16_t currentWidth = 0;
    int32_t total = 0;
    void* tableState = nullptr;
    // The table level made its record: it is deleted with the level (or when it is reset).
    int32_t ownsTableState = 0;
    LayoutBox* textSourceBox = nullptr;
    int32_t atLineStart = 1;
    uint16_t displayOverride = 0;
    int32_t floatClearance = -1;
    uint32_t stateFlags = 0;
    LevelFontMetrics fontMetrics;
    void* counters = nullptr;
    // A :before or :after level's content text, kept with the level while it is open: the
    // run's buffer goes when the run ends, and a run that stopped after the first letter of
    // the content lays the rest out in a later run.
    std::string generatedContent;
    int32_t styleComputed = 0;
    // Paged layout: the level's boxes by page (PageListEntry), made on its first continuation.
    LinkedList* pageList = nullptr;
    HTMLayoutProps style;
    // A link's matching declarations from its own style computation. The cascade of an element
    // does not depend on the link state being computed (the declarations carry their pseudo
    // classes), so the styles of the link states read these instead of matching every rule
    // again; kept until the level's style is computed again or the level goes.
    CssMatchList linkRules;
    int32_t linkRulesKept = 0;
    // The link-state styles made for the level's first box. Making them spends the level's
    // state rule flags, so the boxes of the element in later lines take these (a link wrapped
    // over lines shows its hover style in every line); dropped when the style is computed again.
    LinkStateStyles* firstBoxLinkStates = nullptr;
    // While a link state's style is computed on a temporary level: the element level's kept
    // declarations (null: the cascade runs).
    const CssMatchList* stateRules = nullptr;

private:
    bool IsReplaced(const HTMLayoutInfo& info) const;
    bool IsFormControl() const;
    bool IsMonospace() const;
    // Trims, closes and aligns a line that holds content.
    void CloseLineBox(HTMLayoutInfo& info, HTMLayoutElm* owner, LayoutBox* line, bool forced);
    bool ApplyDeclaration(HTMLayoutInfo& info, HTMLayoutProps& props, CssLengthParams& params, const CssDecl* decl);
    void SuppressedMargins(const HTMLayoutInfo& info, bool& top, bool& bottom) const;
};

// A percentage gives its negative (truncated); other lengths the pixels with base 0, clamped
// to 0..maximum, or the default when the value does not convert.
int ResolveCssLength(const HTMLayoutElm* record, const CssDecl* decl, int fontSize, bool horizontal,
                     const HTMLayoutInfo& info, int maximum, int fallback);
// The style of the document's root box: font unchanged, font style normal, the document's text
// colour (black when it has none), and a background of the BODY colour when author colours are
// on, else white on a page device and the default document background on the screen.
BoxStyle* MakeRootBoxStyle(HTMLayoutInfo& info);
// A box that continues on the next line loses its right margin, padding and border width
// (a copy of its records; boxes sharing the old records keep them).
void ClearBoxRightEdge(LayoutBox* box);
// Starts loading the image of the address as the box's background: the run's host starts the
// load and answers the image, which goes into the run's image list; its index goes into the
// background record of the box's style and the box is registered with the list (with the
// address). A document from the network never loads a file or an internal page this way.
// Returns the index; 0 when nothing loads (no host, image list or background record).
int LoadBackgroundImage(HTMLayoutInfo& info, LayoutBox* box, const Url& url);
// Whether a line holds a content box (text, a replaced box, a marker, an inline table, ...).
bool HoldsContent(const LayoutBox* line);
// Pixels of a number declaration on the run's device (100 dots per inch without one).
int32_t CssDeclToPixels(const HTMLayoutInfo& info, const CssDecl* decl, bool horizontal, int base, int fontSize);
