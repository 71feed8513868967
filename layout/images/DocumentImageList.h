// layout/images/DocumentImageList.h
// The boxes of a document that show images, its numbered images, and which of them are on the screen.
#pragma once

#include "layout/images/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

class HtmlElement;
class LayoutBox;
class MessageHandler;
class OutputDevice;
class Url;
class UrlRecord;

// Boxes refer to an image by its 1-based index (0: none). A placement is a box that shows an
// image: an image box, or a box with a background image (which keeps its own copy of the
// image's address). A placement counts as shown from its first paint until it is hidden;
// only shown images count shown uses. Placements must be cleared before their boxes go.
class DocumentImageList {
public:
    struct Placement {
        LayoutBox* box = nullptr;
        std::unique_ptr<Url> url;  // background images only
        bool shown = false;
        int32_t paintState = 0;
        int shownX = 0;
        int32_t shownY = 0;
        int kind = 0;        // 0 when made with the flag set, 2 otherwise
        int shownImage = 0;  // the image index counted when it was shown
    };

    explicit DocumentImageList(OutputDevice* device = nullptr);
    ~DocumentImageList();
    DocumentImageList(const DocumentImageList&) = delete;
    DocumentImageList& operator=(const DocumentImageList&) = delete;

    OutputDevice* GetDevice() const { return m_device; }
    void SetDevice(OutputDevice* device) { m_device = device; }
    // Receives the animation messages of shown images.
    void SetAnimationListener(MessageHandler* listener) { m_listener = listener; }

    // Appends a placement (shown position 0, 0).
    void AddPlacement(LayoutBox* box, const Url* url, bool flag);
    // The index of an entry holding the same image (an empty image never matches), else a new
    // entry's (ready).
    int AddImage(const Image& image);
    // Null for an index below 1 or beyond the list.
    Image* ImageAt(int index);
    // A copy; the empty image when there is none.
    Image ImageCopyAt(int index) const;
    void SetImageAt(int index, const Image& image);
    void ReplaceImage(int index, const Image& image, bool ready);
    // The ready flag, or whether the image is decoded.
    bool IsImageReady(int index) const;
    int GetImageCount() const { return static_cast<int>(m_images.size()); }

    // A box with an image was painted at (x, y): its placement counts as shown.
    void SetBoxShown(LayoutBox* box, int x, int32_t y);
    // Every shown placement that does not touch [x, x + w] by [y, y + h] is hidden.
    void HideOutside(int x, int32_t y, int w, int32_t h);
    void HideAll();
    void SetBackgroundImage(const Image& image) { m_background = image; }
    const Image& GetBackgroundImage() const { return m_background; }
    void SetBackgroundShown(bool on);
    bool IsBackgroundShown() const { return m_backgroundShown; }
    // The visible rectangle changed: placements of boxes inside it count as shown, image boxes
    // whose image is still empty and arrived backgrounds ask for their repaint.
    void UpdateShown(int x, int32_t y, int w, int32_t h);

    // Repaints are asked of the device (OutputDevice::Update, relative to the rectangle's
    // origin (x, y), which is the scroll position); the paint event paints them.
    // More of an image was decoded (frame < 0) or an animation shows another frame: the image
    // boxes of that image (index below 0: of that address's record; else of that index) ask
    // for their part of the visible rectangle (x, y, w, h), those at or below limitY skipped
    // unless repaintAll (which also starts the decoded rows again); backgrounds of the address
    // that arrived repaint.
    void RepaintImage(const UrlRecord* record, int index, int x, int32_t y, int w, int32_t h, int32_t limitY,
                      bool repaintAll, int frame);
    // A decoded background repaints from its box's position to the rectangle's end, within
    // its box (a background of BODY or of the document element to the rectangle's right
    // edge); nothing without force.
    void RepaintPlacement(const Placement& placement, int x, int32_t y, int w, int32_t h, bool force);

    // The image box of an element, null when none.
    LayoutBox* FindImageBox(const HtmlElement* element) const;
    // The address of an image box's source (its ICONSRC when it shows the icon), null when none.
    static const Url* GetImageUrl(const LayoutBox* imageBox);

    // Adds every image to the other list.
    void CopyImagesTo(DocumentImageList* other) const;
    // Every entry anew with the same image, ready.
    void RenewImages();
    // Lets go of every image and of the background image.
    void ClearImages();
    // Forgets every placement (their boxes are about to go); shown ones give their uses back.
    void Clear();

    int GetPlacementCount() const { return static_cast<int>(m_placements.size()); }
    const Placement* PlacementOf(const LayoutBox* box) const;
    int GetClearCount() const { return m_clears; }

private:
    struct Entry {
        Image image;
        bool ready = true;
    };

    Placement* Find(const LayoutBox* box) const;
    void Hide(Placement& placement);
    ImageRep* RepOf(const Placement& placement) const;

    std::vector<std::unique_ptr<Placement>> m_placements;
    OutputDevice* m_device;
    mutable size_t m_cursor = 0;
    std::vector<Entry> m_images;
    Image m_background;
    bool m_backgroundShown = false;
    MessageHandler* m_listener = nullptr;
    int m_clears = 0;
};
