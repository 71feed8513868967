// doc/css/CssRule.h
// One rule of a style sheet: its selector chain, declarations, specificity and media; @page rules.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"
#include "doc/css/CssNameFilter.h"

#include <cstdint>

class CssSimpleSelector;

class CssRule : public ListElement {
public:
    explicit CssRule(bool origin) : m_media(origin ? 0x8000 : 0) {}
    static CssRule* Make(bool origin);

    // Puts the step at the head of the chain (the subject first).
    void AddSimpleSelector(CssSimpleSelector* selector);
    CssSimpleSelector* Subject() const;
    const LinkedList& Selectors() const { return m_selectors; }
    // Combines the enclosing list's media with the owner's MEDIA attribute.
    void SetMedia(int listMedia, int attributeMedia);
    int Media() const { return m_media & 0x0FFF; }
    bool HasOrigin() const { return m_media & 0x8000; }
    void ComputeSpecificity();
    int Specificity() const { return m_specificity; }
    // The id and class bits of the subject (CssSubjectKeys) and the names the steps above
    // the subject need among an element's ancestors (CssAncestorNeeds), for the cascade's
    // quick tests; empty until computed, which lets every element through to the full test.
    void ComputeMatchKeys();
    uint64_t SubjectKeys() const { return m_subjectKeys; }
    const CssNameFilter& AncestorNeeds() const { return m_ancestorNeeds; }
    bool NeedsAncestors() const { return m_needsAncestors; }
    // The rule's place in its sheet's list, counted from 0 (CssRuleIndex keeps it).
    uint32_t Sequence() const { return m_sequence; }
    void SetSequence(uint32_t sequence) { m_sequence = sequence; }
    // Takes the list; pseudo conditions mark its declarations (copied first when shared) and
    // drop those a pseudo-class does not allow.
    void SetDeclarations(LinkedList* list, bool copy);
    LinkedList* Declarations() const { return m_declarations; }
    CssRule* Next() const { return static_cast<CssRule*>(NextElement()); }

private:
    LinkedList* m_declarations = nullptr;
    LinkedList m_selectors;
    uint64_t m_subjectKeys = 0;
    CssNameFilter m_ancestorNeeds;
    uint32_t m_sequence = 0;
    uint16_t m_specificity = 0;
    uint16_t m_media;
    bool m_needsAncestors = false;
};

class CssPageRule : public CssRule {
public:
    explicit CssPageRule(bool origin) : CssRule(origin) {}
    static CssPageRule* Make(bool origin);
    void SetPageName(const char* text, int length);
    const char* PageName() const { return m_name; }

private:
    char* m_name = nullptr;
};

// Whether a property may stand in a rule whose step carries the pseudo code.
bool CssAllowedInPseudo(int pseudo, int property);
