// url/loading/InputConverter.cpp
// The character converter a data reader runs its bytes through.
#include "url/loading/InputConverter.h"

InputConverter::~InputConverter() = default;

size_t InputConverter::Flush(char*, size_t)
{
    return 0;
}
