// windows/documents/HtmlDocument.h
// The laid-out view of one HTML parse tree: its layout a budget at a time, the old layout kept on screen, painting, plain text.
#pragma once

#include "core/containers/LinkedList.h"
#include "layout/style/LayoutHost.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "windows/documents/Document.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DocumentFormValues;
class DocumentImageList;
class FrameElement;
class FramesDocument;
class LayoutWatch;
class LogicalDocument;
class MemoryPool;
class RepaintArea;
struct HTMLayoutInfo;

// Made and owned by its frames document when the parse tree is no frameset. It owns the layout
// stack, the root box and the pools the boxes come from, and lays the tree out through posted
// continuation messages (MSG_FORMAT_CONTINUE, or MSG_FORMAT_CONTINUE_LOADED once its own data
// is complete or local) to the window's handler, so that one run never nests in another and a
// paint always sees a consistent box tree. During a reformat the old layout stays on screen
// until the new one passes the bottom of the view.
class HtmlDocument : public Document, public LayoutHost {
public:
    // A layout continuation that comes while the page's scripts run waits this long.
    static constexpr int kScriptWaitMs = 50;
    // Result codes of Format.
    enum FormatResult : int {
        kFormatComplete = 10,
        kFormatGoesOn = 11
    };

    HtmlDocument(FramesDocument* frames, DocumentManager* manager, const Url& url, int width, int height, int frameId);
    ~HtmlDocument() override;

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    DocumentManager* GetFrameDocManager(int frameId) override;
    void Restart(const Url&) override {}
    int GetKind() const override { return kHtmlDocument; }
    // Paints the rectangle (x0, y0)-(x1, y1), relative to the visible area; 2 when nothing
    // could be painted yet.
    int Display(int x0, int y0, int x1, int y1) override;
    int GetPageCount() override;
    LayoutBox* GetPage(int number) override;
    // Paints the page of that number (1 is the first) onto another device at its origin, the
    // page offsets taken off when the layout is paged: 4, 5 without a layout, 6 without the page.
    int PaintOnDevice(OutputDevice* device, int page) override;
    // Fills this new document (a print copy) from the source's HTML document: the whole tree
    // laid out at once on the device at its size, in pages when paged. 0 when the source has no
    // layout yet.
    int SetupPrintCopy(OutputDevice* device, Document* source, int width, int height, bool paged) override;
    bool IsPrintCopy() const { return m_printCopy; }
    int FormatAsText(TextGridDevice* device) override;
    void SetSize(int width, int height, bool reformat, bool keepLayout) override;
    int GetContentWidth() override;
    int GetContentHeight() override;
    int PurgeContent() override;
    void StopLoading(bool keep) override;
    int IsFormatted() override { return m_formatState == 3 ? 1 : 0; }
    int DocumentModeChanged() override;
    int Format(int reloadImages, int reloadA, int reloadB, int allowKeepingOldLayout) override;
    bool HasFinishedLoading(bool flag) override;
    int IsLoadingInlines() override { return m_waitingForFrame ? 1 : 0; }
    void SetInUse(bool inUse) override;
    void ResetLayout() override { m_formatState = 2; }
    int IsComplete() override { return m_formatState == 3 ? 1 : 0; }
    void CheckLoaded() override;
    int HasFixedBoxes() override { return m_fixedBoxes; }
    int HasFixedBackgrounds() override { return m_fixedBackgrounds; }
    int HasBlinkingBoxes() override { return m_blinking; }
    HtmlDocument* GetHtmlDocument() override { return this; }
    // An image of the document decoded more rows (frame -1) or shows another frame: its boxes
    // ask the view for the repaint (image is the address's record).
    void AnimateImage(quintptr image, int frame) override;
    // Writes the document as plain text (80 columns, CR LF) over the file; a failure is told to
    // the window's user.
    void SaveAsText(const char* fileName) override;
    // The text of the element's boxes: its first box, and the boxes of the element in the lines
    // that follow that box's line, one blank between lines; at most size - 1 bytes and a NUL.
    // The bytes written.
    int GetElementText(const HtmlElement* element, char* buffer, int size) override;

    // The pointer, links and the keyboard focus (HtmlDocumentEvents.cpp). Points are in
    // document units; the "view" points of GetLinkAtPoint, GetElementAt and GetElementAtPoint
    // are relative to the visible area.
    // 1 nothing special, 2 a link or click was handled, 9 over an image shown as its icon.
    int HandleMouseEvent(int eventCode, int x, int y, bool pressed, bool shift, bool control) override;
    Url GetLinkAtPoint(int x, int y, const char** target, int* frameId) override;
    int GetImageMapArea(int x, int y, int* points, int* count, int* shape) override;
    HtmlElement* GetElementAt(int x, int y) override;
    HtmlElement* GetElementAtPoint(int x, int y) override;
    void TrackPointer(int x, int y) override;
    int MoveLinkFocus(int lowestType, int highestType, bool forward, int* rectangle) override;
    Url GetFocusedLinkURL(const char** target) override;
    // Form controls and the keyboard (HtmlDocumentFormFocus.cpp). The submission activating
    // the document point (or the element) would make, or null; the caller owns it.
    FormSubmitRequest* GetLinkElementAtPoint(int x, int y, HtmlElement* element, const char** targetName,
                                             int* frameId) override;
    // The control at the view point gets the keyboard focus; whether there was one.
    int FocusFormControlAt(int x, int y) override;
    // The next (previous) control gets the focus: radio step 0 any control, +1 the next button
    // of the focused radio group (checked), -1 the first control outside it.
    int MoveFormFocus(bool forward, int* rectangle, int radioStep) override;
    // The address the submission at the document point makes (empty: none).
    Url SubmitAtPoint(int x, int y, const char** target);
    // The form-control or image-button box with the keyboard focus (null: none).
    LayoutBox* GetFocusedFormBox() const { return m_focusedFormBox; }
    // The link element under the view point: an AREA of the image's map, the A around the hit
    // text or image (ismap: the image is a server-side map), an image INPUT; else null.
    HtmlElement* FindLinkAt(int x, int y, bool* ismap, LayoutBox** hitBox);
    // The A whose hover style shows (null: none).
    const HtmlElement* GetHoverElement() const;
    // The element the pointer is over, as the last move found it (null: none).
    HtmlElement* GetMouseElement() const { return m_mouseElement; }
    // The focused link's element (an AREA or the A), null when no link has the focus.
    HtmlElement* GetFocusedLinkElement() const;
    // Forgets the pointer and focus state that points into the layout (a new format).
    void ForgetPointerState();

    // The text selection and find (HtmlDocumentSelection.cpp). Selection points are view
    // points; the selection is state that the next paint of its boxes shows inverted.
    void StartSelection(int x, int y) override;
    void ExtendSelection(int x, int y) override;
    void ClearSelection() override;
    void SelectAll() override;
    int GetSelectedTextLength() override;
    int GetSelectedText(char* buffer, int size) override;
    bool FindText(const char* text, int length, bool forward, bool matchCase, bool wholeWord, bool again, int* x0,
                  int* y0, int* x1, int* y1) override;
    bool HasSelection() const { return m_selectionStart.box && m_selectionEnd.box; }
    // The selected text: CR LF between blocks and lines a break ends, a blank between the
    // lines of one block, nothing between boxes of one line.
    std::string SelectedText() const;
    // The two boxes are in one line: the nearest ancestors that place side by side are one box.
    static bool InSameLine(const LayoutBox* a, const LayoutBox* b);

    // Scripts' access to an element's style (HtmlDocumentStyle.cpp), by the style sheet
    // parser's property index: top, left, color, width, height, z-index, background,
    // background-color (the same colour as background) and visibility. Changes go into the
    // boxes and their style records and repaint at once.
    // A colour as "#rrggbb", visibility as its keyword; nothing when not set or unknown.
    std::optional<std::string> GetStyleString(const HtmlElement* element, int property) const;
    // 0 when unknown; the z-index of a box that is not placed is kAutoZIndex.
    int GetStyleNumber(const HtmlElement* element, int property) const;
    static constexpr int kAutoZIndex = -32768;
    // An invalid colour or an unknown keyword changes nothing.
    void SetStyleString(const HtmlElement* element, int property, const char* text);
    // Widths are held to 0..32767, heights to 0 and more; a colour is a number 0xRRGGBB.
    void SetStyleNumber(const HtmlElement* element, int property, int value);
    // The root box's background colour, when its style has a background record.
    void SetBackgroundColor(int32_t colour);
    // The first box of the element in document order (null: none, or no layout).
    LayoutBox* FindElementBox(const HtmlElement* element) const;

    // Reading positions and fragment jumps (HtmlDocumentPositions.cpp); the records are the
    // frames document's.
    void GoToAnchor(const char* name, int number) override;
    void SetHistoryNumber(int number) override;
    // Records the element and offset at the top of the view into the current record.
    void SavePosition();
    // Whether the current position can be applied now: with y, its y coordinate goes there;
    // without, both documents scroll there.
    bool ScrollToPosition(int* y);
    // The current record's element from a fragment name.
    void FindPositionElement(const char* name);
    // Looks the current record's fragment up when it has neither element nor number yet.
    void LocateFragment();
    bool IsPositionApplied() const { return m_positionApplied; }

    // Saves the text as the file; false with the reason when it cannot.
    bool SaveText(const char* fileName, std::string* error);

    // One layout run on the document's own stack; the area collects what moved boxes touched.
    int LayOutDocument(RepaintArea* area);
    // True when the layout is complete, or its deepest level is at the element or past it.
    bool HasLaidOut(const HtmlElement* element) const;
    // One format step: a layout run, the switch to the new layout, the repaint, and what the
    // document waits for next. True when the layout is complete.
    bool FormatStep(LogicalDocument* tree);
    void DropOldLayout();
    // Form controls (HtmlDocumentForms.cpp). The page's form values take the current value of
    // every control of the layout and, with keepWidgets, its widget (hidden until a layout
    // places it again).
    void KeepFormControls(LayoutBox* root, bool keepWidgets);
    // Hides the widgets of the layout (the page is no longer shown).
    void HideFormWidgets();
    // The frames document's form values (null without one).
    DocumentFormValues* GetFormValues() const;
    void ReleaseLayoutStack();
    void OnLoadComplete();

    int GetFormatState() const { return m_formatState; }
    LayoutBox* GetRootBox() const { return m_rootBox; }
    // The generated boxes of the document's layout, by element.
    const PseudoElements& GetPseudoElements() const { return m_pseudo; }
    // The boxes that show images and the images they show by number.
    DocumentImageList* GetImageList() const { return m_images.get(); }
    bool IsShowingOldLayout() const { return m_showingOldLayout; }
    bool HoldsOldLayout() const { return m_oldRootBox != nullptr; }
    // The run values of the document's layout for another run over its tree (the plain-text
    // writer); the device, sizes and root box are the caller's.
    void FillLayoutInfo(HTMLayoutInfo& info, LogicalDocument& tree);
    // The watch that sees each layout run and may set the runs' budget (null: none).
    void SetLayoutWatch(LayoutWatch* watch) { m_watch = watch; }

    // The layout host.
    bool IsFirstLinePending() const override { return m_firstLinePending; }
    void SetFirstLinePending(bool pending) override { m_firstLinePending = pending; }
    const HtmlElement* GetShownCard() const override { return m_shownCard; }
    void SetShownCard(const HtmlElement* card) override { m_shownCard = card; }
    const char* GetDocumentFragment() const override;
    int GetFrameMarginHeight() const override { return -1; }
    int GetFrameMarginWidth() const override { return -1; }
    const Url* GetNextLinkSource() const override { return nullptr; }
    const Url* GetCurrentLinkSource() const override { return nullptr; }
    void SetUsesLinkSources() override { m_linkSources = true; }
    // Background and list-marker images load as the frames document's inline images.
    Image StartImageLoad(const Url& url) override;
    // A script changed the image's SRC: the new address loads and the layout shows it.
    void ReloadElementImage(HtmlElement* element);

    // Inline frames (HtmlDocumentFrames.cpp). The layout places an IFRAME's frame: made, and
    // loading its address, on first use; moved on later layouts.
    LayoutFrame* PlaceInlineFrame(const HtmlElement* element, const Url* url, int x, int y, int width,
                                  int height) override;
    // The root of the inline frames (null: none placed yet); its children are the frames.
    FrameElement* GetInlineFrames() const { return m_inlineFrames.get(); }
    // The views of the inline frames the layout shows go (a print preview covers the page) or
    // come back.
    void ShowInlineFrameViews(bool show);
    // A load message for an address other than the page's own reaches every inline frame.
    void HandleFrameMessage(uint16_t msg, quintptr par1, quintptr par2);

private:
    // Writes the colour (the document's own form) into the element's boxes: the text colour,
    // or the background colour of boxes that have a background of their own.
    void SetStyleColour(const HtmlElement* element, int property, int32_t colour);
    // One end of the selection: a leaf box, the character index in it and its x offset.
    struct SelectionPoint {
        LayoutBox* box = nullptr;
        int index = 0;
        int offset = 0;
    };
    // The point of the text nearest to the document point inside the box's subtree.
    SelectionPoint TextPointIn(LayoutBox* box, int x, int y) const;
    // The leaf hit at the view point for a selection: an inline box, else (extending) a line
    // box, else the root.
    LayoutBox* SelectionHit(int x, int y, bool stopAtLine) const;
    // Asks the view to repaint the boxes from `from` to `to` (either order), their lines whole.
    void RepaintRange(const SelectionPoint& from, const SelectionPoint& to);
    // The element's boxes: the first, and those after it while they are the element's.
    std::vector<LayoutBox*> ElementBoxes(const HtmlElement* element) const;
    // Asks the view to repaint the box's rectangle (its bounds when it has them).
    void RepaintBox(const LayoutBox* box);
    // Forgets the selection and the find position without painting (the boxes go).
    void ForgetSelection();
    // The focused link loses the focus (its outline is repainted away).
    void ClearLinkFocus();
    // The layout on screen: the old one while it is shown, else the new one.
    LayoutBox* ShownRoot() const;
    // The deepest box at the document point (null: none).
    LayoutBox* HitBox(int x, int y) const;
    // The hit box at a view point (the scroll added); null for points past the coordinate range.
    LayoutBox* HitBoxAtViewPoint(int x, int y) const;
    // Repaints the box and the boxes of its element in the lines before and after it.
    void RepaintLinkBoxes(LayoutBox* box);
    // Draws the focused link's rectangle over a paint (HtmlDocumentPaint.cpp).
    void PaintFocusOutline();
    // The focused link's boxes: text inverted with "Invert Active Element", else outlined.
    void PaintFocusHighlight(OutputDevice* device);
    // A format step applies the position as soon as the layout reached it.
    void ApplyPositionInStep(bool complete);
    class DocumentPositions* Positions() const;
    // The first leaf box in document order that reaches below y (null: none).
    static LayoutBox* TopLeaf(LayoutBox* root, int y);
    bool RunFormatStep(LogicalDocument* tree);
    LogicalDocument* CurrentTree() const;
    bool ShowFlag() const;
    quintptr OwnId() const;
    void RegisterContinuation();
    void RemoveCallbacks();
    // Deletes the box tree with its pool current, then empties the pool.
    static void DropLayout(LayoutBox** root, MemoryPool* pool);

    FramesDocument* m_frames;
    bool m_rebuild = true;
    std::unique_ptr<MemoryPool> m_pool;
    std::unique_ptr<DocumentImageList> m_images;
    int m_documentMode = 0;
    LayoutBox* m_rootBox = nullptr;
    bool m_keepOldLayout = true;
    bool m_showingOldLayout = false;
    LayoutBox* m_oldRootBox = nullptr;
    std::unique_ptr<MemoryPool> m_oldPool;
    LayoutBox* m_secondOldRootBox = nullptr;
    std::unique_ptr<MemoryPool> m_secondOldPool;
    int m_zoomAtLastFormat = 0;
    bool m_inlineLoadsDone = false;
    bool m_fullRepaint = true;
    bool m_waitingForFrame = false;
    int m_formatState = 0;
    bool m_showImages = true;
    bool m_notifyWhenComplete = true;
    bool m_paintingLive = false;
    bool m_positionApplied = true;
    bool m_relayoutPending = false;
    bool m_linkSources = false;
    int32_t m_blinking = 0;
    int32_t m_fixedBackgrounds = 0;
    int32_t m_fixedBoxes = 0;
    LinkedList m_stack;
    // A size change during a format step reformats once the step is over.
    bool m_inFormatStep = false;
    bool m_reformatPending = false;
    bool m_firstLinePending = true;
    const HtmlElement* m_shownCard = nullptr;
    PseudoElements m_pseudo;
    LayoutWatch* m_watch = nullptr;
    // A print copy keeps the layout it was made with: nothing formats it again.
    bool m_printCopy = false;
    // The inline frames, children of a root without element or view.
    std::unique_ptr<FrameElement> m_inlineFrames;
    // Moves the inline frames to their boxes of the shown layout.
    void MoveInlineFrames(LayoutBox* root);
    // The frames go (with their pages) before the tree their elements belong to.
    void DropInlineFrames();
    // A complete layout hides the frames whose elements have no frame box in it (an IFRAME
    // laid out as content, an element the layout no longer shows); placing one shows it again.
    void HideUnplacedFrames();
    // Every inline frame the layout shows is marked in use or not; hidden ones stay hidden.
    void SetFramesInUse(bool inUse);
    std::vector<FrameElement*> m_hiddenFrames;
    // While a print copy is laid out, the document it copies: its inline frames give the
    // copy's frames their numbers and pages.
    HtmlDocument* m_printSource = nullptr;
    // The print copy's frame for an element: a frame without a view whose manager prints a
    // copy of the page the shown document's frame of that element shows.
    LayoutFrame* PlacePrintedFrame(const HtmlElement* element, int x, int y, int width, int height);

    // Pointer and focus state; the boxes belong to the shown layout and are forgotten by
    // every format.
    HtmlElement* m_mouseElement = nullptr;
    HtmlElement* m_mouseAreaImage = nullptr;
    LayoutBox* m_hoverLinkBox = nullptr;
    int m_pointerX = INT32_MIN;
    int m_pointerY = INT32_MIN;
    LayoutBox* m_focusedLinkBox = nullptr;
    LayoutBox* m_focusedFormBox = nullptr;
    HtmlElement* m_focusedArea = nullptr;
    bool m_areaOutlineDrawn = false;
    // The focused link's rectangle in document units (x0, y0, x1, y1): what a change of the
    // focus repaints; an AREA or image button shows it as an outline.
    bool m_hasFocusRect = false;
    // The focused link's first and last leaf boxes in document order (none for an AREA),
    // highlighted box by box after each paint.
    LayoutBox* m_focusFirstLeaf = nullptr;
    LayoutBox* m_focusLastLeaf = nullptr;
    int m_focusRect[4] = {0, 0, 0, 0};
    // The selection (state only: the paint inverts it) and where the last find ended.
    SelectionPoint m_selectionStart;
    SelectionPoint m_selectionEnd;
    bool m_startPrecedesEnd = true;
    LayoutBox* m_findBox = nullptr;
    int m_findPosition = 0;
    // The address of the last click on a server-side image map.
    std::string m_ismapText;
};
