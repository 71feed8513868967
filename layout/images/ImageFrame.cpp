// layout/images/ImageFrame.cpp
// A frame's pixels and its scaled pixmaps.
#include "layout/images/ImageFrame.h"

#include "layout/images/FastScaleImage.h"

// Holds one frame's pixels, either as a view into the decoder's buffer or as a shared QImage, and
// makes pixmaps from them on demand. SetImage only marks the existing pixmaps stale;
// GetScaledPixmap has Refresh rebuild one when its size is next asked for.
void ImageFrame::SetImage(const QImage& decoderImage, bool borrow)
{
    // A null image leaves the earlier pixels and pixmaps as they were.
    if (decoderImage.isNull())
        return;
    if (borrow) {
        // A read-only view of the decoder's buffer: the decoder keeps writing without a copy.
        m_image = QImage(decoderImage.constBits(), decoderImage.width(), decoderImage.height(),
                         decoderImage.bytesPerLine(), decoderImage.format());
        // A view made from raw bits has no colour table, and indexed pixels can't be shown without
        // one.
        if (decoderImage.format() == QImage::Format_Indexed8)
            m_image.setColorTable(decoderImage.colorTable());
    } else {
        m_image = decoderImage;
    }
    m_borrowed = borrow;
    for (auto it = m_scaled.begin(); it != m_scaled.end(); ++it)
        it->stale = true;
}

void ImageFrame::Refresh(ScaledImage& scaled, const QImage& image)
{
    // At the frame's own size the scaling step is skipped.
    if (image.width() == scaled.width && image.height() == scaled.height)
        scaled.pixmap = QPixmap::fromImage(image);
    else
        scaled.pixmap = QPixmap::fromImage(FastScaleImage(image, scaled.width, scaled.height));
    scaled.stale = false;
}

const QPixmap& ImageFrame::GetScaledPixmap(int width, int height)
{
    const QString key = QString::number(width) + QLatin1Char(',') + QString::number(height);
    auto found = m_scaled.find(key);
    if (found == m_scaled.end()) {
        ScaledImage scaled;
        scaled.width = width;
        scaled.height = height;
        Refresh(scaled, m_image);
        found = m_scaled.insert(key, scaled);
    } else if (found->stale) {
        Refresh(*found, m_image);
    }
    return found->pixmap;
}
