// ui/transfer/TransferPictures.h
// The transfer window's built-in pictures: row states, the ten-segment bar and the window icons.
#pragma once

#include <QPixmap>

// Each picture is drawn at first use and kept for the run.
namespace TransferPictures {

enum class Status {
    Loaded,
    Running,
    RunningIdle,
    Stopped,
    Failed
};

// A 15 x 17 picture of a row's state; the two running forms take turns while data arrives.
const QPixmap& StatusPicture(Status status);
// The 41 x 12 bar: -1 the empty bar, else the first step + 1 of ten segments filled.
const QPixmap& ProgressPicture(int step);
// The 14 x 14 icon of the window's own caption.
const QPixmap& WindowIcon();
// The 20 x 16 icon of the transfer window's workspace frame and window-bar button.
const QPixmap& FrameIcon();

}  // namespace TransferPictures
