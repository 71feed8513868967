// fuzz/fuzz_png.cpp
// Any bytes into a shared image through the PNG decoder alone (the only registered format), in pieces the input chooses, then scaled and tiled.
#include "fuzz/ImageFuzz.h"
#include "layout/images/decoders/PngFormatType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PngFormatType* type = new PngFormatType();
    (void)type;
    fuzz::DecodeImageInput(data, size);
    return 0;
}
