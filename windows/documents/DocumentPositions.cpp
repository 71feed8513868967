// windows/documents/DocumentPositions.cpp
// The reading positions of one page, one record per history entry that shows it: element and offset at the top of the view.
#include "windows/documents/DocumentPositions.h"

#include "doc/tree/HtmlElement.h"

namespace {

// No fragment matches only a null pointer; an empty string counts as a name.
bool SameName(const std::optional<std::string>& name, const char* other)
{
    if (!name || !other)
        return !name && !other;
    return *name == other;
}

}  // namespace

DocumentPositions::DocumentPositions(const char* fragment)
{
    Position first;
    if (fragment)
        first.name = fragment;
    m_records.push_back(first);
    // Points at the list's own copy. List iterators survive the adding and erasing of other
    // records.
    m_current = m_records.begin();
}

DocumentPositions::Position* DocumentPositions::Find(int historyNumber)
{
    for (Position& position : m_records)
        if (position.historyNumber == historyNumber)
            return &position;
    return nullptr;
}

void DocumentPositions::MakeCurrent(Position* position)
{
    // Matches by address, so null or a pointer from elsewhere changes nothing.
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        if (&*it == position)
            m_current = it;
}

DocumentPositions::Position* DocumentPositions::Jump(const char* name, int historyNumber)
{
    Position* current = Current();
    // The current record keeps its old history number here.
    if (current && SameName(current->name, name))
        return current;
    if (m_current != m_records.end()) {
        auto next = std::next(m_current);
        if (next != m_records.end() && (!name || SameName(next->name, name))) {
            m_current = next;
            m_current->historyNumber = historyNumber;
            return &*m_current;
        }
        // With A, B, C and A current, a jump to D leaves A, D. After a forgotten current record
        // nothing is erased, and the new one goes last.
        m_records.erase(next, m_records.end());
    }
    Position fresh;
    if (name)
        fresh.name = name;
    fresh.historyNumber = historyNumber;
    m_records.push_back(fresh);
    m_current = std::prev(m_records.end());
    return &*m_current;
}

void DocumentPositions::Forget(int historyNumber)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if (it->historyNumber != historyNumber)
            continue;
        // Must come before the erase, which would leave m_current dangling.
        if (it == m_current)
            m_current = m_records.end();
        m_records.erase(it);
        return;
    }
}

// Call it while the tree still stands, since root does the numbering. Offsets are kept.
void DocumentPositions::ToNumbers(const HtmlElement* root)
{
    for (Position& position : m_records) {
        // Records already turned into numbers keep them on a second call.
        if (!position.element)
            continue;
        bool found = false;
        const int number = root ? root->GetElementNumber(position.element, found) : 0;
        position.elementNumber = found ? number : 0;
        position.element = nullptr;
    }
}
