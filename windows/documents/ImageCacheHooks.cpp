// windows/documents/ImageCacheHooks.cpp
// The image cache as the windows and the memory manager reach it: resets before a reload, decoding of a stopped load, purging.
#include "windows/documents/ImageCacheHooks.h"

#include "layout/images/UrlImageCache.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

ImageCacheHooks::~ImageCacheHooks()
{
    InstallAll(false);
}

void ImageCacheHooks::InstallAll(bool on)
{
    if (on) {
        ImageCacheServices::Install(this);
        MemoryPurgeHooks::Install(this);
        return;
    }
    if (ImageCacheServices::Installed() == this)
        ImageCacheServices::Install(nullptr);
    if (MemoryPurgeHooks::Installed() == this)
        MemoryPurgeHooks::Install(nullptr);
}

void ImageCacheHooks::ResetImage(const Url& url)
{
    if (!url.IsEmpty())
        m_cache.ResetImage(url.GetRep(), false);
}

void ImageCacheHooks::DecodeArrived(const Url& url)
{
    m_cache.GetImage(url);
}

void ImageCacheHooks::PurgeImageCache()
{
    m_cache.Purge();
}

void ImageCacheHooks::FreeUnusedRegistryResources()
{
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->FreeUnusedResources();
}
