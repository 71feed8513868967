// core/text/ParameterList.h
// Header values split into name/value parameters, cut in place in one text buffer.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"

// One parameter of a ParameterList. Its texts point into the list's buffer (or, for a name
// found in the list's keyword table, to the table's keyword) and belong to the list.
class Parameter : public ListElement {
public:
    // Parses one item at p with the parse flags: fills name, value and hasValue and returns
    // where the next item starts, or null when no item could be made.
    char* Parse(char* p, unsigned flags);
    // Removes every double quote from the value in place.
    void StripQuotes();

    Parameter* Next() const { return static_cast<Parameter*>(NextElement()); }

    const char* name = nullptr;
    char* value = nullptr;  // null when the item has no '='
    int hasValue = 0;       // 1 when a '=' was seen, also for an empty value
};

class ParameterList : public LinkedList {
public:
    // Parse flags. The low three bits choose the separators:
    // row 0: none, 1: ",", 2: ";", 3: "," and ";"; rows 4-7 the same with white space added.
    enum : unsigned {
        SeparatorRow = 0x7,
        DropQuotes = 0x8,        // a quoted value loses its quotes
        ValuesOnly = 0x10,       // items have no name; the name is the value
        SeparatorMode = 0x20,    // a value runs to the next separator outside quotes
        FirstWordAlone = 0x40,   // the first item is parsed with row 4 and nothing else
        RemoveAllQuotes = 0x80,  // every double quote is removed before parsing
        TakeText = 0x100,        // the list takes the caller's (array-new) text and frees it
        BorrowText = 0x200,      // the list works in the caller's text and never frees it
    };

    ParameterList() = default;
    // keywords: caller-owned texts sorted as qstricmp orders them. A parsed name found in
    // the table is replaced by the table's pointer, so that Find can match by identity.
    ParameterList(const char* const* keywords, int count);
    ~ParameterList() override;

    // Replaces the parameters by those of the text. The text is copied, unless the flags
    // say that the list takes or borrows it in place.
    void Parse(char* text, unsigned flags);
    // A constant text is always copied (the in-place flags are ignored).
    void Parse(const char* text, unsigned flags);

    // The next parameter after `after` (or from the first) with the name. Mode 1 looks the
    // name up in the keyword table first; with a table and a mode other than 2 a parameter
    // whose name is the same pointer wins; otherwise names compare ignoring case. A null
    // name with `after` means after's name; a null or empty name gives the next parameter.
    Parameter* Find(const char* name, Parameter* after, int mode) const;

    Parameter* FirstParameter() const { return static_cast<Parameter*>(First()); }
    const char* text() const { return m_text; }

private:
    void ReleaseText();
    void ParseItems(unsigned flags);
    const char* LookupKeyword(const char* name) const;

    const char* const* m_keywords = nullptr;
    int m_keywordCount = 0;
    char* m_text = nullptr;
    bool m_textBorrowed = false;
};
