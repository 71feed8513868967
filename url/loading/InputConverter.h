// url/loading/InputConverter.h
// The character converter a data reader runs its bytes through.
#pragma once

#include <cstddef>

// Converts a document's bytes from its character set into the program's text.
class InputConverter {
public:
    virtual ~InputConverter();
    // Converts as much as fits: answers the output bytes written and sets consumed to the
    // input bytes taken.
    virtual size_t Convert(const char* input, size_t length, char* output, size_t capacity, size_t& consumed) = 0;
    // Called at the end of the data: writes what the converter still holds (bytes kept to
    // choose the character set, a sequence cut by the end) and answers the bytes written.
    // The reader calls it again while it fills the room; 0 once nothing is held.
    virtual size_t Flush(char* output, size_t capacity);
};
