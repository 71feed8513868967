// doc/css/CssDecl.h
// One CSS declaration (a property with its typed value) and the functions that append them.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"

#include <cstdint>

// Declaration types.
enum CssDeclType : int {
    CSS_DECL_TYPE = 1,
    CSS_DECL_TYPE_LIST = 2,
    CSS_DECL_LONG = 3,
    CSS_DECL_STRING = 4,
    CSS_DECL_NUMBER = 5,
    CSS_DECL_NUMBER2 = 6,
    CSS_DECL_GEN_ARRAY = 7,
};

// One entry of a value array: a token or keyword code and its value (a number or a text).
struct CssValueEntry {
    uint16_t code = 0;
    uintptr_t value = 0;
    const char* Text() const { return reinterpret_cast<const char*>(value); }
};

// Flags word: bits 0-7 property, 8-19 pseudo mask, 20 important, 21 origin.
class CssDecl : public ListElement {
public:
    static constexpr uint32_t kImportant = 1u << 20;
    static constexpr uint32_t kOrigin = 1u << 21;

    explicit CssDecl(int property) : m_flags(static_cast<uint32_t>(property) & 0xFF) {}
    ~CssDecl() override = default;

    virtual int GetDeclType() const = 0;
    virtual const char* GetStringValue() const { return nullptr; }
    virtual float GetNumberValue() const { return 0.0f; }
    virtual float GetSecondNumberValue() const { return 0.0f; }
    virtual int GetTypeValue() const { return 0; }
    virtual int32_t GetLongValue() const { return 0; }
    virtual const uint16_t* GetTypeList() const { return nullptr; }
    virtual int GetArrayLength() const { return 0; }
    virtual const CssValueEntry* GetGenArray() const { return nullptr; }

    int GetProperty() const { return static_cast<int>(m_flags & 0xFF); }
    uint32_t GetPseudoMask() const { return (m_flags >> 8) & 0xFFF; }
    void AddPseudo(uint32_t mask) { m_flags |= (mask & 0xFFF) << 8; }
    bool IsImportant() const { return m_flags & kImportant; }
    void SetImportant() { m_flags |= kImportant; }
    void SetOrigin() { m_flags |= kOrigin; }
    uint32_t Flags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    CssDecl* Next() const { return static_cast<CssDecl*>(NextElement()); }

private:
    uint32_t m_flags;
};

class CssTypeDecl : public CssDecl {
public:
    CssTypeDecl(int property, int keyword) : CssDecl(property), m_keyword(static_cast<uint16_t>(keyword)) {}
    int GetDeclType() const override { return CSS_DECL_TYPE; }
    int GetTypeValue() const override { return m_keyword; }

private:
    uint16_t m_keyword;
};

class CssTypeListDecl : public CssDecl {
public:
    // The codes are copied into the memory in effect.
    CssTypeListDecl(int property, const uint16_t* list, int count);
    int GetDeclType() const override { return CSS_DECL_TYPE_LIST; }
    const uint16_t* GetTypeList() const override { return m_list; }
    int GetArrayLength() const override { return m_count; }

private:
    uint8_t m_count;
    uint16_t* m_list;
};

class CssLongDecl : public CssDecl {
public:
    CssLongDecl(int property, int32_t value) : CssDecl(property), m_value(value) {}
    int GetDeclType() const override { return CSS_DECL_LONG; }
    int32_t GetLongValue() const override { return m_value; }

private:
    int32_t m_value;
};

class CssStringDecl : public CssDecl {
public:
    CssStringDecl(int property, const char* text, int length);
    int GetDeclType() const override { return CSS_DECL_STRING; }
    const char* GetStringValue() const override { return m_text; }

private:
    char* m_text;
};

class CssNumberDecl : public CssDecl {
public:
    // Only the low 8 bits of the unit code are kept (0 none, 1 %, ... 17 other).
    CssNumberDecl(int property, float number, uint32_t unit)
        : CssDecl(property),
          m_unit(static_cast<uint8_t>(unit & 0xFF)),
          m_number(number)
    {
    }
    int GetDeclType() const override { return CSS_DECL_NUMBER; }
    float GetNumberValue() const override { return m_number; }
    virtual int GetNumberCount() const { return 1; }
    virtual int GetExtraValue() const { return 0; }
    int GetUnit() const { return m_unit; }

private:
    uint8_t m_unit;
    float m_number;
};

class CssNumberDecl2 : public CssNumberDecl {
public:
    // extra: the full unit code (256-273) of the second number.
    CssNumberDecl2(int property, float number, float second, uint32_t unit, uint32_t extra)
        : CssNumberDecl(property, number, unit),
          m_second(second),
          m_extra(static_cast<uint16_t>(extra))
    {
    }
    int GetDeclType() const override { return CSS_DECL_NUMBER2; }
    float GetSecondNumberValue() const override { return m_second; }
    int GetNumberCount() const override { return 2; }
    int GetExtraValue() const override { return m_extra; }

private:
    float m_second;
    uint16_t m_extra;
};

class CssGenArrayDecl : public CssDecl {
public:
    // copy: the entries are copied into the memory in effect, else the caller's array is kept.
    CssGenArrayDecl(int property, const CssValueEntry* entries, int count, bool copy);
    int GetDeclType() const override { return CSS_DECL_GEN_ARRAY; }
    int GetArrayLength() const override { return m_count; }
    const CssValueEntry* GetGenArray() const override { return m_entries; }

private:
    uint8_t m_count;
    const CssValueEntry* m_entries;
};

// Each constructs the declaration in the memory in effect, appends it, sets the important bit
// when asked, and returns the list.
LinkedList* AddCssTypeDecl(LinkedList* list, int property, int keyword, bool important);
LinkedList* AddCssTypeListDecl(LinkedList* list, int property, const uint16_t* codes, int count, bool important);
LinkedList* AddCssLongDecl(LinkedList* list, int property, int32_t value, bool important);
LinkedList* AddCssStringDecl(LinkedList* list, int property, const char* text, int length, bool important);
LinkedList* AddCssNumberDecl(LinkedList* list, int property, float number, uint32_t unit, bool important);
LinkedList* AddCssNumberDecl2(LinkedList* list, int property, float number, float second, uint32_t unit, uint32_t extra,
                              bool important);
LinkedList* AddCssGenArrayDecl(LinkedList* list, int property, const CssValueEntry* entries, int count, bool important);

// A new list (in the memory in effect) holding a copy of every declaration of the source.
LinkedList* CopyDeclarationList(const LinkedList* source);
// A new empty declaration list in the memory in effect.
LinkedList* NewDeclarationList();
