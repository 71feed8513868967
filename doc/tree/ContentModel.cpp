// doc/tree/ContentModel.cpp
// The content-model table: sets of child types per open element type.
#include "doc/tree/ContentModel.h"

#include "doc/html/HtmlNames.h"

#include <bitset>
#include <initializer_list>

namespace {

// Bit 0 is text, bits 1-102 the types 256-357.
using TypeSet = std::bitset<104>;

// Answers containment questions with one bit test: the child type becomes a bit number, the open
// type picks a set, and the query reads that bit. Sets shared by several element types sit in one
// struct, where wider ones are built from narrower ones; the rest are statics beside the switch,
// made on the first query. A type with no bit gives -1, which the public query checks for but the
// set builders do not.
int Bit(int type)
{
    if (type == HE_TEXT)
        return 0;
    // Type 256 gets bit 1 and type 357 bit 102, which leaves bit 0 to text.
    if (type >= HE_A && type <= HE_BLOCKQUOTE)
        return type - HE_A + 1;
    return -1;
}

// Each listed type must have a bit: -1 turned into size_t lies far past the set's size, and set()
// then throws std::out_of_range.
TypeSet Of(std::initializer_list<int> types)
{
    TypeSet set;
    for (int t : types)
        set.set(static_cast<size_t>(Bit(t)));
    return set;
}

// The set is taken by value, so the one passed in keeps its bits. Naming a type that it lacks
// changes nothing.
TypeSet Without(TypeSet set, std::initializer_list<int> types)
{
    for (int t : types)
        set.reset(static_cast<size_t>(Bit(t)));
    return set;
}

// Members are initialised in declaration order and build on each other: f needs t, f2 needs f, g
// needs f2, pre needs t and button needs f. Moving one above its source would read a set that is
// not yet constructed.
struct Sets {
    TypeSet text = Of({HE_TEXT});
    TypeSet t = Of({HE_TEXT,   HE_A,      HE_I,       HE_B,       HE_U,       HE_S,        HE_Q,        HE_BR,
                    HE_EM,     HE_TT,     HE_IMG,     HE_KBD,     HE_VAR,     HE_MAP,      HE_WBR,      HE_BIG,
                    HE_DFN,    HE_SUB,    HE_SUP,     HE_BDO,     HE_FONT,    HE_NOBR,     HE_BASE,     HE_CITE,
                    HE_CODE,   HE_SAMP,   HE_SPAN,    HE_ABBR,    HE_INPUT,   HE_SMALL,    HE_IMAGE,    HE_EMBED,
                    HE_PARAM,  HE_OBJECT, HE_APPLET,  HE_STRIKE,  HE_STRONG,  HE_SELECT,   HE_SCRIPT,   HE_KEYGEN,
                    HE_BUTTON, HE_IFRAME, HE_BGSOUND, HE_NOEMBED, HE_ACRONYM, HE_TEXTAREA, HE_BASEFONT, HE_NOSCRIPT});
    // Anything added to t also arrives here, and through f in f2, g, button and the statics
    // derived from them.
    TypeSet f = t | Of({HE_P,    HE_UL,   HE_OL,    HE_DL,    HE_H1,      HE_H2,      HE_H3,       HE_H4,
                        HE_H5,   HE_H6,   HE_HR,    HE_BQ,    HE_PRE,     HE_DIR,     HE_DIV,      HE_XMP,
                        HE_MENU, HE_FORM, HE_TABLE, HE_LABEL, HE_ISINDEX, HE_LISTING, HE_FIELDSET, HE_BLOCKQUOTE});
    TypeSet f2 = f | Of({HE_DEL, HE_INS, HE_CENTER, HE_ADDRESS});
    TypeSet g = f2 | Of({HE_META, HE_HEAD, HE_BODY, HE_LINK, HE_TITLE, HE_STYLE});
    TypeSet head = Of({HE_TITLE, HE_ISINDEX, HE_BASE, HE_META, HE_STYLE, HE_SCRIPT, HE_LINK});
    TypeSet option =
        Of({HE_TEXT, HE_FONT, HE_TT, HE_B, HE_I, HE_BIG, HE_SMALL, HE_U, HE_STRIKE, HE_S, HE_SUB, HE_SUP, HE_Q});
    // The removal applies to t alone; HE_P and HE_HR are joined on afterwards.
    TypeSet pre = Without(t, {HE_MAP, HE_WBR, HE_NOBR, HE_SCRIPT, HE_KEYGEN, HE_IFRAME, HE_BGSOUND, HE_NOSCRIPT}) |
        Of({HE_P, HE_HR});
    // Since it starts from f, types not listed here stay allowed, among them HE_A and HE_BUTTON
    // itself.
    TypeSet button = Without(f, {HE_H1, HE_H2, HE_H3, HE_H4, HE_H5, HE_H6, HE_FORM, HE_LABEL, HE_ISINDEX});
    TypeSet none;
};

// Returns references, which stay valid because every set is a function static. s has to come
// first, as the sets below it read its members while they are being built.
const TypeSet& SetOf(int type)
{
    static const Sets s;
    static const TypeSet rootSet = s.g | Of({HE_PLAINTEXT});
    // f2 already holds HE_ISINDEX, HE_BASE and HE_SCRIPT, so head adds only HE_TITLE, HE_META,
    // HE_STYLE and HE_LINK.
    static const TypeSet script = s.f2 | s.head;
    static const TypeSet noscript = s.f2 | Of({HE_TR});
    static const TypeSet center = s.f | Of({HE_ADDRESS});
    static const TypeSet list = s.f | Of({HE_LI});
    static const TypeSet fieldset = s.f | Of({HE_LEGEND});
    // Built on t rather than f, so it lacks block types: an open HE_P refuses another HE_P or an
    // HE_DIV but accepts HE_TABLE.
    static const TypeSet p = s.t | Of({HE_TABLE});
    static const TypeSet span = s.t | Of({HE_FORM});
    static const TypeSet address = s.t | Of({HE_P});
    // From here down to frameset the sets leave out HE_TEXT, so text directly inside these
    // elements is refused.
    static const TypeSet dl = Of({HE_DT, HE_DD, HE_P});
    static const TypeSet li = Of({HE_LI});
    static const TypeSet tr = Of({HE_TH, HE_TD, HE_MAP});
    static const TypeSet table =
        Of({HE_CAPTION, HE_TR, HE_MAP, HE_NOSCRIPT, HE_COL, HE_COLGROUP, HE_THEAD, HE_TBODY, HE_TFOOT});
    static const TypeSet rows = Of({HE_TR});
    static const TypeSet cols = Of({HE_COL});
    static const TypeSet map = Of({HE_AREA});
    static const TypeSet select = Of({HE_OPTGROUP, HE_OPTION});
    static const TypeSet optgroup = Of({HE_OPTION});
    static const TypeSet frameset = Of({HE_FRAME, HE_FRAMESET, HE_NOFRAMES});
    switch (type) {
    case HE_DOC_ROOT:
    case HE_BODY:
    case HE_LABEL:
    case HE_LEGEND:
    case HE_NOFRAMES:
        return rootSet;
    case HE_TH:
    case HE_TD:
    case HE_FONT:
        return s.g;
    case HE_DIV:
    case HE_FORM:
    case HE_CAPTION:
    case HE_BLOCKQUOTE:
    case HE_OBJECT:
    case HE_APPLET:
        return s.f2;
    case HE_SCRIPT:
        return script;
    case HE_NOSCRIPT:
        return noscript;
    case HE_CENTER:
        return center;
    case HE_LI:
    case HE_DT:
    case HE_DD:
    case HE_DEL:
    case HE_INS:
    case HE_IFRAME:
        return s.f;
    case HE_UL:
    case HE_OL:
        return list;
    case HE_FIELDSET:
        return fieldset;
    case HE_BUTTON:
        return s.button;
    case HE_P:
        return p;
    case HE_SPAN:
        return span;
    case HE_ADDRESS:
        return address;
    case HE_PRE:
    case HE_LISTING:
        return s.pre;
    case HE_A:
    case HE_I:
    case HE_B:
    case HE_U:
    case HE_S:
    case HE_Q:
    case HE_H1:
    case HE_H2:
    case HE_H3:
    case HE_H4:
    case HE_H5:
    case HE_H6:
    case HE_EM:
    case HE_TT:
    case HE_KBD:
    case HE_VAR:
    case HE_BIG:
    case HE_DFN:
    case HE_SUB:
    case HE_SUP:
    case HE_BDO:
    case HE_NOBR:
    case HE_CITE:
    case HE_CODE:
    case HE_SAMP:
    case HE_ABBR:
    case HE_SMALL:
    case HE_STYLE:
    case HE_STRIKE:
    case HE_STRONG:
    case HE_NOEMBED:
    case HE_ACRONYM:
        return s.t;
    case HE_DL:
        return dl;
    case HE_DIR:
    case HE_MENU:
        return li;
    case HE_TR:
        return tr;
    case HE_TABLE:
        return table;
    case HE_TBODY:
    case HE_TFOOT:
    case HE_THEAD:
        return rows;
    case HE_COLGROUP:
        return cols;
    case HE_HEAD:
        return s.head;
    case HE_MAP:
        return map;
    case HE_SELECT:
        return select;
    case HE_OPTGROUP:
        return optgroup;
    case HE_OPTION:
        return s.option;
    case HE_FRAMESET:
        return frameset;
    case HE_XMP:
    case HE_TITLE:
    case HE_TEXTAREA:
    case HE_PLAINTEXT:
        return s.text;
    // Types without a case, such as HE_BR and HE_IMG, accept no child, not even text.
    default:
        return s.none;
    }
}

}  // namespace

bool ContentModelAllows(int openType, int childType)
{
    const int bit = Bit(childType);
    // Needed before the test below, since test() throws on an index past the set.
    if (bit < 0)
        return false;
    // Only the open type is masked, so higher bits may be set in it. The child type is used whole:
    // with a bit above the low ten set it matches no known type and is refused.
    return SetOf(openType & 0x3FF).test(static_cast<size_t>(bit));
}
