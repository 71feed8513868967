// layout/output/StyleDump.cpp
// The computed styles of a document as stable text lines.
#include "layout/output/StyleDump.h"

#include "core/memory/CurrentPoolScope.h"
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "doc/document/LogicalDocument.h"
#include "doc/style/BoxStyle.h"
#include "layout/properties/LayoutProperties.h"
#include "doc/dumps/CascadeDump.h"
#include "doc/tree/HtmlElement.h"
#include "doc/tree/TextData.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/engine/LayoutStyleObserver.h"
#include "layout/engine/StyleWalk.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "core/containers/LinkedList.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace {

// Prints computed styles by two routes that share one record printer. DumpComputedStyles lets
// WalkComputedStyles hand it the records, while DumpLayoutStyles runs a layout with a StylePrinter
// installed as the observer in the run information. Both end in PrintRecord, which writes the
// record's fields through Printer and then the box style. Everything appends to the same string,
// so the order of calls is the order of the lines. Both routes need a memory manager and a current
// pool in place before the first record is made.
class Printer {
public:
    // Only a reference is kept, so the string must outlive the printer; other code may append to
    // it between calls.
    explicit Printer(std::string& out) : m_out(out) {}

    void Number(const char* name, long long value) { Line(name, std::to_string(value)); }
    void Colour(const char* name, int32_t value)
    {
        // Kept apart from the hexadecimal form, where -1 would read 0xFFFFFFFF. A value of 255
        // prints as 0x000000FF.
        if (value == -1) {
            Line(name, "-1");
            return;
        }
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(value));
        Line(name, text);
    }
    void Float(const char* name, float value)
    {
        // The comparison is exact, so only FLT_MAX itself prints as the word. Other values get at
        // most six significant digits: 1.2f prints as 1.2, without the rounding noise of its
        // binary form.
        if (value == FLT_MAX) {
            Line(name, "max");
            return;
        }
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        Line(name, text);
    }
    // An address can differ from run to run, so only its presence is printed and the dump stays
    // comparable.
    void Pointer(const char* name, const void* value) { Line(name, value ? "set" : "none"); }
    void Text(const char* name, const char* value)
    {
        // A null prints without quotes, which keeps it distinct from a string whose text is none.
        Line(name, value ? std::string("\"") + value + "\"" : std::string("none"));
    }
    void Hex(const char* name, uint32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", value);
        Line(name, text);
    }

private:
    void Line(const char* name, const std::string& value)
    {
        m_out += "  ";
        m_out += name;
        m_out += ' ';
        m_out += value;
        m_out += '\n';
    }

    std::string& m_out;
};

// The order of the calls is the order of the lines, so moving or adding one changes the dump of
// every element. The last three values come from the record itself, not from its style.
void PrintStyle(Printer& p, const HTMLayoutElm& r)
{
    const HTMLayoutProps& s = r.style;
    p.Float("line-height", s.lineHeight);
    p.Number("text-decoration", s.textDecoration);
    p.Number("inherited-decoration", s.inheritedDecoration);
    p.Number("text-transform", s.textTransform);
    p.Number("text-indent", s.textIndent);
    p.Number("text-align", s.textAlign);
    p.Number("vertical-align-length", s.verticalAlignLength);
    p.Number("vertical-align", s.verticalAlign);
    p.Number("font-variant", s.fontVariant);
    p.Number("align", s.align);
    p.Number("letter-spacing", s.letterSpacing);
    p.Float("word-spacing", s.wordSpacing);
    p.Number("list-style-type", s.listStyleType);
    p.Number("list-style-position", s.listStylePosition);
    p.Text("list-style-image", s.listStyleImage);
    p.Number("float", s.floatValue);
    p.Number("display", s.display);
    p.Number("clear", s.clear);
    p.Number("visibility", s.visibility);
    p.Number("position", s.position);
    p.Number("top", s.top);
    p.Number("left", s.left);
    p.Number("right", s.right);
    p.Number("bottom", s.bottom);
    p.Number("z-index", s.zIndex);
    p.Number("overflow", s.overflow);
    p.Number("white-space", s.whiteSpace);
    p.Number("table-layout", s.tableLayout);
    p.Number("caption-side", s.captionSide);
    p.Number("margin-top", s.marginTop);
    p.Number("margin-left", s.marginLeft);
    p.Number("margin-right", s.marginRight);
    p.Number("margin-bottom", s.marginBottom);
    p.Number("padding-top", s.paddingTop);
    p.Number("padding-left", s.paddingLeft);
    p.Number("padding-right", s.paddingRight);
    p.Number("padding-bottom", s.paddingBottom);
    p.Number("height", s.height);
    p.Number("width", s.width);
    p.Number("min-width", s.minWidth);
    p.Number("max-width", s.maxWidth);
    p.Number("min-height", s.minHeight);
    p.Number("max-height", s.maxHeight);
    p.Colour("color", s.colour);
    p.Number("font-weight", s.fontWeight);
    p.Number("font-style", s.fontStyle);
    p.Number("font-number", s.fontNumber);
    p.Number("font-size", s.fontSize);
    // These names are matched by index to the border array: top, left, right, bottom, not the
    // clockwise order of CSS shorthands.
    static const char* const kSides[4] = {"top", "left", "right", "bottom"};
    for (int i = 0; i < 4; ++i) {
        const std::string side = std::string("border-") + kSides[i];
        // The joined name is a temporary that lives until the call returns, long enough for
        // Printer to copy its characters.
        p.Number((side + "-width").c_str(), s.border[i].width);
        p.Number((side + "-style").c_str(), s.border[i].style);
        p.Colour((side + "-color").c_str(), s.border[i].colour);
    }
    p.Number("border-collapse", s.borderCollapse);
    p.Number("border-spacing-horizontal", s.borderSpacingHorizontal);
    p.Number("border-spacing-vertical", s.borderSpacingVertical);
    p.Number("empty-cells", s.emptyCells);
    p.Pointer("background-image", s.backgroundImage);
    p.Colour("background-color", s.backgroundColour);
    p.Number("background-position-y", s.backgroundPositionY);
    p.Number("background-position-x", s.backgroundPositionX);
    p.Number("background-repeat", s.backgroundRepeat);
    p.Number("x-in-percent", s.backgroundXPercent);
    p.Number("y-in-percent", s.backgroundYPercent);
    p.Number("background-attachment", s.backgroundAttachment);
    // Byte 0 goes lowest: the bytes 01, 02, 00, 80 give 0x80000201. Each is widened to unsigned
    // before its shift, so the top byte never lands in the sign bit of an int.
    p.Hex("style-flags",
          uint32_t(s.styleFlags[0]) | uint32_t(s.styleFlags[1]) << 8 | uint32_t(s.styleFlags[2]) << 16 |
              uint32_t(s.styleFlags[3]) << 24);
    p.Number("page-break-before", s.pageBreakBefore);
    p.Number("page-break-after", s.pageBreakAfter);
    p.Number("page-break-inside", s.pageBreakInside);
    p.Number("orphans", s.orphans);
    p.Number("widows", s.widows);
    p.Text("page", s.page);
    p.Pointer("content", s.content);
    p.Pointer("counter-reset", s.counterReset);
    p.Pointer("counter-increment", s.counterIncrement);
    p.Pointer("quotes", s.quotes);
    p.Pointer("replace", s.replace);
    p.Pointer("set-link-source", s.setLinkSource);
    p.Number("use-link-source", s.useLinkSource);
    // This is the record's own line height, a separate field from the style's line-height that
    // opens the list.
    p.Number("line-height-px", r.lineHeight);
    p.Hex("state-flags", r.stateFlags);
    p.Number("hidden", r.hidden);
}

std::string Hex32(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Follows the same rule as Printer::Colour, but returns the text so that several values can share
// one line.
std::string ColourText(int32_t value)
{
    return value == -1 ? std::string("-1") : Hex32(static_cast<uint32_t>(value));
}

std::string FloatText(float value)
{
    if (value == FLT_MAX)
        return "max";
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The box style lines of an element's first box.
void PrintBoxStyle(std::string& out, const BoxStyle* style)
{
    // A missing style gets a line of its own, so it differs from a record for which no box style
    // is printed at all.
    if (!style) {
        out += "  box-style none\n";
        return;
    }
    out += "  box-style " + Hex32(style->fontWord) + ' ' + ColourText(style->colour) + '\n';
    const BoxStyleMain* main = style->main;
    // The main part and the parts below it are optional, and an absent one simply leaves out its
    // line.
    if (!main)
        return;
    out += "  box-main " + std::to_string(main->position) + ' ' + std::to_string(main->visibility) + '\n';
    if (const BoxBackground* b = main->background) {
        // Four hexadecimal digits, the prefix and the terminator take seven bytes; snprintf would
        // cut a longer value instead of overrunning the buffer.
        char word[8];
        std::snprintf(word, sizeof word, "0x%04X", b->word);
        out += "  box-background " + std::to_string(b->image) + ' ' + ColourText(b->colour) + ' ' +
            std::to_string(b->y) + ' ' + std::to_string(b->x) + ' ' + word + '\n';
    }
    if (const BoxBorder* b = main->border) {
        out += "  box-border";
        for (const BoxBorder::Edge& edge : b->sides) {
            char side[8];
            std::snprintf(side, sizeof side, "0x%04X", edge.word);
            out += std::string(" ") + side + ':' + ColourText(edge.colour);
        }
        out += '\n';
    }
    if (const BoxExtra* x = main->extra) {
        out += "  box-extra " + std::to_string(x->left) + ' ' + std::to_string(x->top) + ' ' +
            std::to_string(x->zIndex) + ' ' + std::to_string(x->letterSpacing) + ' ' + FloatText(x->wordSpacing) + '\n';
        if (const LinkStateStyles* states = x->linkStates) {
            // The states are asked for by single bits, in rising order so the lines are stable. A
            // state without a style of its own is skipped.
            for (int state : {1, 2, 4, 8}) {
                const BoxStyle* s = states->StyleOf(state);
                if (!s)
                    continue;
                out += "  link-state " + std::to_string(state) + ' ' + std::to_string(states->DecorationOf(state)) +
                    ' ' + Hex32(s->fontWord) + ' ' + ColourText(s->colour) + '\n';
            }
        }
    }
}

// A record's computed style, then the box style of its first box (none for the hidden,
// display none and atomic ones).
void PrintRecord(std::string& out, Printer& printer, HTMLayoutElm& record, HTMLayoutInfo& info, bool atomic)
{
    PrintStyle(printer, record);
    // A record without a parent takes its box style from MakeRootBoxStyle instead of from layout
    // properties, and does so whatever its hidden or display values are.
    if (!record.Parent()) {
        PrintBoxStyle(out, MakeRootBoxStyle(info));
    } else if (!record.hidden && record.style.display != 1 && !atomic) {
        // The properties are made only to read their style, so they are released at once, but not
        // before the printing that still reads through them.
        LayoutProperties* properties = record.MakeLayoutProperties(info, false);
        PrintBoxStyle(out, properties->style);
        LayoutProperties::Release(properties);
    }
}

}  // namespace

std::string DumpComputedStyles(const LogicalDocument& document, HTMLayoutInfo& info)
{
    std::string out = "[style]\n";
    const HtmlElement* root = document.GetRoot();
    if (!root)
        return out;
    // Numbers start at 1 and follow tree order, skipping text: a root, a text and a second element
    // give 1 and 2. The map is filled before the walk because the callback only looks numbers up.
    std::unordered_map<const HtmlElement*, int> numbers;
    int counter = 0;
    for (const HtmlElement* e = root; e; e = e->NextInTree()) {
        if (!e->IsText())
            numbers[e] = ++counter;
    }
    Printer printer(out);
    // Style records go into a pool of the dump's own, freed at its end.
    std::optional<MemoryManager> ownManager;
    // A manager is made only when the process has none. Declared before the pool and the scope, it
    // is destroyed after both, so the pool never outlives it.
    if (!MemoryManager::Instance())
        ownManager.emplace(0, 0);
    MemoryPool pool;
    CurrentPoolScope scope(&pool);
    WalkComputedStyles(document, info, [&](HTMLayoutElm& record) {
        // The heading goes straight to the string that the printer also writes to, so it lands
        // just above the record's lines.
        out += std::to_string(numbers[record.element]) + ' ' + ElementLabel(record.element) + '\n';
        PrintRecord(out, printer, record, info, record.atomic != 0);
    });
    return out;
}

namespace {

// Prints each level's style the first time the run computes it.
class StylePrinter : public LayoutStyleObserver {
public:
    // Numbers the elements exactly as DumpComputedStyles does, so an element has the same number
    // in both dumps.
    StylePrinter(std::string& out, const HtmlElement* root) : m_out(out), m_printer(out)
    {
        int counter = 0;
        for (const HtmlElement* e = root; e; e = e->NextInTree()) {
            if (!e->IsText())
                m_numbers[e] = ++counter;
        }
    }

    void StyleComputed(HTMLayoutElm& level, HTMLayoutInfo& info) override
    {
        const HtmlElement* e = level.element;
        // Levels without an element and text levels print nothing. A pseudo element that is itself
        // text is dropped here as well, before its suffix is looked up.
        if (!e || e->IsText())
            return;
        // The element a pseudo or anonymous level stands for, and its suffix.
        const char* suffix = PseudoSuffix(e, info.pseudo);
        const HtmlElement* named = e;
        if (suffix) {
            named = nullptr;
            // Climbs past pseudo and anonymous levels to the nearest real element. For a cell
            // level inside row and table levels under a DIV, the row and the table are passed over
            // and the DIV is named.
            for (const HTMLayoutElm* up = level.Parent(); up && !named; up = up->Parent()) {
                if (up->element && !PseudoSuffix(up->element, info.pseudo))
                    named = up->element;
            }
        }
        // A repeated computation of the same level prints nothing. The pair is needed because one
        // pseudo element can serve several hosts: with its address alone, the ::before of a second
        // paragraph would be taken for the first one's. An ordinary element pairs with itself.
        if (!m_seen.insert({e, named}).second)
            return;
        // Without a named element, or with one that was not numbered, the line starts with 0; a
        // missing name prints as a dash.
        const auto found = named ? m_numbers.find(named) : m_numbers.end();
        m_out += std::to_string(found == m_numbers.end() ? 0 : found->second) + ' ' +
            (named ? ElementLabel(named) : std::string("-")) + (suffix ? suffix : "") + '\n';
        // The font is applied before printing, as the walk behind DumpComputedStyles does on
        // entry, so the fields show the state after that step.
        level.ApplyFont(info);
        PrintRecord(m_out, m_printer, level, info, level.IsAtomic(info));
    }

private:
    // Null means an ordinary element. StyleComputed relies on this twice: for the level itself,
    // and for each ancestor while it looks for the element to name.
    static const char* PseudoSuffix(const HtmlElement* e, const PseudoElements& pseudo)
    {
        if (e == pseudo.before)
            return "::before";
        if (e == pseudo.after)
            return "::after";
        if (e == pseudo.firstLine)
            return "::first-line";
        if (e == pseudo.firstLetter)
            return "::first-letter";
        if (e == pseudo.generatedText)
            return " (generated text)";
        if (e == pseudo.table)
            return " (TABLE)";
        if (e == pseudo.row)
            return " (TR)";
        if (e == pseudo.cell)
            return " (TD)";
        return nullptr;
    }

    std::string& m_out;
    Printer m_printer;
    std::unordered_map<const HtmlElement*, int> m_numbers;
    std::set<std::pair<const HtmlElement*, const HtmlElement*>> m_seen;
};

}  // namespace

std::string DumpLayoutStyles(LogicalDocument& document, HTMLayoutInfo& info)
{
    std::string out = "[style]\n";
    if (!document.GetRoot())
        return out;
    // As in DumpComputedStyles, the manager comes before the pool so that it is destroyed last.
    std::optional<MemoryManager> ownManager;
    if (!MemoryManager::Instance())
        ownManager.emplace(0, 0);
    MemoryPool pool;
    CurrentPoolScope scope(&pool);
    StylePrinter printer(out, document.GetRoot());
    // The printer is a local, so the caller's observer must be put back before returning or the
    // run information would point to a dead object.
    LayoutStyleObserver* kept = info.styleObserver;
    info.styleObserver = &printer;
    LinkedList stack;
    // One call may stop because its budget is used, with the open levels kept on the stack, and
    // the next call goes on from there. Any other status ends the loop, and the cap of a million
    // calls keeps a run that never finishes from hanging the dump.
    for (int guard = 0; guard < 1000000; ++guard) {
        const int status = LayOutElements(document, stack, info, nullptr, 0);
        if (status != LAYOUT_BUDGET_USED)
            break;
    }
    // Needed on both ways out of the loop, since levels may still be open when the cap ends it.
    ReleaseLayoutStack(stack);
    info.styleObserver = kept;
    // The boxes go while the pool is still current and alive: first the properties of the whole
    // subtree, then the boxes. Clearing the root keeps the caller from being left with a dangling
    // pointer.
    if (LayoutBox* root = info.rootBox) {
        LayoutBox::ReleaseSubtreeProperties(root);
        delete root;
        info.rootBox = nullptr;
    }
    return out;
}
