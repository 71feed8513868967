// layout/boxes/replaced/EmbedBox.cpp
// Making and copying embedded-object boxes.
#include "layout/boxes/replaced/EmbedBox.h"

// Carries the embedded object's pointers and state without owning them. A copy moves them out of
// its source, so that only one box refers to the object, and SetObject replaces all three values
// together.
EmbedBox::EmbedBox(HtmlElement* element, LayoutBox* parent, const BoxGeometry* geometry,
                   const LayoutProperties* properties, void* embedSource)
    : InlineBox(element, parent, geometry, properties),
      m_embedSource(embedSource)
{
    PlaceAfterPrevious(false);
}

EmbedBox::EmbedBox(EmbedBox& source)
    : InlineBox(source),
      m_object(source.m_object),
      m_second(source.m_second),
      m_state(source.m_state),
      m_embedSource(source.m_embedSource)
{
    // The embed source is not cleared: both boxes keep that pointer.
    source.m_object = nullptr;
    source.m_second = nullptr;
    source.m_state = 0;
}

void EmbedBox::SetObject(void* object, void* second, int32_t state)
{
    m_object = object;
    m_second = second;
    m_state = state;
}

void EmbedBox::ReleaseObject()
{
    m_object = nullptr;
    m_state = 0;
}
