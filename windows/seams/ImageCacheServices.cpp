// windows/seams/ImageCacheServices.cpp
// What the document manager asks of the per-address image cache, until the cache exists.
#include "windows/seams/ImageCacheServices.h"

namespace {

class NoImageCache : public ImageCacheServices {
public:
    void ResetImage(const Url&) override {}
    void DecodeArrived(const Url&) override {}
};

NoImageCache g_none;
ImageCacheServices* g_installed = nullptr;

}  // namespace

ImageCacheServices::~ImageCacheServices()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void ImageCacheServices::Install(ImageCacheServices* services)
{
    g_installed = services;
}

ImageCacheServices* ImageCacheServices::Installed()
{
    return g_installed ? g_installed : &g_none;
}
