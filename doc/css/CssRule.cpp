// doc/css/CssRule.cpp
// Rules: the selector chain, media, specificity and the declarations a pseudo-class allows.
#include "doc/css/CssRule.h"

#include "doc/css/CssDecl.h"
#include "doc/css/CssMemory.h"
#include "doc/css/CssNames.h"
#include "doc/css/CssSelector.h"
#include "doc/css/CssSelectorMatch.h"

#include <iterator>
#include <new>

// CssAllocate supplies the storage and placement new runs the constructor in it, so allocation and
// construction are separate steps.
CssRule* CssRule::Make(bool origin)
{
    return new (CssAllocate(sizeof(CssRule))) CssRule(origin);
}

CssPageRule* CssPageRule::Make(bool origin)
{
    return new (CssAllocate(sizeof(CssPageRule))) CssPageRule(origin);
}

void CssPageRule::SetPageName(const char* text, int length)
{
    // A negative length counts as zero; cast straight to size_t it would become a huge count.
    m_name = CssCopyText(text, length > 0 ? static_cast<size_t>(length) : 0);
}

// Each selector goes to the front of the chain, so the one added last is what Subject() returns.
// Adding the parts of "div p" in reading order leaves p first.
void CssRule::AddSimpleSelector(CssSimpleSelector* selector)
{
    selector->PrependTo(&m_selectors);
}

// Null while no selector has been added; the callers here test for that.
CssSimpleSelector* CssRule::Subject() const
{
    return static_cast<CssSimpleSelector*>(m_selectors.First());
}

// Combines two media masks, where 0 and 0x0FFF both count as no restriction. A list mask of 0 with
// an attribute mask of 2 gives 2; with both 0 the result is 0x0FFF.
void CssRule::SetMedia(int listMedia, int attributeMedia)
{
    const auto restrictive = [](int m) { return m != 0 && m != 0x0FFF; };
    int media;
    // Two differing restrictions are not intersected: masks 2 and 4 give 8, and so do 1 and 3
    // although they share a bit.
    if (restrictive(attributeMedia) && restrictive(listMedia))
        media = attributeMedia == listMedia ? listMedia : 8;
    else if (restrictive(attributeMedia))
        media = attributeMedia;
    else
        media = listMedia ? listMedia : 0x0FFF;
    // The result is ORed in, so a second call can only add media bits, and the upper four bits of
    // the field stay as they were.
    m_media = static_cast<uint16_t>(m_media | (media & 0x0FFF));
}

// Walks the whole chain, so it has to run again if a selector is added later.
void CssRule::ComputeSpecificity()
{
    int ids = 0, others = 0, steps = 0;
    for (auto* s = Subject(); s; s = s->Next()) {
        s->CountConditions(ids, others);
        ++steps;
    }
    // The weights are powers of 25: one id, two other conditions and three steps give 625 + 50 + 3
    // = 678. Nothing stops a carry, so 25 steps weigh as much as one other condition.
    const long value = 625L * ids + 25L * others + steps;
    // Clamped because the field has 16 bits: 105 ids make 65625, which would wrap to 89 and rank
    // below a single id.
    m_specificity = static_cast<uint16_t>(value > 0xFFFF ? 0xFFFF : value);
}

// Caches what matching needs from the finished chain; a rule without selectors gets zero keys and
// an empty ancestor filter.
void CssRule::ComputeMatchKeys()
{
    const CssSimpleSelector* subject = Subject();
    m_subjectKeys = subject ? CssSubjectKeys(*subject) : 0;
    m_ancestorNeeds = subject ? CssAncestorNeeds(*subject) : CssNameFilter();
    m_needsAncestors = !m_ancestorNeeds.Empty();
}

bool CssAllowedInPseudo(int pseudo, int property)
{
    static const int kFirstLine[] = {CSS_PROPERTY_CLEAR,
                                     CSS_PROPERTY_COLOR,
                                     CSS_PROPERTY_FONT_SIZE,
                                     CSS_PROPERTY_FONT_STYLE,
                                     CSS_PROPERTY_LINE_HEIGHT,
                                     CSS_PROPERTY_FONT_FAMILY,
                                     CSS_PROPERTY_FONT_WEIGHT,
                                     CSS_PROPERTY_FONT_VARIANT,
                                     CSS_PROPERTY_WORD_SPACING,
                                     CSS_PROPERTY_LETTER_SPACING,
                                     CSS_PROPERTY_TEXT_TRANSFORM,
                                     CSS_PROPERTY_VERTICAL_ALIGN,
                                     CSS_PROPERTY_TEXT_DECORATION,
                                     CSS_PROPERTY_BACKGROUND_COLOR,
                                     CSS_PROPERTY_BACKGROUND_IMAGE,
                                     CSS_PROPERTY_BACKGROUND_REPEAT,
                                     CSS_PROPERTY_BACKGROUND_POSITION};
    static const int kFirstLetter[] = {CSS_PROPERTY_FLOAT,
                                       CSS_PROPERTY_MARGIN_TOP,
                                       CSS_PROPERTY_MARGIN_LEFT,
                                       CSS_PROPERTY_MARGIN_RIGHT,
                                       CSS_PROPERTY_MARGIN_BOTTOM,
                                       CSS_PROPERTY_PADDING_TOP,
                                       CSS_PROPERTY_PADDING_LEFT,
                                       CSS_PROPERTY_PADDING_RIGHT,
                                       CSS_PROPERTY_PADDING_BOTTOM,
                                       CSS_PROPERTY_BORDER_TOP_COLOR,
                                       CSS_PROPERTY_BORDER_TOP_STYLE,
                                       CSS_PROPERTY_BORDER_TOP_WIDTH,
                                       CSS_PROPERTY_BORDER_LEFT_COLOR,
                                       CSS_PROPERTY_BORDER_LEFT_STYLE,
                                       CSS_PROPERTY_BORDER_LEFT_WIDTH,
                                       CSS_PROPERTY_BORDER_RIGHT_COLOR,
                                       CSS_PROPERTY_BORDER_RIGHT_STYLE,
                                       CSS_PROPERTY_BORDER_RIGHT_WIDTH,
                                       CSS_PROPERTY_BORDER_BOTTOM_COLOR,
                                       CSS_PROPERTY_BORDER_BOTTOM_STYLE,
                                       CSS_PROPERTY_BORDER_BOTTOM_WIDTH};
    static const int kPage[] = {CSS_PROPERTY_SIZE, CSS_PROPERTY_MARGIN_TOP, CSS_PROPERTY_MARGIN_LEFT,
                                CSS_PROPERTY_MARGIN_RIGHT, CSS_PROPERTY_MARGIN_BOTTOM};
    auto in = [property](const int* list, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (list[i] == property)
                return true;
        }
        return false;
    };
    // The whole code is compared, not its single bits, so a combined value such as 48 reaches the
    // default and allows nothing.
    switch (pseudo) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 64:
    case 128:
        return true;
    case 16:
        return in(kFirstLine, std::size(kFirstLine));
    // Accepts the first list as well as its own, so float passes for 32 but not for 16.
    case 32:
        return in(kFirstLine, std::size(kFirstLine)) || in(kFirstLetter, std::size(kFirstLetter));
    case 2049:
    case 2050:
    case 2052:
        return in(kPage, std::size(kPage));
    default:
        return false;
    }
}

// Add the selectors first, since their pseudo conditions decide which declarations stay. The list
// must not be null if there is such a condition or the rule has an origin.
void CssRule::SetDeclarations(LinkedList* list, bool copy)
{
    m_declarations = list;
    bool copied = false;
    for (auto* s = Subject(); s; s = s->Next()) {
        for (auto* c = static_cast<CssCondition*>(s->Conditions().First()); c; c = c->Next()) {
            if (c->Kind() != CSS_CONDITION_PSEUDO)
                continue;
            // The loop below marks and unlinks declarations in place, so a list the caller wants
            // untouched by this is copied first. One copy serves all conditions, and a rule
            // without a pseudo condition keeps the given list even when copy is set.
            if (copy && !copied) {
                m_declarations = CopyDeclarationList(m_declarations);
                copied = true;
            }
            const int p = c->Value();
            for (auto* d = static_cast<CssDecl*>(m_declarations->First()); d;) {
                // Fetched before Unlink() can take the declaration out of the chain.
                CssDecl* next = d->Next();
                d->AddPseudo(static_cast<uint32_t>(p));
                // Each pseudo condition filters what the earlier ones left, so a declaration
                // survives only if all of them allow it.
                if (!CssAllowedInPseudo(p, d->GetProperty()))
                    d->Unlink();
                d = next;
            }
        }
    }
    // Runs last, so the marks land on the list the rule finally holds, whether copied or not.
    if (HasOrigin()) {
        for (auto* d = static_cast<CssDecl*>(m_declarations->First()); d; d = d->Next())
            d->SetOrigin();
    }
}
