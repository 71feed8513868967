// layout/boxes/inline/TextBox.cpp
// Making text boxes and reading their characters.
#include "layout/boxes/inline/TextBox.h"

#include "doc/tree/HtmlElement.h"

#include <cctype>
#include <cstring>

TextBox::TextBox(HtmlElement* element, LayoutBox* parent, int start, int length, bool whiteSpace,
                 const BoxGeometry* geometry, const LayoutProperties* properties)
    : InlineBox(element, parent, geometry, properties),
      m_length(static_cast<int16_t>(length)),
      m_start(static_cast<uint16_t>(start))
{
    if (whiteSpace)
        m_flags |= FlagBit3;
    PlaceAfterPrevious(false);
}

TextBox::TextBox(LayoutBox* parent, int start, int length, bool whiteSpace, const BoxGeometry* geometry,
                 const LayoutProperties* properties, bool place)
    : InlineBox(nullptr, parent, geometry, properties),
      m_length(static_cast<int16_t>(length)),
      m_start(static_cast<uint16_t>(start))
{
    if (whiteSpace)
        m_flags |= FlagBit3;
    if (place)
        PlaceAfterPrevious(false);
}

TextBox::TextBox(const TextBox& source) : InlineBox(source), m_length(source.m_length), m_start(source.m_start)
{
}

const char* TextBox::GetText() const
{
    if (!m_element || !m_element->IsText())
        return nullptr;
    const char* text = m_element->GetText();
    if (!text)
        return nullptr;
    // A start past the end of the element's text gives an empty text, never a read beyond it.
    const size_t available = strlen(text);
    return text + (m_start <= available ? m_start : available);
}

int TextBox::ReadableLength() const
{
    const char* text = GetText();
    if (!text || m_length <= 0)
        return 0;
    return static_cast<int>(strnlen(text, static_cast<size_t>(m_length)));
}

void TextBox::SetTextDecoration(int bits)
{
    m_flags = static_cast<uint16_t>((m_flags & ~FlagDecorationMask) | ((bits & 0xF) << 11));
}

void TextBox::SetTextTransform(int value)
{
    m_flags = static_cast<uint16_t>((m_flags & ~FlagTransformMask) | ((value & 3) << 6));
}

bool TextBox::ContainsBlank() const
{
    const char* text = GetText();
    const int n = ReadableLength();
    for (int i = 0; i < n; ++i) {
        if (isspace(static_cast<unsigned char>(text[i])))
            return true;
    }
    return false;
}
