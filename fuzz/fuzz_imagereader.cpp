// fuzz/fuzz_imagereader.cpp
// Any bytes into a shared image along the whole-file path of Qt's image readers (no incremental format registered), in pieces the input chooses, then scaled and tiled.
#include "fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::DecodeImageInput(data, size);
    return 0;
}
