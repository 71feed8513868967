// layout/boxes/inline/AltTextBox.cpp
// Making and copying alternative-text boxes.
#include "layout/boxes/inline/AltTextBox.h"

// Keeps a borrowed text pointer on an inline box, so the text must outlive the box and its copies.
AltTextBox::AltTextBox(HtmlElement* element, LayoutBox* parent, const char* text, int length, int32_t imageFlag,
                       const BoxGeometry* geometry, const LayoutProperties* properties)
    : InlineBox(element, parent, geometry, properties),
      m_text(text),
      m_length(static_cast<int16_t>(length)),
      m_imageFlag(imageFlag)
{
    PlaceAfterPrevious(false);
}

// Shares the source's text pointer, and makes no placement call of its own.
AltTextBox::AltTextBox(const AltTextBox& source)
    : InlineBox(source),
      m_text(source.m_text),
      m_length(source.m_length),
      m_imageFlag(source.m_imageFlag)
{
}
