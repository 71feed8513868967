// fuzz/fuzz_recordfile.cpp
// Feeds any bytes to the tagged record file reader, as a stored file would reach it.
#include "url/recordfiles/RecordField.h"
#include "url/recordfiles/RecordFile.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!stream)
        return 0;
    RecordFile file;
    if (file.ReadHeader(stream)) {
        while (file.ReadRecord()) {}
    }
    file.Close();
    return 0;
}
