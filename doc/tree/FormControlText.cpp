// doc/tree/FormControlText.cpp
// The texts form controls start with: an OPTION's label and a TEXTAREA's content.
#include "doc/tree/HtmlElement.h"

#include <algorithm>
#include <cstring>

namespace {

// The limit counts the bytes joined before whitespace is collapsed, so the label itself can come
// out shorter.
constexpr size_t kMaxOptionText = 4095;

bool IsSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Adds at most what is left up to the limit and cuts in the middle of a text if need be. A null
// text adds nothing.
void AppendLimited(std::string& out, const char* text, size_t limit)
{
    if (!text || out.size() >= limit)
        return;
    out.append(text, std::min(std::strlen(text), limit - out.size()));
}

}  // namespace

std::string HtmlElement::GetOptionText() const
{
    std::string joined;
    const HtmlElement* stop = nullptr;
    // The walk ends at the nearest following sibling of this element or of an ancestor; with none
    // it runs to the end of the tree.
    for (const HtmlElement* e = this; e; e = e->ParentElement()) {
        if ((stop = e->NextSiblingElement()))
            break;
    }
    for (const HtmlElement* e = this; e && e != stop; e = e->NextInTree()) {
        if (e->IsText())
            AppendLimited(joined, e->GetText(), kMaxOptionText);
    }
    std::string text;
    bool space = false;
    for (char c : joined) {
        if (IsSpaceByte(c)) {
            space = true;
            continue;
        }
        // A run of whitespace is written as one space when the next character comes, and dropped
        // at the start: "  a \n b " gives "a b ".
        if (space && !text.empty())
            text += ' ';
        space = false;
        text += c;
    }
    if (space && !text.empty())
        text += ' ';
    return text;
}

std::string HtmlElement::GetTextAreaText() const
{
    std::string text;
    for (const HtmlElement* c = FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (c->IsText())
            // Whole, whatever its length: a form sends what the page holds.
            text += c->GetText() ? c->GetText() : "";
    }
    if (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
