// layout/engine/element/HTMLayoutElm.cpp
// The layout record's life (construction, reset, the float list) and its element queries.
#include "layout/engine/element/HTMLayoutElm.h"

#include "core/containers/LinkedList.h"
#include "core/memory/MemoryManager.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/CounterList.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/tables/TableRecord.h"

#include <QFont>

#include <algorithm>

// Sets up, clears and recycles the layout record of one open element, and answers questions about
// that element. Reset is the common starting point: construction runs it, and it frees what the
// record owns before blanking the fields. Ownership flags decide whether the float list and the
// table record are deleted or merely forgotten, because several levels can share one. The queries
// change nothing: they read the element's type, the computed style and the run's settings, and the
// geometric ones climb through Parent() to find a height or a box. Those that read style give
// useful answers only after the style has been computed.
HTMLayoutElm::HTMLayoutElm()
{
    // The field initialisers in the class have already made the pointers null and the ownership
    // flags 0, so the deletes inside Reset find nothing to free here.
    Reset();
}

HTMLayoutElm::~HTMLayoutElm()
{
    ClearFloatList(false);
    ClearPageList();
    delete static_cast<CounterList*>(counters);
    if (ownsTableState)
        delete Table();
}

HTMLayoutElm* HTMLayoutElm::New()
{
    if (MemoryManager* manager = MemoryManager::Instance()) {
        if (ListElement* record = manager->NewLayoutElement())
            return static_cast<HTMLayoutElm*>(record);
    }
    // Reached without a manager and also when the manager answers null, so callers get a record
    // either way.
    return new HTMLayoutElm();
}

void HTMLayoutElm::Release(HTMLayoutElm* record)
{
    if (!record)
        return;
    MemoryManager* manager = MemoryManager::Instance();
    if (manager && manager->layoutRecordFactory()) {
        manager->ReleaseLayoutElement(record);
        return;
    }
    delete record;
}

void HTMLayoutElm::Reset()
{
    // Has to run before the float fields are overwritten below, since it reads both the pointer
    // and the ownership flag to decide what to delete.
    ClearFloatList(false);
    element = nullptr;
    childCursor = nullptr;
    savedCursor = nullptr;
    keepCursor = 0;
    oldBox = nullptr;
    takenOver = 0;
    box = nullptr;
    driverWord1 = 0;
    lineBox = nullptr;
    floatList = nullptr;
    ownsFloatList = 0;
    markerBox = nullptr;
    markerX = 0;
    driverWord2 = 0;
    listCounter = -1;
    complete = 0;
    contentDone = 0;
    stopped = 0;
    tablePass = 0;
    laidOut = 0;
    waiting = 0;
    hidden = 0;
    atomic = 0;
    showsContent = 0;
    driverWord3 = 0;
    endedEarly = 0;
    pendingInlineBox = nullptr;
    trailingBlankBox = nullptr;
    trailingBlankX = 0;
    blankWidth = 0;
    lineHeight = 0;
    measuring = 0;
    widestItem = 0;
    widestLine = 0;
    currentWidth = 0;
    total = 0;
    // A table level's own record goes with it; the other levels only share theirs.
    if (ownsTableState)
        delete Table();
    tableState = nullptr;
    ownsTableState = 0;
    textSourceBox = nullptr;
    atLineStart = 1;
    displayOverride = 0;
    floatClearance = -1;
    stateFlags = 0;
    // The field is a void pointer, so the cast is what makes the CounterList destructor run.
    delete static_cast<CounterList*>(counters);
    counters = nullptr;
    // Swapping with an empty temporary gives the text's buffer back; clear() could keep the
    // capacity in a recycled record.
    std::string().swap(generatedContent);
    styleComputed = 0;
    ClearPageList();
    ResetStyleValues(style);
    linkRules.Clear();
    linkRulesKept = 0;
    // The link-state styles and the state rules are only dropped, not deleted: this record merely
    // refers to them.
    firstBoxLinkStates = nullptr;
    stateRules = nullptr;
}

void HTMLayoutElm::ClearFloatList(bool /*finish*/)
{
    if (!floatList)
        return;
    // A list borrowed from another level is left untouched, and only this record's pointer to it
    // goes.
    if (ownsFloatList) {
        // The entries only refer to boxes of the box tree; emptying from the last keeps the
        // neighbours valid while each goes.
        while (ListElement* last = floatList->Last())
            delete last;
        delete floatList;
    }
    floatList = nullptr;
    ownsFloatList = 0;
}

// Row groups and column groups are not block level here: the 55 that GetDefaultDisplay gives a
// TBODY answers false, while the 59 of a TR answers true.
bool HTMLayoutElm::IsBlockLevelDisplay(int display)
{
    switch (display) {
    case 49:  // block
    case 50:  // list-item
    case 52:  // compact
    case 53:  // table
    case 59:  // table-row
    case 60:  // table-cell
    case 61:  // table-caption
    case 62:  // table-column
    case 44:  // deck
        return true;
    default:
        return false;
    }
}

bool HTMLayoutElm::AcceptsCss() const
{
    if (!element)
        return false;
    switch (element->Type()) {
    case HE_TEXT:
    case HE_HEAD:
    case HE_BASE:
    case HE_SCRIPT:
    case HE_STYLE:
    case HE_META:
    case HE_LINK:
    case HE_PARAM:
    case HE_APPLET:
        return false;
    case HE_CAPTION:
        // A caption the markup did not contain itself (flagged as implied) takes no rules; a
        // written one does.
        return !element->HasFlag(HtmlElement::kImplied);
    default:
        return true;
    }
}

bool HTMLayoutElm::IsAtomic(const HTMLayoutInfo& info) const
{
    if (!element)
        return false;
    // Compared by identity, not by type: the run's generated-text element is atomic whatever its
    // type is.
    if (element == info.pseudo.generatedText)
        return true;
    switch (element->Type()) {
    case HE_TEXT:
    case HE_IMG:
    case HE_INPUT:
    case HE_SELECT:
    case HE_KEYGEN:
    case HE_TEXTAREA:
    case HE_EMBED:
    case HE_APPLET:
    case HE_OBJECT:
    case HE_BR:
        return true;
    case HE_IFRAME:
        return info.settings.iframes;
    case HE_ANY:
        // Depends on the computed style, so the answer for an unknown element can change once its
        // replace value is set.
        return style.replace != nullptr;
    default:
        return false;
    }
}

int HTMLayoutElm::GetDefaultDisplay(const HTMLayoutInfo& info) const
{
    if (!element)
        return 48;
    const int type = element->Type();
    // Atomic elements are settled before the type switch, and types numbered after HE_BLOCKQUOTE
    // get 48 without being looked up. A new type placed after it in the enumeration therefore
    // never reaches the cases below.
    if (IsAtomic(info) || type > HE_BLOCKQUOTE)
        return 48;
    switch (type) {
    case HE_DOC_ROOT:
    case HE_P:
    case HE_LI:
    case HE_UL:
    case HE_OL:
    case HE_DL:
    case HE_DT:
    case HE_DD:
    case HE_H1:
    case HE_H2:
    case HE_H3:
    case HE_H4:
    case HE_H5:
    case HE_H6:
    case HE_HR:
    case HE_BQ:
    case HE_PRE:
    case HE_DIR:
    case HE_DIV:
    case HE_XMP:
    case HE_MENU:
    case HE_FORM:
    case HE_HTML:
    case HE_OBJECT:
    case HE_CENTER:
    // Reached only with inline frames switched off. When they are on, IsAtomic has already
    // answered true and the result was 48.
    case HE_IFRAME:
    case HE_ADDRESS:
    case HE_ISINDEX:
    case HE_LISTING:
    case HE_FIELDSET:
    case HE_PLAINTEXT:
    case HE_BLOCKQUOTE:
        return 49;
    case HE_BODY: {
        const HtmlElement* parent = element->ParentElement();
        // A BODY inside NOFRAMES becomes a block only while frames are off; with frames on it gets
        // 1, like TITLE or SCRIPT.
        if (!parent || parent->Type() == HE_DOC_ROOT || (parent->Type() == HE_NOFRAMES && !info.settings.frames))
            return 49;
        return 1;
    }
    case HE_MAP:
    case HE_AREA:
    case HE_META:
    case HE_BASE:
    case HE_LINK:
    case HE_TITLE:
    case HE_STYLE:
    case HE_SCRIPT:
        return 1;
    default:
        break;
    }
    // Without table support the table parts become plain blocks: a TD gives 49 here instead of the
    // 60 below.
    if (!info.settings.tables) {
        switch (type) {
        case HE_TABLE:
        case HE_TR:
        case HE_TH:
        case HE_TD:
        case HE_COL:
        case HE_CAPTION:
        case HE_COLGROUP:
        case HE_TBODY:
        case HE_THEAD:
        case HE_TFOOT:
            return 49;
        default:
            return 48;
        }
    }
    switch (type) {
    case HE_TABLE:
        return 53;
    case HE_TR:
        return 59;
    case HE_TH:
    case HE_TD:
        return 60;
    case HE_COL:
        return 62;
    case HE_CAPTION:
        return 61;
    case HE_COLGROUP:
        return 56;
    case HE_TBODY:
        return 55;
    case HE_THEAD:
        return 57;
    case HE_TFOOT:
        return 58;
    default:
        return 48;
    }
}

// The search starts at the row, so the cell's own VALIGN is not considered. The nearest value
// wins: row, then row group, then table, and 84 when none is set. A stored 0 counts as not set.
int HTMLayoutElm::GetCellVerticalAlign() const
{
    const HtmlElement* row = element ? element->ParentElement() : nullptr;
    if (!row)
        return 84;
    if (int v = row->GetNumberAttr(ATTR_VALIGN, 0))
        return v;
    const HtmlElement* table = row->ParentElement();
    if (table) {
        const int t = table->Type();
        // The row's parent may be a row group or the table itself; a group is asked first and then
        // stepped over, so that the check below sees the table.
        if (t == HE_THEAD || t == HE_TBODY || t == HE_TFOOT) {
            if (int v = table->GetNumberAttr(ATTR_VALIGN, 0))
                return v;
            table = table->ParentElement();
        }
    }
    // The column alignments of the table layout state come here once tables are laid out.
    if (table && table->Type() == HE_TABLE) {
        if (int v = table->GetNumberAttr(ATTR_VALIGN, 0))
            return v;
    }
    return 84;
}

int HTMLayoutElm::GetPercentHeightBase(const HTMLayoutInfo& info, int position) const
{
    if (position == 3)
        return info.viewHeight;
    const bool absolute = position == 10;
    for (const HTMLayoutElm* a = Parent(); a; a = a->Parent()) {
        // A level whose height was resolved keeps it as the outer height (margins, paddings
        // and borders added), so the same sum comes off again. An absolutely positioned
        // element counts from the padding box of its positioned container.
        const HTMLayoutProps& as = a->style;
        // Tested before the element type, so a BODY or TABLE with a resolved height supplies that
        // height instead of the fallbacks below. For absolute positioning, static levels (31) are
        // passed over.
        if (a->box && as.height != HTMLayoutProps::kUnsetHeight && as.height >= 0 && (!absolute || as.position != 31)) {
            int64_t inside = int64_t {as.marginTop} + as.marginBottom + as.border[HTMLayoutProps::kTop].width +
                as.border[HTMLayoutProps::kBottom].width;
            if (!absolute)
                inside += int64_t {as.paddingTop} + as.paddingBottom;
            // With height 200, margins 10 and 10, borders 1 and 1 and paddings 5 and 5, the result
            // is 168, or 178 for an absolutely positioned element. The sum is made in 64 bits and
            // clamped, so insets larger than the height give 0.
            return static_cast<int>(std::clamp<int64_t>(int64_t {as.height} - inside, 0, 32767));
        }
        const int type = a->element ? a->element->Type() : -1;
        if (type == HE_BODY)
            return info.viewHeight < 0 ? 0 : info.viewHeight;
        if (type == HE_TABLE)
            return 0;
    }
    return info.viewHeight;
}

LayoutBox* HTMLayoutElm::GetContainingBox(const HTMLayoutInfo& info) const
{
    // Fixed positioning starts with no level at all, so both loops are skipped and the root box is
    // the answer.
    const HTMLayoutElm* level = style.position == 3 ? nullptr : Parent();
    if (level && element && element->Type() == HE_CAPTION) {
        // Past the row groups and the table itself.
        while (level && level->element &&
               (level->style.display == 55 || level->style.display == 57 || level->style.display == 58 ||
                level->element->Type() == HE_TABLE)) {
            // Noted before the step up, because the loop must end just above the first table.
            // Going on would also skip the outer table or row group of a nested one.
            const bool table = level->element->Type() == HE_TABLE;
            level = level->Parent();
            if (table)
                break;
        }
    }
    for (; level; level = level->Parent()) {
        // An absolutely positioned element accepts a box of any kind from a level that is not
        // static, wrappers included; in normal flow wrappers are passed over.
        if (style.position == 10) {
            if (level->style.position != 31 && level->box)
                return level->box;
        } else if (level->box && level->box->GetType() != LayoutBox::KindWrapper) {
            return level->box;
        }
    }
    return info.ContentRoot();
}

int HTMLayoutElm::GetAvailableWidth(const HTMLayoutInfo& info) const
{
    if (measuring)
        return 0;
    // This local hides the record's own box field: the width comes from the container, not from
    // the element's box.
    const LayoutBox* box = GetContainingBox(info);
    return box ? box->GetContentWidth() : info.viewWidth;
}
