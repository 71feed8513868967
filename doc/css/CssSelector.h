// doc/css/CssSelector.h
// The objects a style sheet's selectors are made of: conditions and simple selectors.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"

#include <cstdint>

// Kinds of conditions besides 2054 (id), 2064 (class) and 58 (pseudo-class).
enum CssConditionKind : int {
    CSS_CONDITION_EQUALS = 1,
    CSS_CONDITION_INCLUDES = 2,
    CSS_CONDITION_PRESENT = 3,
    CSS_CONDITION_HYPHEN = 4,
    CSS_CONDITION_PSEUDO = 58,
    CSS_CONDITION_ID = 2054,
    CSS_CONDITION_CLASS = 2064,
};

class CssCondition : public ListElement {
public:
    // The text is copied into the memory in effect (null stays null).
    CssCondition(int kind, int value, const char* text, int length);
    // An attribute condition of an XML sheet: the name, a NUL and the value.
    static CssCondition* CssAttrCondition(int kind, const char* name, int nameLength, const char* value,
                                          int valueLength);
    static CssCondition* Make(int kind, int value, const char* text, int length);

    int Kind() const { return m_kind; }
    int Value() const { return m_value; }
    const char* Text() const { return m_text; }
    // The length of the text up to its first NUL (of the name, for an XML attribute condition).
    uint32_t TextLength() const { return m_length; }
    // CssNameHash of the text (0 without text).
    uint32_t TextHash() const { return m_hash; }
    CssCondition* Next() const { return static_cast<CssCondition*>(NextElement()); }

private:
    CssCondition() = default;
    void SetText(char* text);

    uint16_t m_value = 0;
    uint16_t m_kind = 0;
    uint32_t m_length = 0;
    char* m_text = nullptr;
    uint32_t m_hash = 0;
};

class CssSimpleSelector : public ListElement {
public:
    static constexpr int kAnyType = 255;

    CssSimpleSelector(int type, int namespaceIndex) : m_type(static_cast<uint16_t>(type)), m_ns(namespaceIndex) {}
    static CssSimpleSelector* Make(int type, int namespaceIndex);

    int Type() const { return m_type; }
    int Combinator() const { return m_combinator; }
    void SetCombinator(int c) { m_combinator = static_cast<uint16_t>(c); }
    int NamespaceIndex() const { return m_ns; }
    const char* ElementName() const { return m_name; }
    void SetElementName(const char* text, int length);
    const LinkedList& Conditions() const { return m_conditions; }
    void AddCondition(int kind, int value, const char* text, int length);
    void AppendCondition(CssCondition* condition) { condition->AppendTo(&m_conditions); }
    CssCondition* LastCondition() const { return static_cast<CssCondition*>(m_conditions.Last()); }
    // Id conditions and all other conditions of this step.
    void CountConditions(int& ids, int& others) const;
    CssSimpleSelector* Next() const { return static_cast<CssSimpleSelector*>(NextElement()); }

private:
    uint16_t m_type;
    uint16_t m_combinator = 0;
    LinkedList m_conditions;
    char* m_name = nullptr;
    int32_t m_ns;
};
