// layout/images/decoders/JpegFormat.h
// The JPEG decoder: libjpeg with a suspending source fed piece by piece, progressive files pass by pass.
#pragma once

#include "layout/images/decoders/ImageFormat.h"

#include <cstdio>

#include <csetjmp>
#include <jpeglib.h>

// Grey and colour files (1 or 3 components) become 32-bit images; other component counts
// fail at the header. A progressive file is shown scan by scan (buffered-image mode); its last
// pass starts once the data is complete, so any pieces give the full image.
class JpegFormat : public ImageFormat {
public:
    JpegFormat();
    ~JpegFormat() override;

    // Answers the bytes consumed, 0 once the image is finished, -1 on an error.
    long Decode(QImage& image, ImageConsumer* consumer, const unsigned char* data, size_t length) override;
    const char* FormatName() const override { return "JPG"; }

    // Output passes shown before the last; the last is always shown.
    static constexpr int kMaxPasses = 16;

    struct Source {
        jpeg_source_mgr manager;
        size_t skip = 0;  // bytes still to skip in later pieces
    };
    struct Error {
        jpeg_error_mgr manager;
        jmp_buf jump;
        bool failed = false;
    };

private:
    enum State {
        ReadingHeader,
        Starting,
        Decoding,
        Finished
    };
    // 1 finished, 0 wants more data, -1 failed; libjpeg errors jump out of it.
    int Steps(QImage& image, ImageConsumer* consumer);
    int ReadRows(QImage& image, ImageConsumer* consumer);
    static int RunSteps(JpegFormat* self, QImage& image, ImageConsumer* consumer);
    void Release(ImageConsumer* consumer);

    jpeg_decompress_struct* m_info = nullptr;
    Source m_source;
    Error m_error;
    State m_state = ReadingHeader;
    bool m_buffered = false;
    bool m_passOpen = false;
    bool m_closing = false;  // a finished pass waits for its close, which can suspend
    bool m_finalPass = false;
    int m_passes = 0;
    int m_lastScan = 0;
};
