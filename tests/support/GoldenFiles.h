// tests/support/GoldenFiles.h
// The one switch that lets tests rewrite their expected (golden) files from what they got.
#pragma once

#include <cstdlib>
#include <cstring>

namespace tirel::test {

// True when TIREL_UPDATE_GOLDEN=1 is set: a test that compares output with a golden
// file then writes the file from its output instead (review the diff like code). Cases
// whose expectations are written by hand (.dat files) print what they got instead.
inline bool UpdateGoldenFiles()
{
    const char* value = std::getenv("TIREL_UPDATE_GOLDEN");
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace tirel::test
