// tools/tirel-render/PaintRun.cpp
// Hit-testing and painting a laid-out page for tirel-render.
#include "tools/tirel-render/PaintRun.h"

#include "layout/boxes/tree/LayoutBox.h"
#include "layout/boxes/tree/PaintArgs.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/OutputDeviceOwner.h"
#include "layout/output/BoxDump.h"
#include "layout/images/DocumentImageList.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>

#include <algorithm>
#include <memory>

namespace {

constexpr int kMostRows = 32767;

// The view's owner: each paint event paints the tree over the exposed rectangle.
class PaintOwner : public OutputDeviceOwner {
public:
    PaintOwner(LayoutBox* root, int zoom) : m_root(root), m_zoom(zoom) {}

    int GetWindowScale() const override { return m_zoom; }
    void DisplayDocument(int left, int top, int right, int bottom) override
    {
        if (!m_root || !m_device)
            return;
        PaintArgs args;
        args.device = m_device;
        args.images = &m_images;
        args.viewX = m_device->GetScrollX();
        args.viewY = m_device->GetScrollY();
        args.clipX = left;
        args.clipY = top;
        args.clipWidth = right - left;
        args.clipHeight = bottom - top;
        m_root->Paint(args);
    }
    void SetDevice(OutputDevice* device) { m_device = device; }

private:
    LayoutBox* m_root;
    int m_zoom;
    OutputDevice* m_device = nullptr;
    DocumentImageList m_images;
};

}  // namespace

std::string DescribeBoxesAt(LayoutBox* root, const std::vector<std::pair<int, int>>& points,
                            const PseudoElements& pseudo)
{
    std::string out;
    for (const auto& [x, y] : points) {
        out += "at " + std::to_string(x) + ',' + std::to_string(y);
        LayoutBox* box = root ? root->GetBoxAt(x, y, nullptr, false, 0, 0, true) : nullptr;
        if (!box) {
            out += " none\n";
            continue;
        }
        out += ' ' + DescribeBoxKind(box, pseudo) + ' ' + std::to_string(box->GetAbsX()) + ' ' +
            std::to_string(box->GetAbsY()) + ' ' + std::to_string(box->GetWidth()) + ' ' +
            std::to_string(box->GetHeight()) + '\n';
    }
    return out;
}

bool WritePaintedPng(LayoutBox* root, const PaintRunOptions& options, std::string* error)
{
    PaintOwner owner(root, options.zoom);
    // The whole document shows without scroll bars; the viewport with them as a window has.
    auto device = std::make_unique<OutputDevice>(&owner, options.full ? 0 : 2);
    owner.SetDevice(device.get());
    device->SetZoom(options.zoom);
    device->GetViewWidget()->resize(options.width, options.height);
    device->UpdateSize();
    // The page's colour, as the document sets it before its first paint.
    device->SetBgColor(options.background);
    if (options.full) {
        const int width = options.renderingWidth;
        int64_t height = root ? root->GetHeight() : 0;
        if (root) {
            int x0 = 0, x1 = 0;
            int32_t y0 = 0, y1 = 0;
            root->GetRect(&x0, &y0, &x1, &y1);
            height = std::max<int64_t>(height, y1);
        }
        height = std::clamp<int64_t>(height, 1, kMostRows);
        device->GetViewWidget()->resize(std::max(1, device->Scale(width)), device->Scale(height));
        device->UpdateSize();
    } else if (root) {
        device->SetDocumentSize(root->GetWidth(), static_cast<int>(std::min<int64_t>(root->GetHeight(), INT32_MAX)), 0,
                                0);
    }
    const QImage image = device->GetViewWidget()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    QImageWriter writer(QString::fromLocal8Bit(options.file.c_str()), "png");
    if (!writer.write(image)) {
        *error = writer.errorString().toStdString();
        return false;
    }
    return true;
}
