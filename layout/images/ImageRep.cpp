// layout/images/ImageRep.cpp
// The shown count every image keeps.
#include "layout/images/ImageRep.h"

ImageRep::~ImageRep() = default;

void ImageRep::IncShown(MessageHandler* /*listener*/)
{
    ++m_shownCount;
}

void ImageRep::DecShown(MessageHandler* /*listener*/)
{
    if (m_shownCount > 0)
        --m_shownCount;
}
