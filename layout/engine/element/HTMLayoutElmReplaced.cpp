// layout/engine/element/HTMLayoutElmReplaced.cpp
// Replaced content: images of IMG and image INPUTs, embedded objects and inline frames, sized from attributes, CSS, the decoded image or defaults, their boxes, or their alternative text.
#include "doc/css/CssDecl.h"
#include "doc/css/CssTokenizer.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/inline/AltTextBox.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/WrapperBox.h"
#include "layout/boxes/replaced/EmbedBox.h"
#include "layout/boxes/replaced/FrameBox.h"
#include "layout/boxes/replaced/ImageBox.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/images/DocumentImageList.h"
#include "layout/images/ImageRep.h"
#include "layout/style/LayoutHost.h"
#include "layout/style/StyleDevice.h"
#include "layout/properties/LayoutProperties.h"
#include "url/names/UrlScheme.h"
#include "doc/document/LogicalDocumentData.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "core/viewers/ContentType.h"
#include "core/viewers/Viewer.h"
#include "core/viewers/ViewerList.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>
#include <string>

namespace {

constexpr int kInputImage = 7;
constexpr int kWhiteSpaceNormal = 14;
constexpr int kWhiteSpacePreWrap = 157;
constexpr int kMaxSize = 32767;
// The size of an inline frame that names none.
constexpr int kFrameWidth = 300;
constexpr int kFrameHeight = 150;

int Used(int16_t value)
{
    return value == HTMLayoutProps::kUnsetLength || value == HTMLayoutProps::kAuto || value < 0 ? 0 : value;
}

int ClampSize(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, 0, kMaxSize));
}

// The text shown for an image without ALT, kept for the life of the program (boxes keep the
// pointer).
const char* MissingAltText()
{
    static const std::string text = QCoreApplication::translate("layeng", "IMAGE").toStdString();
    return text.c_str();
}

bool EqualsNoCase(const char* a, const char* b)
{
    return a && b && strcasecmp(a, b) == 0;
}

bool StartsWithNoCase(const char* text, const char* prefix)
{
    return text && strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// What an OBJECT shows by the viewer the viewer list names for its type (TYPE, else the MIME
// type its DATA loaded with), failing that for the extension of its DATA's path: a page of the
// kinds the program shows itself (HTML, XML, WML, text) in a frame, an image as an image, a
// plug-in's type as an embedded object; anything else shows the OBJECT's own content.
const Viewer* FindObjectViewer(const char*& type, UrlRecord* record)
{
    UrlRegistry* registry = UrlRegistry::Current();
    const ViewerList* viewers = registry ? registry->GetViewers() : nullptr;
    if ((!type || !*type) && record && record->GetLoadStatus(true) == URL_LOADED)
        type = record->GetMimeType();
    const Viewer* viewer = viewers && type && *type ? viewers->FindByType(type) : nullptr;
    if (!viewer && viewers && record) {
        const std::unique_ptr<char[]> extension(record->GetFileExtension(true));
        if (extension && *extension.get())
            viewer = viewers->FindById(viewers->GetIdByExtension(extension.get()));
    }
    return viewer;
}

HTMLayoutElm::EmbeddedKind ObjectKindByType(const char* type, const Url* data)
{
    UrlRecord* record = data && !data->IsEmpty() ? data->GetRep() : nullptr;
    const Viewer* viewer = FindObjectViewer(type, record);
    if (!viewer)
        return StartsWithNoCase(type, "image/") ? HTMLayoutElm::EmbeddedKind::ObjectImage
                                                : HTMLayoutElm::EmbeddedKind::ObjectContent;
    if (viewer->action() == ActionPlugin)
        return HTMLayoutElm::EmbeddedKind::Embed;
    if (viewer->action() != ActionShow)
        return HTMLayoutElm::EmbeddedKind::ObjectContent;
    switch (viewer->contentType()) {
    case ContentHtml:
    case ContentXml:
    case ContentWml:
    case ContentText:
        return HTMLayoutElm::EmbeddedKind::Frame;
    case ContentWbmp:
    case ContentGif:
    case ContentJpeg:
    case ContentXbm:
    case ContentBmp:
    case ContentPng:
        return HTMLayoutElm::EmbeddedKind::ObjectImage;
    default:
        return HTMLayoutElm::EmbeddedKind::ObjectContent;
    }
}

// A page from the network never reaches local files or internal pages: not as a frame's page,
// an image, an embedded object's data, nor a `replace` address.
bool IsRefusedAddress(const HTMLayoutInfo& info, const Url& url)
{
    const Url* document = info.documentData ? info.documentData->documentUrl : nullptr;
    return url.GetRep() && IsLocalUrlType(url.GetRep()->GetType()) && document && document->GetRep() &&
        IsNetworkUrlType(document->GetRep()->GetType());
}

// An address of no type that names no viewer is loaded first: its answer's type decides. True
// while it loads (the caller waits); false when it is known, nothing loads it, or it failed.
bool WaitsForData(HTMLayoutInfo& info, const char* type, const Url* data)
{
    UrlRecord* record = data && !data->IsEmpty() ? data->GetRep() : nullptr;
    if ((type && *type) || !record || !info.document || FindObjectViewer(type, record))
        return false;
    if (IsRefusedAddress(info, *data))
        return false;
    if (record->GetLoadStatus(true) == URL_NOT_LOADED)
        info.document->StartImageLoad(*data);
    return record->GetLoadStatus(true) == URL_LOADING;
}

bool IsLoading(const Url* url)
{
    return url && !url->IsEmpty() && url->GetRep() && url->GetRep()->GetLoadStatus(true) == URL_LOADING;
}

}  // namespace

bool HTMLayoutElm::IsReplacedImage() const
{
    if (!element)
        return false;
    return element->Type() == HE_IMG || (element->Type() == HE_INPUT && element->GetInputType() == kInputImage);
}

HTMLayoutElm::EmbeddedKind HTMLayoutElm::GetEmbeddedKind() const
{
    if (!element)
        return EmbeddedKind::None;
    if (element->Type() == HE_EMBED)
        return EmbeddedKind::Embed;
    // Only reached while inline frames are on: IFRAME is atomic then and never otherwise.
    if (element->Type() == HE_IFRAME)
        return EmbeddedKind::Frame;
    // Only reached with a `replace` value: an unknown element is atomic then and never otherwise.
    if (element->Type() == HE_ANY)
        return EmbeddedKind::Replaced;
    if (element->Type() != HE_OBJECT)
        return EmbeddedKind::None;
    // An applet by its code type, else its type, else (without a type) a Java class.
    const char* codeType = element->GetStringAttr(ATTR_CODETYPE);
    const char* type = element->GetTypeText();
    const char* classId = element->GetStringAttr(ATTR_CLASSID);
    const Url* data = element->GetUrlAttr(ATTR_DATA);
    if (codeType && *codeType)
        return EqualsNoCase(codeType, "application/java") ? EmbeddedKind::Applet : ObjectKindByType(type, data);
    if (type && *type)
        return EqualsNoCase(type, "application/java") ? EmbeddedKind::Applet : ObjectKindByType(type, data);
    if (classId && StartsWithNoCase(classId, "java:"))
        return EmbeddedKind::Applet;
    return ObjectKindByType(type, data);
}

Url HTMLayoutElm::GetContentUrl(const HTMLayoutInfo& info, const CssDecl* declaration) const
{
    UrlRegistry* registry = UrlRegistry::Current();
    if (!declaration || !registry)
        return Url();
    // A url() is absolute already; a string and an attribute count from the document.
    if (declaration->GetDeclType() == CSS_DECL_STRING) {
        const char* address = declaration->GetStringValue();
        return address && *address ? registry->GetUrl(address) : Url();
    }
    if (declaration->GetDeclType() != CSS_DECL_GEN_ARRAY || declaration->GetArrayLength() < 1 ||
        !declaration->GetGenArray())
        return Url();
    const CssValueEntry& first = declaration->GetGenArray()[0];
    const char* text = nullptr;
    if (first.code == CSS_TOKEN_URL)
        return first.Text() && *first.Text() ? registry->GetUrl(first.Text()) : Url();
    if (first.code == CSS_TOKEN_STRING)
        text = first.Text();
    else if (first.code == CSS_TOKEN_ATTR && element && first.Text())
        text = element->GetAttrText(first.Text());
    if (!text || !*text)
        return Url();
    const Url* document = info.documentData ? info.documentData->documentUrl : nullptr;
    return registry->GetResolvedUrl(document, text, false);
}

void HTMLayoutElm::LayOutReplacedContent(HTMLayoutInfo& info)
{
    waiting = 0;
    const bool isImg = element->Type() == HE_IMG;
    EmbeddedKind kind = GetEmbeddedKind();
    // An element of unknown type shows what its `replace` address is, as an OBJECT its DATA.
    Url replaced;
    if (kind == EmbeddedKind::Replaced) {
        replaced = GetContentUrl(info, style.replace);
        kind = replaced.IsEmpty() ? EmbeddedKind::ObjectContent : ObjectKindByType(nullptr, &replaced);
        if (!replaced.IsEmpty() && IsRefusedAddress(info, replaced))
            kind = EmbeddedKind::ObjectContent;
        if (kind == EmbeddedKind::Embed && !replaced.IsEmpty())
            kind = EmbeddedKind::ObjectContent;  // no plug-in shows a replaced element
    }
    const bool embed = kind == EmbeddedKind::Embed || kind == EmbeddedKind::Applet;
    const bool object = kind == EmbeddedKind::ObjectImage;
    const bool frame = kind == EmbeddedKind::Frame;
    if (kind == EmbeddedKind::ObjectContent) {
        const bool object = element->Type() == HE_OBJECT;
        if (WaitsForData(info, object ? element->GetTypeText() : nullptr,
                         object ? element->GetUrlAttr(ATTR_DATA) : &replaced)) {
            waiting = 1;
            return;
        }
        ShowObjectContent();
        return;
    }
    // Embedded objects show nothing while images are not shown.
    if (embed && !info.showImages) {
        contentDone = 1;
        return;
    }
    bool showAlt = !info.showImages && !embed && !frame;

    // Insets: margins, and paddings with borders, on each axis.
    LayoutProperties* p = MakeLayoutProperties(info, false);
    p->marginTop = static_cast<int16_t>(Used(p->marginTop));
    p->marginBottom = static_cast<int16_t>(Used(p->marginBottom));
    p->marginLeft = static_cast<int16_t>(Used(p->marginLeft));
    p->marginRight = static_cast<int16_t>(Used(p->marginRight));
    int top = 0, left = 0, right = 0, bottom = 0;
    p->GetInsets(&top, &left, &right, &bottom);
    const int hm = p->marginLeft + p->marginRight;
    const int vm = p->marginTop + p->marginBottom;
    const int hi = left + right - hm;
    const int vi = top + bottom - vm;

    // Sizes: a percentage width counts from the containing box.
    if (style.width < 0 && style.width > HTMLayoutProps::kAuto) {
        const int percent = -style.width;
        style.width = static_cast<int16_t>(
            measuring ? 0 : ClampSize(static_cast<long long>(percent) * GetAvailableWidth(info) / 100));
    }
    const bool autoW = style.width < 0;
    const bool autoH = style.height == HTMLayoutProps::kUnsetHeight || style.height < 0;
    int w = autoW ? 0 : style.width;
    int h = autoH ? 0 : ClampSize(static_cast<long long>(style.height) - vm - vi);

    // The image, from the image cache (the host starts its load when it is not there yet); an
    // EMBED's source and a plug-in OBJECT's data load the same way, but their size stays theirs.
    const Url* url = frame    ? nullptr
        : !replaced.IsEmpty() ? &replaced
        : embed               ? GetEmbeddedDataUrl(kind)
                              : element->GetImageURL();
    Image image;
    if (object && !info.showImages) {
        ShowObjectContent();
        return;
    }
    if (!showAlt && url && !url->IsEmpty() && url->GetRep() && info.document && !IsRefusedAddress(info, *url))
        image = info.document->StartImageLoad(*url);
    ImageRep* rep = image.IsEmpty() ? nullptr : image.Rep();

    // Intrinsic sizes: embedded objects are 150 a side unless told otherwise.
    if (embed) {
        if (w <= 0)
            w = 150;
        if (h <= 0)
            h = 150;
    } else if (frame) {
        if (autoW)
            w = kFrameWidth;
        if (autoH)
            h = kFrameHeight;
    } else if (!showAlt && (autoW || autoH)) {
        const int iw = rep ? rep->GetWidth() : -1;
        const int ih = rep ? rep->GetHeight() : -1;
        if (iw < 1 || ih < 1) {
            if (IsLoading(url)) {
                // The image's size decides the line: the layout waits for it.
                waiting = 1;
                LayoutProperties::Release(p);
                return;
            }
            if (object) {
                // An OBJECT whose image does not come shows its content.
                LayoutProperties::Release(p);
                ShowObjectContent();
                return;
            }
            if (isImg)
                showAlt = true;
        } else if (!replaced.IsEmpty()) {
            // An image a `replace` value shows (WML's small pictures) takes its own size grown
            // by the scale preference.
            const long long scale = std::max(1, info.settings.wbmpScale);
            w = ClampSize(iw * scale / 100);
            h = ClampSize(ih * scale / 100);
        } else if (!autoW && autoH) {
            h = ClampSize(static_cast<long long>(w) * ih / iw);
        } else if (autoW && !autoH) {
            w = ClampSize(static_cast<long long>(h) * iw / ih);
        } else {
            w = iw;
            h = ih;
        }
    }

    // Alternative text.
    const char* alt = element->GetAlt();
    int altLength = 0;
    if (showAlt) {
        if (alt && (!*alt || std::strcmp(alt, " ") == 0)) {
            LayoutProperties::Release(p);
            contentDone = 1;
            return;
        }
        if (!alt)
            alt = MissingAltText();
        altLength = static_cast<int>(std::min<size_t>(std::strlen(alt), kMaxSize));
        if (w <= 0 || h <= 0) {
            StyleDevice* device = info.device;
            const int textWidth = device ? device->GetTextWidth(alt, altLength) : altLength * 8;
            w = ClampSize(static_cast<long long>(textWidth) + 8);
            h = ClampSize(static_cast<long long>(lineHeight) + 4);
        }
    }
    atLineStart = 0;

    // Measuring: the item's outer width.
    if (measuring) {
        const int item = ClampSize(static_cast<long long>(hm) + w + hi);
        widestItem = static_cast<int16_t>(item);
        widestLine = std::max(widestLine, item);
        AddMeasuredWidth();
        total = ClampSize(static_cast<long long>(total) + item);
        LayoutProperties::Release(p);
        contentDone = 1;
        return;
    }

    // The line it goes into: a new one when it does not fit beside what the line holds.
    if (!lineBox || lineBox->IsClosed())
        NewLine(info, false);
    LayoutBox* container = GetLineContainer(info, false);
    if (stopped || !container) {
        LayoutProperties::Release(p);
        return;
    }
    const bool breaks = style.whiteSpace == kWhiteSpaceNormal || style.whiteSpace == kWhiteSpacePreWrap;
    if (static_cast<long long>(hm) + w + hi > container->GetFreeWidth() && container->GetLastLeaf() && breaks) {
        NewLine(info, false);
        container = GetLineContainer(info, false);
        if (stopped || !container) {
            LayoutProperties::Release(p);
            return;
        }
    }

    auto* images = static_cast<DocumentImageList*>(info.imageList);
    // A BORDER is the box style's border, painted around the image by the wrapper.
    const int border = 0;
    auto makeInner = [&](LayoutBox* parent, const BoxGeometry& geometry, const LayoutProperties* properties) {
        LayoutBox* made = nullptr;
        if (embed) {
            made = new EmbedBox(const_cast<HtmlElement*>(element), parent, &geometry, properties, nullptr);
        } else if (frame) {
            made = new FrameBox(const_cast<HtmlElement*>(element), parent, &geometry, properties);
        } else if (showAlt) {
            made = new AltTextBox(const_cast<HtmlElement*>(element), parent, alt, altLength, 1, &geometry, properties);
            made->PlaceAfterPrevious(false);
        } else {
            const int index = images ? images->AddImage(image) : 0;
            made = new ImageBox(const_cast<HtmlElement*>(element), parent, index, border, false, &geometry, properties);
            if (images)
                images->AddPlacement(made, nullptr, true);
        }
        made->SetFlag(LayoutBox::FlagClosed, true);
        return made;
    };
    LayoutBox* innerBox = nullptr;

    if (hi == 0 && vi == 0) {
        BoxGeometry geometry;
        geometry.width = ClampSize(static_cast<long long>(w) + hm);
        geometry.height = ClampSize(static_cast<long long>(h) + vm);
        geometry.fixedWidth = 1;
        geometry.fixedHeight = 1;
        geometry.ascent = geometry.height;
        geometry.descent = 0;
        innerBox = makeInner(container, geometry, p);
    } else {
        BoxGeometry outer;
        outer.width = ClampSize(static_cast<long long>(hm) + w + hi);
        outer.height = ClampSize(static_cast<long long>(vm) + h + vi);
        outer.fixedWidth = 1;
        outer.fixedHeight = 1;
        outer.ascent = ClampSize(static_cast<long long>(p->marginTop) + h + vi);
        outer.descent = outer.height - outer.ascent;
        auto* wrapper = new WrapperBox(const_cast<HtmlElement*>(element), nullptr, &outer, p);
        wrapper->Into(container);
        wrapper->PlaceAfterPrevious(false);
        BoxGeometry inner;
        inner.width = w;
        inner.height = h;
        inner.fixedWidth = 1;
        inner.fixedHeight = 1;
        inner.ascent = h;
        inner.descent = 0;
        innerBox = makeInner(wrapper, inner, nullptr);
        wrapper->SetFlag(LayoutBox::FlagClosed, true);
    }
    LayoutProperties::Release(p);
    if (frame && innerBox)
        PlaceInlineFrame(info, static_cast<FrameBox*>(innerBox), replaced.IsEmpty() ? nullptr : &replaced);
    contentDone = 1;
}

void HTMLayoutElm::PlaceInlineFrame(HTMLayoutInfo& info, FrameBox* box, const Url* url)
{
    if (!info.document)
        return;
    // The box's place now; painting moves the frame again once the line has aligned its boxes.
    box->SetFrame(info.document->PlaceInlineFrame(element, url, box->GetAbsX(), static_cast<int>(box->GetAbsY()),
                                                  box->GetWidth(), static_cast<int>(box->GetHeight())));
}

const Url* HTMLayoutElm::GetEmbeddedDataUrl(EmbeddedKind kind) const
{
    // An applet OBJECT names classes, not data; an APPLET became an EMBED without a source.
    if (element->Type() == HE_EMBED)
        return element->GetEmbedSrc();
    if (element->Type() == HE_OBJECT && kind == EmbeddedKind::Embed)
        return element->GetUrlAttr(ATTR_DATA);
    return nullptr;
}

void HTMLayoutElm::ShowObjectContent()
{
    // The OBJECT's children are laid out as ordinary content in its place.
    showsContent = 1;
    contentDone = 0;
}
