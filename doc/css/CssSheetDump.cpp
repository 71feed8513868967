// doc/css/CssSheetDump.cpp
// Text lines of rules, selectors and @page rules.
#include "doc/css/CssSheetDump.h"

#include "doc/css/CssDeclDump.h"
#include "doc/css/CssRule.h"
#include "doc/css/CssSelector.h"
#include "doc/css/CssStyleSheet.h"
#include "doc/html/HtmlNames.h"
#include "doc/text/DumpText.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

// Turns a parsed sheet back into text. The sheet printer walks the rule lists by index and then
// the @page rules, getting each selector from the selector printer and leaving the declarations to
// DumpCssDeclarations. The selector printer reverses the chain, which starts at the subject, and
// writes one step at a time with its conditions. The xml flag must match the sheet, because it
// decides whether names are read as stored text or looked up from codes.
const char* PseudoName(int code)
{
    switch (code) {
    case 1:
        return "link";
    case 2:
        return "visited";
    case 4:
        return "active";
    case 8:
        return "hover";
    case 16:
        return "first-line";
    case 32:
        return "first-letter";
    case 64:
        return "after";
    case 128:
        return "before";
    case 2049:
        return "first";
    case 2050:
        return "left";
    case 2052:
        return "right";
    default:
        return nullptr;
    }
}

// A null name gives an empty string. The cast to unsigned char is needed because tolower is
// undefined for negative char values.
std::string Lower(const char* text)
{
    std::string out = text ? text : "";
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Null is written as nothing, so callers can pass optional text unchecked.
void AppendPlain(std::string& out, const char* text)
{
    AppendEscaped(out, text ? text : "", text ? std::strlen(text) : 0);
}

void AppendStep(std::string& out, const CssSimpleSelector& step, bool xml)
{
    // The any-type test comes first. HE_ANY then means a step kept by name: in XML it prints as
    // index, bar and name, otherwise as '?'.
    if (step.Type() == CssSimpleSelector::kAnyType) {
        out += '*';
    } else if (xml && step.Type() == HE_ANY) {
        out += std::to_string(step.NamespaceIndex()) + '|';
        AppendPlain(out, step.ElementName());
    } else if (step.Type() == HE_ANY) {
        out += '?';
    } else {
        out += Lower(GetTagName(step.Type()));
    }
    for (auto* c = static_cast<const CssCondition*>(step.Conditions().First()); c; c = c->Next()) {
        switch (c->Kind()) {
        case CSS_CONDITION_ID:
            out += '#';
            AppendPlain(out, c->Text());
            break;
        case CSS_CONDITION_CLASS:
            out += '.';
            AppendPlain(out, c->Text());
            break;
        case CSS_CONDITION_PSEUDO: {
            out += ':';
            const char* name = PseudoName(c->Value());
            // A code without a name is printed as its number, so it still shows in the output.
            out += name ? name : std::to_string(c->Value());
            break;
        }
        default: {
            out += '[';
            const char* value = c->Text();
            // In XML one buffer holds the attribute name, a zero byte and then the value, so
            // stepping past the first terminator reaches the value.
            if (xml && value) {
                AppendPlain(out, value);
                value += std::strlen(value) + 1;
            } else {
                out += Lower(GetAttrName(c->Value()));
            }
            // Indexed by condition kind, so the order of the strings must follow the
            // CSS_CONDITION_ values.
            static const char* const kOperators[] = {"", "=", "~=", "", "|="};
            if (c->Kind() != CSS_CONDITION_PRESENT && c->Kind() <= CSS_CONDITION_HYPHEN) {
                out += kOperators[c->Kind()];
                AppendPlain(out, value);
            }
            out += ']';
            break;
        }
        }
    }
}

}  // namespace

std::string DumpCssSelector(const CssSimpleSelector* subject, bool xml)
{
    // The chain runs from the subject leftwards. For "div > p" it yields p, then div, and the
    // backward loop below restores the written order.
    std::vector<const CssSimpleSelector*> steps;
    for (const CssSimpleSelector* s = subject; s; s = s->Next())
        steps.push_back(s);
    std::string out;
    for (size_t i = steps.size(); i-- > 0;) {
        AppendStep(out, *steps[i], xml);
        // The left step of a pair holds the combinator, so div supplies the " > " before p. The
        // subject, at index 0, has nothing after it.
        if (i > 0) {
            const int combinator = steps[i]->Combinator();
            out += combinator == '>' ? " > " : combinator == '+' ? " + " : " ";
        }
    }
    return out;
}

std::string DumpCssStyleSheet(const CssStyleSheet& sheet)
{
    std::string out;
    for (int index = 0; index < CssStyleSheet::kRuleLists; ++index) {
        for (auto* rule = static_cast<const CssRule*>(sheet.RuleList(index).First()); rule; rule = rule->Next()) {
            out += "rule " + DumpCssSelector(rule->Subject(), sheet.IsXml());
            out += " spec=" + std::to_string(rule->Specificity()) + " media=" + std::to_string(rule->Media()) + '\n';
            DumpCssDeclarations(out, rule->Declarations(), "  ");
        }
    }
    for (auto* page = static_cast<const CssPageRule*>(sheet.PageRules().First()); page;
         page = static_cast<const CssPageRule*>(page->Next())) {
        out += "page ";
        if (page->PageName())
            AppendPlain(out, page->PageName());
        else
            out += '-';
        out += ' ';
        // A page rule without a selector prints '-', as one without a name does, which keeps the
        // number of fields constant.
        out += page->Subject() ? DumpCssSelector(page->Subject(), sheet.IsXml()) : "-";
        out += '\n';
        DumpCssDeclarations(out, page->Declarations(), "  ");
    }
    return out;
}
