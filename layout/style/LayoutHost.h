// layout/style/LayoutHost.h
// The document values that style resolution reads and writes, offered by the document being laid out.
#pragma once

#include "layout/images/Image.h"

#include <string>
#include <vector>

class HtmlElement;
class LayoutBox;
class LayoutFrame;
class Url;

// Implemented by the HTML document; BasicLayoutHost keeps the values itself for tools and
// tests. Every call is on the layout thread during a run.
class LayoutHost {
public:
    virtual ~LayoutHost();

    // The first-line mark: set when layout starts, cleared by the first line and by a closing
    // block-level element. While it is set a block's top margin is suppressed.
    virtual bool IsFirstLinePending() const = 0;
    virtual void SetFirstLinePending(bool pending) = 0;
    // The WML card being shown (one per document), or null.
    virtual const HtmlElement* GetShownCard() const = 0;
    virtual void SetShownCard(const HtmlElement* card) = 0;
    // The fragment of the document's address, null when it has none.
    virtual const char* GetDocumentFragment() const = 0;
    // The MARGINHEIGHT and MARGINWIDTH of the frame element showing the document; -1 when the
    // document is not in a frame or the frame sets none.
    virtual int GetFrameMarginHeight() const = 0;
    virtual int GetFrameMarginWidth() const = 0;
    // The document's next and current link sources (null: none) and the mark that boxes use
    // them.
    virtual const Url* GetNextLinkSource() const = 0;
    virtual const Url* GetCurrentLinkSource() const = 0;
    virtual void SetUsesLinkSources() = 0;
    // Starts the inline load of an image for the document and answers the image the image
    // cache holds for the address (it fills as the load goes on); the empty image (the
    // default) when nothing loads.
    virtual Image StartImageLoad(const Url& /*url*/) { return Image(); }
    // Shows the inline frame of the element (an IFRAME, an OBJECT showing a page, an element
    // replaced by a page) over the rectangle, in document units of the laid-out document: the
    // frame is made, and starts loading the address (null: the element's SRC or DATA), on first
    // use and is moved there by later layouts. Null when the document shows no frames (the
    // default).
    virtual LayoutFrame* PlaceInlineFrame(const HtmlElement* /*element*/, const Url* /*url*/, int /*x*/, int /*y*/,
                                          int /*width*/, int /*height*/)
    {
        return nullptr;
    }
};

// The values kept as plain fields.
class BasicLayoutHost : public LayoutHost {
public:
    bool IsFirstLinePending() const override { return firstLinePending; }
    void SetFirstLinePending(bool pending) override { firstLinePending = pending; }
    const HtmlElement* GetShownCard() const override { return shownCard; }
    void SetShownCard(const HtmlElement* card) override { shownCard = card; }
    const char* GetDocumentFragment() const override { return fragment; }
    int GetFrameMarginHeight() const override { return frameMarginHeight; }
    int GetFrameMarginWidth() const override { return frameMarginWidth; }
    const Url* GetNextLinkSource() const override { return nextLinkSource; }
    const Url* GetCurrentLinkSource() const override { return currentLinkSource; }
    void SetUsesLinkSources() override { usesLinkSources = true; }
    Image StartImageLoad(const Url& url) override;
    // Notes the rectangle as "X Y W H" and shows no frame.
    LayoutFrame* PlaceInlineFrame(const HtmlElement* element, const Url* url, int x, int y, int width,
                                  int height) override;

    bool firstLinePending = true;
    const HtmlElement* shownCard = nullptr;
    const char* fragment = nullptr;
    int frameMarginHeight = -1;
    int frameMarginWidth = -1;
    const Url* nextLinkSource = nullptr;
    const Url* currentLinkSource = nullptr;
    bool usesLinkSources = false;
    // The addresses of the images asked for, and the image each load answers (empty: none
    // loads).
    std::vector<std::string> imageLoads;
    Image loadedImage;
    // The rectangles of the inline frames placed, in order.
    std::vector<std::string> framesPlaced;
};
