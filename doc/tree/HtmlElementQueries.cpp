// doc/tree/HtmlElementQueries.cpp
// The read side of the tree: collections, links, lists, framesets, alignment, form controls, areas.
#include "doc/attr/AttrValue.h"
#include "doc/attr/NumberList.h"
#include "doc/attr/PluginParameterList.h"
#include "doc/tree/AreaGeometry.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "url/registry/Url.h"

#include <cstring>

namespace {

// Answers questions about a built tree without changing it. Collection and type queries hand a
// test to CountInSubtree or NthInSubtree, which walk in document order and stop at the node that
// AfterSubtree gives. Other queries read an element's attributes and fill in defaults, and list
// type, cell colour and alignment may also ask the parent. Frameset counts repeat the single-entry
// parser until it fails. Image map lookup goes from an image through its usemap to the areas of
// the map.
bool NameIs(const HtmlElement* e, const char* name)
{
    const char* own = e->GetName();
    return own && name && std::strcmp(own, name) == 0;
}

bool IdIs(const HtmlElement* e, const char* name)
{
    const char* id = e->GetId();
    return id && name && std::strcmp(id, name) == 0;
}

bool IsControl(int type)
{
    return type == HE_INPUT || type == HE_SELECT || type == HE_OPTION || type == HE_KEYGEN || type == HE_BUTTON ||
        type == HE_TEXTAREA;
}

// Whether the element belongs to the collection kind, before any name filter.
bool IsMember(const HtmlElement* e, int kind)
{
    const int t = e->Type();
    if (t == HE_TEXT || t == HE_DOC_ROOT)
        return false;
    switch (kind) {
    case 0:
        return true;
    case 1:
        return t == HE_OPTION;
    case 2:
        return t == HE_IMG;
    case 3:
        return IsControl(t);
    case 4:
        return t == HE_OBJECT || t == HE_APPLET;
    case 5:
        // A link needs HREF, while kind 7 needs a name, so an A that has both is counted in both
        // kinds.
        return (t == HE_AREA || t == HE_A) && e->HasAttr(ATTR_HREF);
    case 6:
        return t == HE_FORM;
    case 7:
        return t == HE_A && e->GetName();
    case 8:
        return t == HE_FORM || t == HE_IMG || t == HE_IFRAME;
    default:
        return false;
    }
}

// Kind 0 ignores the name, so its counts and indexes cover all elements even when a name is given;
// MatchesByName does use the name there.
bool IsCountedMember(const HtmlElement* e, int kind, const char* name)
{
    if (!IsMember(e, kind))
        return false;
    return kind == 0 || !name || NameIs(e, name);
}

// Whether the element is found by name in the collection kind.
bool MatchesByName(const HtmlElement* e, int kind, const char* name)
{
    const int t = e->Type();
    if (t == HE_TEXT || t == HE_DOC_ROOT)
        return false;
    bool byName = false;
    // Ids match whatever the element's type: in kind 6 an element that is no FORM is still found
    // by its id. Kinds 7 and 8 turn this off and go by name alone, and kind 1 goes by id alone.
    bool byId = true;
    switch (kind) {
    case 0:
        byName = true;
        break;
    case 1:
        break;
    case 2:
        byName = t == HE_IMG;
        break;
    case 3:
        byName = IsControl(t);
        break;
    case 4:
        byName = t == HE_OBJECT || t == HE_APPLET;
        break;
    case 5:
        byName = (t == HE_AREA || t == HE_A) && e->HasAttr(ATTR_HREF);
        break;
    case 6:
        byName = t == HE_FORM;
        break;
    case 7:
        byName = t == HE_A;
        byId = false;
        break;
    case 8:
        byName = t == HE_FORM || t == HE_IMG || t == HE_IFRAME;
        byId = false;
        break;
    default:
        return false;
    }
    return (byName && NameIs(e, name)) || (byId && IdIs(e, name));
}

// The first node after the subtree of e in document order.
const HtmlElement* AfterSubtree(const HtmlElement* e)
{
    // Climbs until e or an ancestor has a next sibling. Null means that the subtree reaches the
    // end of the tree, and the walks then run until NextInTree() gives null.
    for (; e; e = e->ParentElement()) {
        if (e->NextSiblingElement())
            return e->NextSiblingElement();
    }
    return nullptr;
}

// With countSelf false only the top element is left out; its descendants are still walked and
// tested.
template <typename Pred>
int CountInSubtree(const HtmlElement* top, bool countSelf, Pred pred)
{
    int count = 0;
    const HtmlElement* stop = AfterSubtree(top);
    for (const HtmlElement* e = top; e && e != stop; e = e->NextInTree()) {
        if ((e != top || countSelf) && pred(e))
            ++count;
    }
    return count;
}

// index is both the request and the remainder: each match passed lowers it by one. With index 5
// and three matches the result is null and index comes back as 2, so a caller can carry on in
// another subtree.
template <typename Pred>
HtmlElement* NthInSubtree(HtmlElement* top, int& index, Pred pred)
{
    const HtmlElement* stop = AfterSubtree(top);
    for (HtmlElement* e = top; e && e != stop; e = e->NextInTree()) {
        if (pred(e)) {
            if (index == 0)
                return e;
            --index;
        }
    }
    return nullptr;
}

bool ParseDecimalPrefix(const char*& p, int& value)
{
    if (*p < '0' || *p > '9')
        return false;
    int64_t n = 0;
    while (*p >= '0' && *p <= '9') {
        // Growth stops once the limit is reached, so n cannot overflow 64 bits however many digits
        // follow, yet those digits are still consumed. 2147483648 comes out as 2147483647.
        if (n < INT32_MAX)
            n = n * 10 + (*p - '0');
        ++p;
    }
    value = static_cast<int>(n > INT32_MAX ? INT32_MAX : n);
    return true;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

}  // namespace

// Reads the entry at a zero-based index of a comma-separated list. "50%,2*,100" gives 50 with kind
// 1, 2 with kind 0 and 100 with kind 2.
bool ParseFramesetLength(const char* list, int index, int& value, int& kind)
{
    if (!list)
        return false;
    const char* p = list;
    for (int i = 0; i < index; ++i) {
        p = std::strchr(p, ',');
        if (!p)
            return false;
        ++p;
    }
    while (IsSpace(*p))
        ++p;
    // A bare star means the same as "1*".
    if (*p == '*') {
        value = 1;
        kind = 0;
        return true;
    }
    if (!ParseDecimalPrefix(p, value))
        return false;
    // The fraction is dropped, not rounded, but must be skipped so that the unit behind it is
    // seen: "12.9%" gives 12 with kind 1.
    while ((*p >= '0' && *p <= '9') || *p == '.')
        ++p;
    while (IsSpace(*p))
        ++p;
    kind = *p == '*' ? 0 : *p == '%' ? 1 : 2;
    return true;
}

HtmlElement* HtmlElement::FindInCollection(int kind, const char* name, int& counter)
{
    // Without a name nothing is found here, whereas in GetCollectionItem a null name means no
    // filter.
    if (!name)
        return nullptr;
    return NthInSubtree(this, counter, [&](const HtmlElement* e) { return MatchesByName(e, kind, name); });
}

int HtmlElement::CountCollection(int kind, const char* name, bool countSelf) const
{
    return CountInSubtree(this, countSelf, [&](const HtmlElement* e) { return IsCountedMember(e, kind, name); });
}

// This element is a candidate too, so the indexes agree with a CountCollection made with countSelf
// true.
HtmlElement* HtmlElement::GetCollectionItem(int kind, int& index, const char* name)
{
    return NthInSubtree(this, index, [&](const HtmlElement* e) { return IsCountedMember(e, kind, name); });
}

int HtmlElement::CountElementsOfType(int type, const char* name, bool countSelf) const
{
    return CountInSubtree(this, countSelf,
                          [&](const HtmlElement* e) { return e->Type() == type && (!name || NameIs(e, name)); });
}

HtmlElement* HtmlElement::GetNthElementOfType(int type, int& index, const char* name)
{
    return NthInSubtree(this, index, [&](const HtmlElement* e) {
        return e->Type() == type && e->Type() != HE_DOC_ROOT && (!name || NameIs(e, name));
    });
}

bool HtmlElement::IsVisitedLink() const
{
    const Url* url = GetAnchorHRef();
    return url && url->IsVisited();
}

const char* HtmlElement::GetAnchorURLName() const
{
    const Url* url = GetAnchorHRef();
    return url ? url->Name(0) : nullptr;
}

const char* HtmlElement::GetAnchorFragment() const
{
    const Url* url = GetAnchorHRef();
    return url ? url->GetAnchorName() : nullptr;
}

const Url* HtmlElement::GetImageURL() const
{
    switch (Type()) {
    case HE_TH:
    case HE_TD:
    case HE_BODY:
        return GetUrlAttr(ATTR_BACKGROUND);
    case HE_IMG:
    case HE_INPUT:
        return GetUrlAttr(ATTR_SRC);
    case HE_OBJECT:
        return GetUrlAttr(ATTR_DATA);
    default:
        return nullptr;
    }
}

int HtmlElement::GetListType() const
{
    const int t = Type();
    if (t != HE_LI && t != HE_UL && t != HE_OL && t != HE_MENU)
        return 1;
    const int value = t == HE_MENU ? 1 : GetNumberAttr(ATTR_TYPE, 1);
    // An explicit type wins. The value 1 stands for "not set" and leads on to the defaults below.
    if (value != 1)
        return static_cast<int16_t>(value);
    // An LI takes its list's type: inside an OL without TYPE it gets 99, inside a UL 96, and under
    // a parent that is no list element 1.
    if (t == HE_LI)
        return ParentElement() ? ParentElement()->GetListType() : 1;
    if (t == HE_OL)
        return 99;
    return 96;
}

int HtmlElement::GetListItemValue() const
{
    // START is preferred, but a missing or negative one gives way to VALUE, and with neither the
    // result is 0.
    const int start = GetNumberAttr(ATTR_START, -1);
    return start >= 0 ? start : GetNumberAttr(ATTR_VALUE, 0);
}

int HtmlElement::GetPluginParams(char**& names, char**& values) const
{
    const auto* list =
        reinterpret_cast<const PluginParameterList*>(GetAttr(ATTR_PLUGIN_PARAMETERS, ATTR_TYPE_PLUGIN_PARAMETERS, 0));
    // The caller receives the list's own arrays, not copies, so they must not be used after the
    // attribute's list is gone.
    names = list ? list->names : nullptr;
    values = list ? list->values : nullptr;
    return list ? list->count : 0;
}

bool HtmlElement::GetFramesetRow(int index, int& value, int& kind) const
{
    return OfType(HE_FRAMESET) && ParseFramesetLength(GetRowsText(), index, value, kind);
}

bool HtmlElement::GetFramesetCol(int index, int& value, int& kind) const
{
    return OfType(HE_FRAMESET) && ParseFramesetLength(GetColsText(), index, value, kind);
}

int HtmlElement::CountFramesetRows() const
{
    int n = 0, value = 0, kind = 0;
    // Counting ends at the first entry that cannot be read, not only at the end of the list.
    // "50%,*" succeeds at 0 and 1 and fails at 2, which gives 2.
    while (GetFramesetRow(n, value, kind))
        ++n;
    return n;
}

int HtmlElement::CountFramesetCols() const
{
    int n = 0, value = 0, kind = 0;
    while (GetFramesetCol(n, value, kind))
        ++n;
    return n;
}

int HtmlElement::GetBgColor() const
{
    const int t = Type();
    if (t != HE_TD && t != HE_TH && t != HE_TABLE)
        return -1;
    const int own = GetNumberAttr(ATTR_BGCOLOR, -1);
    if (own != -1 || t == HE_TABLE)
        return own;
    const HtmlElement* parent = ParentElement();
    // A cell without its own colour looks only at a TR directly above it, never at the table; -1
    // means no colour.
    return parent && parent->Type() == HE_TR ? parent->GetNumberAttr(ATTR_BGCOLOR, -1) : -1;
}

int HtmlElement::GetAlign(bool useDefaults) const
{
    const int t = Type();
    int value;
    if (t == HE_P || (t >= HE_H1 && t <= HE_H6) || t == HE_DIV)
        value = GetNumberAttr(ATTR_ALIGN, 4);
    else if (t == HE_HR || t == HE_TH || t == HE_TR || t == HE_TD || t == HE_TABLE)
        value = GetNumberAttr(ATTR_ALIGN, 0);
    else if (t == HE_CAPTION)
        value = GetNumberAttr(ATTR_ALIGN, 3);
    else
        value = useDefaults ? 4 : 0;
    // Only the low byte of the attribute value carries the alignment; 0 means that none is set.
    value &= 0xFF;
    if (value != 0 || !useDefaults)
        return value;
    if ((t == HE_TD || t == HE_TH) && ParentElement()) {
        // The parent is asked without defaults, so that a row without ALIGN answers 0 and the
        // cell's own default applies: 6 for a TH, 4 for a TD. With defaults the row would answer 4
        // and a TH would never reach 6.
        const int inherited = ParentElement()->GetAlign(false);
        if (inherited != 0)
            return inherited;
    }
    if (t == HE_TH)
        return 6;
    if (t == HE_CAPTION)
        return 3;
    return 4;
}

int HtmlElement::GetFormNr() const
{
    // A FORM keeps its own number in a different attribute from the elements that belong to it.
    // Both sides go through this method, which is what lets GetFormElement compare them.
    if (OfType(HE_FORM))
        return GetNumberAttr(ATTR_ELEMENT_NUMBER, -1);
    if (OfType(HE_ISINDEX))
        return 0;
    return GetNumberAttr(ATTR_FORM_NUMBER, -1);
}

int HtmlElement::GetInputSize() const
{
    const int size = GetNumberAttr(ATTR_SIZE, 0);
    // Only input types 1 and 8 have a default width; for other types 0 is passed on as "no size
    // given".
    if (size == 0 && OfType(HE_INPUT) && (GetInputType() == 1 || GetInputType() == 8))
        return 20;
    return size;
}

int HtmlElement::GetRowsOrCols(bool rows) const
{
    const int code = rows ? ATTR_ROWS : ATTR_COLS;
    const int value = GetNumberAttr(code, 0);
    // An attribute that is present is taken as it is, even when it is 0; the SIZE fallback is for
    // TEXTAREA and INPUT without it.
    if (value != 0 || HasAttr(code) || (!OfType(HE_TEXTAREA) && !OfType(HE_INPUT)))
        return value;
    // SIZE as "R,C".
    if (const char* size = GetStringAttr(ATTR_SIZE)) {
        const char* comma = std::strchr(size, ',');
        if (comma && comma[1]) {
            // With SIZE "5,40" rows are read from the start and stop at the comma, giving 5, and
            // columns are read behind it, giving 40. Text that does not start with a digit leaves
            // n at 0.
            const char* p = rows ? size : comma + 1;
            int n = 0;
            ParseDecimalPrefix(p, n);
            return n;
        }
    }
    return OfType(HE_TEXTAREA) ? 1 : 0;
}

// Numbers run from 1 for this element in document order. If the target is not in the subtree,
// found stays false and the result is the number of elements walked.
int HtmlElement::GetElementNumber(const HtmlElement* target, bool& found) const
{
    found = false;
    int number = 0;
    const HtmlElement* stop = AfterSubtree(this);
    for (const HtmlElement* e = this; e && e != stop; e = e->NextInTree()) {
        ++number;
        if (e == target) {
            found = true;
            break;
        }
    }
    return number;
}

// The inverse of GetElementNumber when counter starts at 0. The counter is not reset here, so
// numbering can continue over several subtrees.
HtmlElement* HtmlElement::GetElementByNumber(int number, int& counter)
{
    const HtmlElement* stop = AfterSubtree(this);
    for (HtmlElement* e = this; e && e != stop; e = e->NextInTree()) {
        if (++counter == number)
            return e;
    }
    return nullptr;
}

// Searches from behind this element to the end of the tree, not just inside the form. Membership
// is decided by form number, so a control outside the FORM's subtree is found as well.
HtmlElement* HtmlElement::NextFormElement(int formNr, bool withOptions, bool withImages) const
{
    for (HtmlElement* e = NextInTree(); e; e = e->NextInTree()) {
        const int t = e->Type();
        const bool control = t == HE_TEXTAREA || t == HE_SELECT || t == HE_INPUT || t == HE_KEYGEN ||
            (withImages && t == HE_IMG) || (withOptions && t == HE_OPTION);
        if (control && e->GetFormNr() == formNr)
            return e;
    }
    return nullptr;
}

HtmlElement* HtmlElement::GetFormElement()
{
    const int formNr = GetFormNr();
    // The walk begins with this element, so a FORM finds itself at once.
    for (HtmlElement* e = this; e; e = static_cast<HtmlElement*>(e->Prev())) {
        if ((e->Type() == HE_FORM || e->Type() == HE_ISINDEX) && e->GetFormNr() == formNr)
            return e;
    }
    return nullptr;
}

bool HtmlElement::AreaContains(int x, int y, const Url** url) const
{
    if (!OfType(HE_AREA))
        return false;
    const auto* coords = reinterpret_cast<const NumberList*>(GetAttr(ATTR_COORDS, ATTR_TYPE_NUMBER_LIST, 0));
    if (!coords || !coords->numbers)
        return false;
    const int32_t* n = coords->numbers;
    bool hit = false;
    switch (GetShape()) {
    case 1:
        // The edges belong to the rectangle: for 10,10,50,30 the point 50,30 is a hit and 51,30 is
        // not.
        hit = coords->count >= 4 && n[0] <= x && x <= n[2] && n[1] <= y && y <= n[3];
        break;
    case 2:
        hit = coords->count >= 3 && InAreaCircle(n, x, y);
        break;
    case 3:
        // Coordinates are taken in pairs and an odd last number is dropped: 7 numbers make 3
        // points.
        hit = coords->count >= 2 && InAreaPolygon(n, coords->count / 2, x, y);
        break;
    default:
        break;
    }
    // url is written only for a hit with an HREF and without NOHREF; otherwise it keeps the
    // caller's value, so the caller must initialise it.
    if (hit && url && !HasAttr(ATTR_NOHREF)) {
        if (const Url* href = GetUrlAttr(ATTR_HREF))
            *url = href;
    }
    return hit;
}

HtmlElement* HtmlElement::GetAreaAtPos(const LogicalDocument& document, int x, int y) const
{
    HtmlElement* root = document.GetRoot();
    const Url* address = document.GetData()->documentUrl;
    if (!OfType(HE_IMG) || !root || !address)
        return nullptr;
    const Url* usemap = GetImageUsemap();
    // Only maps in the same document are looked up: the usemap must share the document address's
    // rep, and its fragment then names the map.
    if (!usemap || usemap->IsEmpty() || usemap->GetRep() != address->GetRep())
        return nullptr;
    HtmlElement* map = root->FindByNameOrId(usemap->GetAnchorName());
    if (!map)
        return nullptr;
    HtmlElement* fallback = nullptr;
    for (HtmlElement* c = map->FirstChildElement(); c; c = c->NextSiblingElement()) {
        // The first area that contains the point wins, so the order of the areas decides where
        // they overlap.
        if (c->AreaContains(x, y, nullptr))
            return c;
        // A shape 0 area never hits by itself and is only remembered, so it cannot hide a later
        // area that does contain the point. With several of them the last one counts.
        if (c->OfType(HE_AREA) && c->GetShape() == 0)
            fallback = c;
    }
    return fallback;
}
