// layout/images/ImageRep.cpp
// The shown count, the address and the decoding that every image has.
#include "layout/images/ImageRep.h"

#include "url/registry/Url.h"

ImageRep::ImageRep() = default;

ImageRep::~ImageRep() = default;

void ImageRep::SetUrl(const Url& url)
{
    m_url = std::make_unique<Url>(url);
}

size_t ImageRep::Decode(const char* /*data*/, size_t /*length*/, bool /*more*/)
{
    return 0;
}

void ImageRep::IncShown(MessageHandler* /*listener*/)
{
    ++m_shownCount;
}

void ImageRep::DecShown(MessageHandler* /*listener*/)
{
    if (m_shownCount > 0)
        --m_shownCount;
}
