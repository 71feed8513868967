// windows/seams/ImageCacheServices.h
// What the document manager asks of the per-address image cache, until the cache exists.
#pragma once

class Url;

// The image cache installs itself here once it exists; tests install fakes. Without one
// there are no decoded images to reset or decode: both calls do nothing.
class ImageCacheServices {
public:
    virtual ~ImageCacheServices();
    // Forgets the decoded image of the address before it loads again.
    virtual void ResetImage(const Url& url) = 0;
    // Decodes what has arrived of a stopped image load.
    virtual void DecodeArrived(const Url& url) = 0;

    static void Install(ImageCacheServices* services);
    // The installed cache, or the no-op default (never null).
    static ImageCacheServices* Installed();
};
