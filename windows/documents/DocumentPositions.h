// windows/documents/DocumentPositions.h
// The reading positions of one page, one record per history entry that shows it: element and offset at the top of the view.
#pragma once

#include <list>
#include <optional>
#include <string>

class HtmlElement;

// Owned by the page's frames document, so that the records outlive its HTML document (a
// purge, a rebuild); the records are kept in history order with one of them current. A
// position is an element and an offset in it (non-blank characters, or pixels of an image),
// or the element's document-order number while the tree that held the element is gone.
class DocumentPositions {
public:
    struct Position {
        // The fragment the position was made for (none: no fragment).
        std::optional<std::string> name;
        HtmlElement* element = nullptr;
        int offset = 0;
        // 1-based document-order number of the element; 0 when unknown.
        int elementNumber = 0;
        // The window's history number of the entry; 0 until the entry tells it.
        int historyNumber = 0;
        void Clear()
        {
            element = nullptr;
            offset = 0;
            elementNumber = 0;
        }
    };

    // The first record, for the address's fragment (null: none).
    explicit DocumentPositions(const char* fragment);

    // The current record (null after it was forgotten, until the next jump).
    Position* Current() { return m_current == m_records.end() ? nullptr : &*m_current; }
    // The record of that history number (null: none).
    Position* Find(int historyNumber);
    bool IsCurrent(const Position* position) { return position && position == Current(); }
    void MakeCurrent(Position* position);
    // A jump to the fragment as a new history step: the current record when it has the same
    // name; the next one when it has the name (or no name is given), taking the number;
    // otherwise the records after the current one go and a new one is made.
    Position* Jump(const char* name, int historyNumber);
    // The history entry went away.
    void Forget(int historyNumber);
    // The tree under root goes: every element becomes its number.
    void ToNumbers(const HtmlElement* root);
    size_t Count() const { return m_records.size(); }

private:
    std::list<Position> m_records;
    std::list<Position>::iterator m_current;
};
