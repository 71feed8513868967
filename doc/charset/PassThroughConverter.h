// doc/charset/PassThroughConverter.h
// The converter of text that is already in the program's character set.
#pragma once

#include "url/loading/InputConverter.h"

// Copies its bytes unchanged (iso-8859-1, us-ascii and names no converter knows).
class PassThroughConverter : public InputConverter {
public:
    size_t Convert(const char* input, size_t length, char* output, size_t capacity, size_t& consumed) override;
};
