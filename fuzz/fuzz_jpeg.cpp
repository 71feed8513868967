// fuzz/fuzz_jpeg.cpp
// Any bytes into a shared image through the JPEG decoder alone (the only registered format), in pieces the input chooses, then scaled and tiled.
#include "fuzz/ImageFuzz.h"
#include "layout/images/decoders/JpegFormatType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static JpegFormatType* type = new JpegFormatType();
    (void)type;
    fuzz::DecodeImageInput(data, size);
    return 0;
}
