// fuzz/ImageFuzz.h
// What the image fuzz targets share: the input fed to a shared image in pieces it chooses, then frame 0 scaled and tiled.
#pragma once

#include "fuzz/FuzzInput.h"
#include "layout/images/FastScaleImage.h"
#include "layout/images/ImageFrame.h"
#include "layout/images/ImageRep.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace fuzz {

// Byte 0 picks the piece sizes, byte 1 the scaled size; the rest is the image.
inline int DecodeImageInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static QGuiApplication* application = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
    const char* bytes = reinterpret_cast<const char*>(data) + 2;
    const size_t length = size - 2;
    ChunkSizes chunks(data[0]);
    ImageRep rep;
    std::string pending;
    size_t at = 0;
    while (at < length && !rep.IsDecoded()) {
        const size_t n = std::min(chunks.Next(), length - at);
        pending.append(bytes + at, n);
        at += n;
        const size_t left = std::min(rep.Decode(pending.data(), pending.size(), at < length), pending.size());
        pending.erase(0, pending.size() - left);
    }
    if (!rep.IsDecoded())
        rep.Decode(pending.data(), pending.size(), false);
    ImageFrame* frame = rep.GetFrame(0);
    if (!frame || !frame->HasImage())
        return 0;
    const int w = 1 + (data[1] & 0x0F) * 3;
    const int h = 1 + (data[1] >> 4) * 3;
    const QImage scaled = FastScaleImage(frame->GetImage(), w, h);
    QImage target(48, 48, QImage::Format_RGB32);
    target.fill(0);
    QPainter painter(&target);
    rep.Draw(&painter, 3, 5, w, h, true, 0, 0, 48, 48);
    rep.Draw(&painter, 1, 1, w, h, false, 0, 0, 48, 48);
    painter.end();
    return scaled.isNull() ? 1 : 0;
}

}  // namespace fuzz
