// layout/images/ImageFrame.h
// One decoded frame of an image: its pixels, its delay and its pixmaps scaled to the sizes asked for.
#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

class ImageFrame {
public:
    int GetDelay() const { return m_delay; }
    void SetDelay(int milliseconds) { m_delay = milliseconds; }
    const QImage& GetImage() const { return m_image; }
    bool HasImage() const { return !m_image.isNull(); }

    // The frame shows the decoder's image. Borrowed, it reads the decoder's pixels in place
    // (no copy while rows arrive) and must take a real copy before that image changes size or
    // goes; otherwise it shares the image. Scaled copies are rebuilt when next asked for.
    void SetImage(const QImage& decoderImage, bool borrow);
    bool IsBorrowed() const { return m_borrowed; }

    // The frame at width x height, made on first use (key "W,H") and kept.
    const QPixmap& GetScaledPixmap(int width, int height);
    int GetScaledCount() const { return static_cast<int>(m_scaled.size()); }

private:
    struct ScaledImage {
        QPixmap pixmap;
        int width = 0;
        int height = 0;
        bool stale = false;
    };
    static void Refresh(ScaledImage& scaled, const QImage& image);

    int m_delay = 0;
    QImage m_image;
    bool m_borrowed = false;
    QHash<QString, ScaledImage> m_scaled;
};
