// layout/boxes/inline/OwnTextBox.cpp
// Making and copying boxes with texts of their own.
#include "layout/boxes/inline/OwnTextBox.h"

#include "core/memory/MemoryManager.h"

#include <cstring>

OwnTextBox::OwnTextBox(LayoutBox* parent, const char* text, int start, int length, bool whiteSpace,
                       const BoxGeometry* geometry, const LayoutProperties* properties)
    : TextBox(parent, start, length, whiteSpace, geometry, properties, false),
      m_text(text)
{
    PlaceAfterPrevious(false);
}

OwnTextBox::OwnTextBox(const OwnTextBox& source) : TextBox(source), m_text(nullptr)
{
    m_start = 0;
    const char* from = source.GetText();
    const int n = source.ReadableLength();
    if (!from)
        return;
    if (MemoryManager* manager = MemoryManager::Instance())
        m_text = manager->StrNDup(from, static_cast<size_t>(n));
}

const char* OwnTextBox::GetText() const
{
    if (!m_text)
        return nullptr;
    // A start past the end of the text gives an empty text, never a read beyond it.
    return m_text + strnlen(m_text, static_cast<size_t>(m_start));
}

LayoutBox* OwnTextBox::SplitOff(int position, const BoxGeometry& geometry)
{
    return new OwnTextBox(nullptr, m_text, m_start + position + 1, m_length - position - 1, HasFlag(FlagBit3),
                          &geometry, GetLayoutProperties());
}
