// layout/engine/element/HTMLayoutElmMarkerImage.cpp
// A list item's marker image (list-style-image): an image box in the item's first line, or a wait while it loads.
#include "doc/document/LogicalDocumentData.h"
#include "layout/boxes/replaced/ImageBox.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/LayoutHost.h"
#include "layout/images/DocumentImageList.h"
#include "layout/images/ImageRep.h"
#include "layout/properties/LayoutProperties.h"
#include "url/names/UrlScheme.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <algorithm>

namespace {

constexpr int kMarkerGap = 3;

// The address of the image, resolved against the document's base; empty when it does not read.
Url MarkerImageUrl(const HTMLayoutInfo& info, const char* text)
{
    UrlRegistry* registry = UrlRegistry::Current();
    if (!registry || !text || !*text)
        return Url();
    const LogicalDocumentData* data = info.documentData;
    const Url* base = data ? (data->baseUrl ? data->baseUrl : data->documentUrl) : nullptr;
    return registry->GetResolvedUrl(base, text, false);
}

}  // namespace

bool HTMLayoutElm::LayOutMarkerImage(HTMLayoutInfo& info)
{
    if (measuring || markerBox || !style.listStyleImage)
        return false;
    const Url url = info.showImages && info.document ? MarkerImageUrl(info, style.listStyleImage) : Url();
    if (url.IsEmpty() || !url.GetRep()) {
        style.listStyleImage = nullptr;
        return false;
    }
    // A page from the network never reaches local files or internal pages.
    const Url* document = info.documentData ? info.documentData->documentUrl : nullptr;
    if (IsLocalUrlType(url.GetRep()->GetType()) && document && document->GetRep() &&
        IsNetworkUrlType(document->GetRep()->GetType())) {
        style.listStyleImage = nullptr;
        return false;
    }
    // The host starts the load and answers what the image cache holds so far.
    const Image image = info.document->StartImageLoad(url);
    ImageRep* rep = image.IsEmpty() ? nullptr : image.Rep();
    if (!rep || !rep->HasSize() || rep->GetHeight() < 0) {
        if (url.GetRep()->GetLoadStatus(true) == URL_LOADING) {
            // The marker's size decides the line: the layout waits for the image.
            waiting = 1;
            return true;
        }
        // No image: the list-style-type applies.
        style.listStyleImage = nullptr;
        return false;
    }
    // The box joins the image list's placements when it goes into a line (PlaceListMarker).
    auto* list = static_cast<DocumentImageList*>(info.imageList);
    const int index = list ? list->AddImage(image) : 0;
    BoxGeometry geometry;
    geometry.width = std::clamp(rep->GetWidth() + kMarkerGap, 0, 32767);
    geometry.height = std::clamp(rep->GetHeight(), 0, 32767);
    geometry.fixedWidth = 1;
    geometry.fixedHeight = 1;
    geometry.ascent = geometry.height;
    geometry.descent = 0;
    LayoutProperties* p = LayoutProperties::New();
    p->marginRight = kMarkerGap;
    markerBox = new ImageBox(const_cast<HtmlElement*>(element), nullptr, index, 0, false, &geometry, p);
    LayoutProperties::Release(p);
    stateFlags |= kMarkerPending;
    return false;
}
