// layout/style/LayoutHost.cpp
// The out-of-line destructor of the document interface of layout, and the plain host's image loads and frames.
#include "layout/style/LayoutHost.h"

#include "url/registry/Url.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRecord.h"

LayoutHost::~LayoutHost() = default;

Image BasicLayoutHost::StartImageLoad(const Url& url)
{
    const char* name = url.GetRep() ? url.GetRep()->Name(URL_NAME_MASKED) : nullptr;
    imageLoads.push_back(name ? name : "");
    return loadedImage;
}

LayoutFrame* BasicLayoutHost::PlaceInlineFrame(const HtmlElement*, const Url*, int x, int y, int width, int height)
{
    framesPlaced.push_back(std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(width) + ' ' +
                           std::to_string(height));
    return nullptr;
}
