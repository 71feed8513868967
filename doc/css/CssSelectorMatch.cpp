// doc/css/CssSelectorMatch.cpp
// Selector conditions against an element's attributes, and the walk of a selector chain up the tree.
#include "doc/css/CssSelectorMatch.h"

#include "doc/css/CssElementNames.h"
#include "doc/css/CssRule.h"
#include "doc/css/CssSelector.h"
#include "doc/html/HtmlNames.h"
#include "doc/text/AsciiClasses.h"
#include "doc/tree/HtmlAttr.h"
#include "doc/tree/HtmlElement.h"

#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaxSplitValue = 4095;

bool Equal(const char* a, size_t n, const char* b, size_t bLength, bool exactCase)
{
    if (bLength != n)
        return false;
    return exactCase ? std::memcmp(a, b, n) == 0 : AsciiEqualNoCase(a, b, static_cast<int>(n));
}

// Whether one part of the value, split at the separator (white space when 0), equals the text
// exactly; a part starting with a digit is skipped when digits is set (class names). Parts
// are read up to the value's NUL or the limit, whichever comes first.
bool AnyPartEquals(const char* value, char separator, const char* text, size_t textLength, bool exactCase,
                   bool skipDigits, size_t limit)
{
    const auto isSeparator = [separator](unsigned char c) {
        return separator ? c == static_cast<unsigned char>(separator) : IsAsciiSpace(c);
    };
    const auto atEnd = [value, limit](size_t i) { return i >= limit || value[i] == '\0'; };
    size_t i = 0;
    while (!atEnd(i)) {
        while (!atEnd(i) && isSeparator(static_cast<unsigned char>(value[i])))
            ++i;
        const size_t start = i;
        while (!atEnd(i) && !isSeparator(static_cast<unsigned char>(value[i])))
            ++i;
        if (i == start)
            continue;
        if (skipDigits && IsAsciiDigit(static_cast<unsigned char>(value[start])))
            continue;
        if (Equal(value + start, i - start, text, textLength, exactCase))
            return true;
    }
    // "a--b" splits into an empty part too, which matches an empty text (never asked).
    return false;
}

// AnyPartEquals for class values: words split at white space, read to the NUL, a word
// starting with a digit skipped; the lengths are compared before the bytes.
bool AnyClassWordEquals(const char* value, const char* text, size_t textLength, bool exactCase)
{
    const char* p = value;
    for (;;) {
        while (*p && IsAsciiSpace(static_cast<unsigned char>(*p)))
            ++p;
        if (!*p)
            return false;
        const char* start = p;
        while (*p && !IsAsciiSpace(static_cast<unsigned char>(*p)))
            ++p;
        if (!IsAsciiDigit(static_cast<unsigned char>(*start)) &&
            Equal(start, static_cast<size_t>(p - start), text, textLength, exactCase))
            return true;
    }
}

// The element's attribute as text: by code in an HTML sheet, by name in an XML sheet, where
// the condition's text holds the name, a NUL and the value.
const char* AttributeValue(const CssCondition& c, const HtmlElement& element, bool xml, const char*& wanted)
{
    const char* text = c.Text() ? c.Text() : "";
    if (xml && c.Value() == 1) {
        wanted = text + c.TextLength() + 1;
        return element.GetAttrText(text);
    }
    wanted = text;
    return element.GetAttrTextByCode(c.Value());
}

bool MatchCondition(const CssCondition& c, const HtmlElement& element, bool exactCase)
{
    switch (c.Kind()) {
    case CSS_CONDITION_ID: {
        if (!c.Text())
            return false;
        const char* id = element.GetStringAttr(ATTR_ID);
        return id && !IsAsciiDigit(static_cast<unsigned char>(*id)) && std::strcmp(id, c.Text()) == 0;
    }
    case CSS_CONDITION_CLASS: {
        if (!c.Text())
            return false;
        const char* value = element.GetStringAttr(ATTR_CLASS);
        return value && AnyClassWordEquals(value, c.Text(), c.TextLength(), exactCase);
    }
    case CSS_CONDITION_PSEUDO:
        return true;
    case CSS_CONDITION_PRESENT: {
        if (exactCase && c.Value() == 1)
            return element.GetAttrText(c.Text() ? c.Text() : "") != nullptr;
        return element.HasAttr(c.Value());
    }
    case CSS_CONDITION_EQUALS:
    case CSS_CONDITION_INCLUDES:
    case CSS_CONDITION_HYPHEN: {
        const char* wanted = nullptr;
        const char* value = AttributeValue(c, element, exactCase, wanted);
        if (!wanted || !*wanted || !value)
            return false;
        const size_t wantedLength = std::strlen(wanted);
        if (c.Kind() == CSS_CONDITION_EQUALS)
            return Equal(value, std::strlen(value), wanted, wantedLength, false);
        return AnyPartEquals(value, c.Kind() == CSS_CONDITION_INCLUDES ? ' ' : '-', wanted, wantedLength, true, false,
                             kMaxSplitValue);
    }
    default:
        return false;
    }
}

int XmlNamespace(const HtmlElement& element)
{
    return element.GetNumberAttr(ATTR_XML_NAMESPACE, -1);
}

bool XmlNameMatches(const CssSimpleSelector& step, const HtmlElement& element)
{
    const char* name = element.GetStringAttr(ATTR_XML_NAME);
    if (!name || !step.ElementName() || std::strcmp(name, step.ElementName()) != 0)
        return false;
    const int ns = step.NamespaceIndex();
    if (ns == -1)
        return true;
    const int own = XmlNamespace(element);
    return ns == -2 ? own < 0 : own == ns;
}

inline bool TypeMatches(const CssSimpleSelector& step, const HtmlElement& element, bool xml)
{
    const int type = step.Type();
    if (type == CssSimpleSelector::kAnyType)
        return true;
    if (!xml)
        return type == element.Type() || (type == HE_HTML && element.Type() == HE_DOC_ROOT);
    if (type != element.Type())
        return false;
    if (type != HE_ANY)
        return true;
    return XmlNameMatches(step, element);
}

inline bool ConditionsMatch(const CssSimpleSelector& step, const HtmlElement& element, bool exactCase)
{
    for (auto* c = static_cast<const CssCondition*>(step.Conditions().First()); c; c = c->Next()) {
        if (!MatchCondition(*c, element, exactCase))
            return false;
    }
    return true;
}

// The element the step climbs from: the parent; in an HTML sheet a step standing for HTML is
// tried on an element without parent itself (the root wrapper).
const HtmlElement* StartAbove(const HtmlElement* e, const CssSimpleSelector& step, bool xml)
{
    const HtmlElement* parent = e->ParentElement();
    if (!parent && !xml && step.Type() == HE_HTML)
        return e;
    return parent;
}

bool Fits(const CssSimpleSelector& step, const HtmlElement* candidate, bool xml)
{
    if (xml && !candidate->ParentElement())
        return false;
    return TypeMatches(step, *candidate, xml) && ConditionsMatch(step, *candidate, xml);
}

const HtmlElement* PreviousElementSibling(const HtmlElement* e)
{
    const HtmlElement* s = e->PrevSiblingElement();
    while (s && s->IsText())
        s = s->PrevSiblingElement();
    return s;
}

enum class Outcome {
    Pending,
    Matches,
    FailsHere,
    FailsAbove
};

}  // namespace

bool MatchSelectorConditions(const CssSimpleSelector& step, const HtmlElement& element, bool exactCase)
{
    return ConditionsMatch(step, element, exactCase);
}

uint64_t CssSubjectKeys(const CssSimpleSelector& step)
{
    uint64_t keys = 0;
    for (auto* c = static_cast<const CssCondition*>(step.Conditions().First()); c; c = c->Next()) {
        // A null text never matches; the full test rejects such a rule on its own.
        if (!c->Text())
            continue;
        if (c->Kind() == CSS_CONDITION_ID)
            keys |= CssSubjectBit(CssNameKind::Id, c->TextHash());
        else if (c->Kind() == CSS_CONDITION_CLASS)
            keys |= CssSubjectBit(CssNameKind::Class, c->TextHash());
    }
    return keys;
}

CssNameFilter CssAncestorNeeds(const CssSimpleSelector& subject)
{
    CssNameFilter needs;
    for (const CssSimpleSelector* s = subject.Next(); s; s = s->Next()) {
        if (s->Combinator() == '+')
            continue;
        if (s->Type() != CssSimpleSelector::kAnyType)
            needs.Add(CssNameKind::Type, static_cast<uint32_t>(s->Type()));
        for (auto* c = static_cast<const CssCondition*>(s->Conditions().First()); c; c = c->Next()) {
            if (!c->Text())
                continue;
            if (c->Kind() == CSS_CONDITION_ID)
                needs.Add(CssNameKind::Id, c->TextHash());
            else if (c->Kind() == CSS_CONDITION_CLASS)
                needs.Add(CssNameKind::Class, c->TextHash());
        }
    }
    return needs;
}

bool MatchSelectorType(const CssSimpleSelector& step, const HtmlElement& element, bool xml)
{
    return TypeMatches(step, element, xml);
}

bool MatchCssRule(const CssRule& rule, const HtmlElement& element, bool xml)
{
    const CssSimpleSelector* subject = rule.Subject();
    if (!subject || !TypeMatches(*subject, element, xml) || !ConditionsMatch(*subject, element, xml))
        return false;
    if (!subject->Next())
        return true;
    // Each frame: a step, the element it matched, and for a descendant step to its left the
    // ancestor being tried there. A step's outcome goes back to the frame before it:
    // FailsAbove means no ancestor further up can help either, so the search there stops.
    struct Frame {
        const CssSimpleSelector* step;
        const HtmlElement* element;
        const HtmlElement* candidate;
    };
    // Reused between calls: the cascade asks for every rule of every element.
    static thread_local std::vector<Frame> frames;
    frames.clear();
    frames.push_back({subject, &element, nullptr});
    Outcome outcome = Outcome::Pending;
    for (;;) {
        Frame& f = frames.back();
        const CssSimpleSelector* next = f.step->Next();
        if (!next) {
            if (outcome == Outcome::Pending)
                outcome = Outcome::Matches;
        } else {
            const int combinator = next->Combinator();
            const HtmlElement* found = nullptr;
            if (outcome == Outcome::Pending) {
                if (combinator == '+') {
                    const HtmlElement* s = PreviousElementSibling(f.element);
                    if (s && Fits(*next, s, xml))
                        found = s;
                    else
                        outcome = Outcome::FailsHere;
                } else if (combinator == '>') {
                    const HtmlElement* p = StartAbove(f.element, *next, xml);
                    if (!p)
                        outcome = Outcome::FailsAbove;
                    else if (Fits(*next, p, xml))
                        found = p;
                    else
                        outcome = Outcome::FailsHere;
                } else {
                    for (const HtmlElement* a = StartAbove(f.element, *next, xml); a && !found;
                         a = a->ParentElement()) {
                        if (Fits(*next, a, xml))
                            found = a;
                    }
                    if (!found)
                        outcome = Outcome::FailsAbove;
                }
            } else if (outcome == Outcome::FailsHere && combinator != '>' && combinator != '+') {
                // The ancestor tried for the descendant step did not lead to a match: go higher.
                for (const HtmlElement* a = f.candidate->ParentElement(); a && !found; a = a->ParentElement()) {
                    if (Fits(*next, a, xml))
                        found = a;
                }
                if (!found)
                    outcome = Outcome::FailsAbove;
            }
            if (found) {
                f.candidate = found;
                frames.push_back({next, found, nullptr});
                outcome = Outcome::Pending;
                continue;
            }
        }
        frames.pop_back();
        if (frames.empty())
            return outcome == Outcome::Matches;
    }
}
