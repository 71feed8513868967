// windows/documents/ImageCacheHooks.h
// The image cache as the windows and the memory manager reach it: resets before a reload, decoding of a stopped load, purging.
#pragma once

#include "core/memory/MemoryPurgeHooks.h"
#include "windows/seams/ImageCacheServices.h"

class UrlImageCache;

// Installed by whoever makes the process's image cache (the program's start-up, the tools)
// in both seams; the installer keeps it and uninstalls it before the cache goes.
class ImageCacheHooks : public ImageCacheServices, public MemoryPurgeHooks {
public:
    explicit ImageCacheHooks(UrlImageCache& cache) : m_cache(cache) {}
    ~ImageCacheHooks() override;

    void ResetImage(const Url& url) override;
    void DecodeArrived(const Url& url) override;
    void PurgeImageCache() override;
    void FreeUnusedRegistryResources() override;

    // Installs this object in both seams, or uninstalls it.
    void InstallAll(bool on);

private:
    UrlImageCache& m_cache;
};
