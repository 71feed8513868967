// layout/output/BoxDump.cpp
// The box tree under a root box as stable text lines.
#include "layout/output/BoxDump.h"

#include "doc/dumps/CascadeDump.h"
#include "doc/text/DumpText.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/boxes/inline/AltTextBox.h"
#include "layout/boxes/inline/ListMarkerBox.h"
#include "layout/engine/HTMLayoutInfo.h"

#include <algorithm>

namespace {

// Turns a box tree into text by following child, sibling and parent links, one line of output for
// each box it visits. DumpBoxes drives the walk and hands every box with its depth to DumpBox,
// which appends to one shared string. KindName and Label supply the first two words of a line, and
// DescribeBoxKind joins the same two, so both spellings agree. The pseudo element record travels
// along because such elements are told apart by address, not by content.
const char* KindName(int kind)
{
    switch (kind) {
    case LayoutBox::KindBlock:
        return "block";
    case LayoutBox::KindLine:
        return "line";
    case LayoutBox::KindText:
        return "text";
    case LayoutBox::KindImage:
        return "image";
    case LayoutBox::KindFormControl:
        return "control";
    case LayoutBox::KindEmbed:
        return "embed";
    case LayoutBox::KindRule:
        return "rule";
    case LayoutBox::KindAltText:
        return "alt";
    case LayoutBox::KindListMarker:
        return "marker";
    case LayoutBox::KindWrapper:
        return "wrapper";
    case LayoutBox::KindPage:
        return "page";
    case LayoutBox::KindPageSet:
        return "pageset";
    case LayoutBox::KindFrame:
        return "frame";
    // A kind without a case of its own still gets a line, under this general name.
    default:
        return "box";
    }
}

// The null test comes first, so a pseudo member that is null never matches a box without an
// element. The address tests come before IsText, so a pseudo element keeps its special name even
// if it is a text element too.
std::string Label(const HtmlElement* e, const PseudoElements& pseudo)
{
    if (!e)
        return "-";
    if (e == pseudo.firstLine)
        return "::first-line";
    if (e == pseudo.firstLetter)
        return "::first-letter";
    if (e == pseudo.before)
        return "::before";
    if (e == pseudo.after)
        return "::after";
    if (e == pseudo.generatedText)
        return "::text";
    if (e == pseudo.table)
        return "(TABLE)";
    if (e == pseudo.row)
        return "(TR)";
    if (e == pseudo.cell)
        return "(TD)";
    if (e->IsText())
        return "#text";
    return ElementLabel(e);
}

void DumpBox(std::string& out, const LayoutBox* box, int depth, const PseudoElements& pseudo)
{
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += KindName(box->GetType());
    out += ' ';
    out += Label(box->GetHtmlElement(), pseudo);
    out += ' ' + std::to_string(box->GetX()) + ' ' + std::to_string(box->GetY()) + ' ' +
        std::to_string(box->GetWidth()) + ' ' + std::to_string(box->GetHeight());
    out += " abs=" + std::to_string(box->GetAbsX()) + ',' + std::to_string(box->GetAbsY());
    if (box->IsOutOfFlow())
        out += " out";
    if (box->IsFixed())
        out += " fixed";
    if (box->GetType() == LayoutBox::KindText) {
        out += ' ';
        const char* text = box->GetTextPointer();
        AppendQuoted(out, text ? text : "", text ? static_cast<size_t>(box->GetTextLength()) : 0);
    }
    if (box->GetType() == LayoutBox::KindAltText) {
        const auto* alt = static_cast<const AltTextBox*>(box);
        out += ' ';
        // A negative length is raised to 0 before the cast, which would otherwise turn it into a
        // huge size.
        AppendQuoted(out, alt->GetAltText() ? alt->GetAltText() : "",
                     alt->GetAltText() ? static_cast<size_t>(std::max(0, alt->GetAltTextLength())) : 0);
    }
    if (box->GetType() == LayoutBox::KindListMarker) {
        const auto* marker = static_cast<const ListMarkerBox*>(box);
        out += " number=" + std::to_string(marker->GetNumber()) + " style=" + std::to_string(marker->GetListStyle());
    }
    out += '\n';
}

}  // namespace

std::string DumpBoxes(const LayoutBox* root, const PseudoElements& pseudo)
{
    std::string out = "[boxes]\n";
    if (!root)
        return out;
    // Depth first without recursion: box trees are as deep as the element tree.
    const LayoutBox* box = root;
    int depth = 0;
    // With root A, its children B and C, and D inside B, the lines are A at depth 0, B at 1, D at
    // 2 and C at 1: D has no sibling, so the walk climbs to B and steps to C.
    while (box) {
        DumpBox(out, box, depth, pseudo);
        if (const LayoutBox* child = box->GetFirstChildBox()) {
            box = child;
            ++depth;
            continue;
        }
        // The climb stops at the root, so when the root is an inner box its own siblings are left
        // out.
        while (box && box != root && !box->GetNextBox()) {
            box = box->GetParentBox();
            --depth;
        }
        box = box && box != root ? box->GetNextBox() : nullptr;
    }
    return out;
}

std::string DescribeBoxKind(const LayoutBox* box, const PseudoElements& pseudo)
{
    return std::string(KindName(box->GetType())) + ' ' + Label(box->GetHtmlElement(), pseudo);
}
