// tools/tirel-render/PaintRun.cpp
// Hit-testing a laid-out page and writing its view's pixels for tirel-render.
#include "tools/tirel-render/PaintRun.h"

#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"
#include "layout/output/BoxDump.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr int kMostRows = 32767;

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

bool WriteViewPng(OutputDevice& device, int contentWidth, int64_t contentHeight, const PaintRunOptions& options,
                  std::string* error)
{
    // The page's colour, as the document sets it before its first paint.
    device.SetBgColor(options.background);
    if (options.full) {
        // The view grows to the whole document, so that no scroll bar is wanted.
        const int64_t height = std::clamp<int64_t>(contentHeight, 1, kMostRows);
        device.SetViewSize(std::max(1, device.Scale(options.renderingWidth)), device.Scale(height));
        device.SetDocumentSize(std::min(contentWidth, options.renderingWidth), static_cast<int>(height), 0, 0);
    }
    const QImage image = device.GetViewWidget()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    QImageWriter writer(QString::fromLocal8Bit(options.file.c_str()), "png");
    if (!writer.write(image)) {
        *error = writer.errorString().toStdString();
        return false;
    }
    return true;
}
