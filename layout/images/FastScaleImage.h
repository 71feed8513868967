// layout/images/FastScaleImage.h
// Scaling an image by integer sampling, replication and box averaging.
#pragma once

#include <QImage>

// 32-bit images: a smaller side averages the source pixels each target pixel covers (per
// channel, integer division), a larger side repeats them. 8-bit images sample the first
// source pixel of each range and keep the colour table. Other depths use Qt's smooth
// scaling. A width or height of 0 gives the null image.
QImage FastScaleImage(const QImage& image, int width, int height);
