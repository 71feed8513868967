// layout/engine/HTMLayoutInfo.h
// The state of one layout run that belongs to no element: document, device, view and run flags.
#pragma once

#include "layout/style/LayoutSettings.h"

#include <cstddef>
#include <cstdint>

class DocumentFormValues;
class HTMLayoutElm;
class HtmlElement;
class LayoutBox;
class LayoutHost;
class LinkedList;
class StyleDevice;
struct LogicalDocumentData;

// The shared elements that stand for generated content (null while none are made).
struct PseudoElements {
    const HtmlElement* firstLine = nullptr;
    const HtmlElement* firstLetter = nullptr;
    const HtmlElement* before = nullptr;
    const HtmlElement* after = nullptr;
    const HtmlElement* generatedText = nullptr;
    // The missing parts of tables: a TABLE, a TR and a TD.
    const HtmlElement* table = nullptr;
    const HtmlElement* row = nullptr;
    const HtmlElement* cell = nullptr;
};

// Built on the stack by the document for each run and passed to every layout operation.
struct HTMLayoutInfo {
    LayoutHost* document = nullptr;
    StyleDevice* device = nullptr;
    LogicalDocumentData* documentData = nullptr;
    void* imageList = nullptr;
    DocumentFormValues* formValues = nullptr;
    int32_t showImages = 1;
    int32_t loadImages = 1;
    LayoutBox* rootBox = nullptr;
    // The root box of the layout the document still shows while it lays itself out again (a
    // reformat), null otherwise: blocks find their old boxes in it, and a table of an unchanged
    // fixed width copies its old content instead of laying it out.
    LayoutBox* oldRootBox = nullptr;
    int32_t pageBackgroundPending = 1;
    int32_t fixedBackground = 0;
    int32_t fixedBox = 0;
    int32_t blinking = 0;
    int32_t wordWidthCache = 1;
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    char* generatedText = nullptr;
    uint32_t generatedTextCapacity = 0;
    // Paged layout (the print copy): the current page's index (0 while the first page is
    // built), its box in the page set, and the lowest y its content may reach (absolute);
    // pageHeader puts a header and a footer line on each page.
    int32_t paged = 0;
    int32_t pageBottom = 0;
    int32_t pageIndex = 0;
    LayoutBox* pageBox = nullptr;
    const HtmlElement* breakElement = nullptr;
    int32_t pageHeader = 0;
    // The title and address the page header and footer show (not owned; may be null).
    const char* pageTitle = nullptr;
    const char* pageUrl = nullptr;
    // Levels taken out of the stack during the run (an ended :first-line level): callers up
    // the call chain may still read them, so the driver releases them when the run ends. Null
    // outside a run: such a level is released at once.
    LinkedList* retiredLevels = nullptr;
    // Told of every style the run computes (null: nobody listens).
    class LayoutStyleObserver* styleObserver = nullptr;

    // Read once per run: the preferences of the document's mode, the CSS mode itself (0
    // document mode, 1 user mode), the document's text colour and the pseudo elements.
    LayoutSettings settings;
    int cssMode = 0;
    int32_t documentTextColour = -1;
    PseudoElements pseudo;

    // The box the root level's boxes go into: the content box of the current page in paged
    // layout, else the root box.
    LayoutBox* ContentRoot() const;
    // The page bottom of the current page: the content box's absolute top plus its height,
    // less its bottom padding (the page margin).
    void UpdatePageBottom();
    // Moves the current page to the page of that index (1 is the first) and updates the page
    // bottom; on a page device a page whose orientation differs from the view's swaps the
    // view's width and height.
    void SetPage(int index);
    // The page's content box takes the page's content height: a lower one grows to it, a taller
    // one is clipped to it.
    void FitPage(LayoutBox* page);

    // The generated-text buffer: emptied for each pseudo element's content, appended to item
    // by item (made with 256 bytes on first use, growing by what is missing plus 256). The run
    // frees it when it ends.
    void ClearGeneratedText();
    void AppendGeneratedText(const char* text, size_t length);
    size_t GeneratedTextLength() const;
    // The text of counter() (kind other than counters()) or counters() with the argument as
    // written ("name", "name, style", "name, 'separator', style") for the level's element;
    // nothing for an argument that does not read.
    void AppendCounterText(const HTMLayoutElm* record, int kind, const char* argument);
};
