// core/files/DataFile.h
// Big-endian integers and counted strings on stdio streams, for the browser's binary data files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Longest text a counted string can carry (its length is a 16-bit number).
inline constexpr int kMaxCountedString = 65535;

// Opens directory "/" name with fopen's mode; no '/' is added when the directory ends in one.
// Null when the directory is null or empty, or when the joined path would need more than
// 1023 bytes. Files opened for writing are created readable by their owner only. In a "w"
// mode the bytes go to a temporary file beside the target, which replaces it at fclose;
// fclose returns 0 only when it did, and on failure the old file is kept.
FILE* OpenDataFile(const char* directory, const char* name, const char* mode);
// The path OpenDataFile opens for the directory and name.
std::string DataFilePath(const char* directory, const char* name);

void WriteByte(uint8_t value, FILE* stream);
void WriteUInt16BE(uint16_t value, FILE* stream);
void WriteUInt32BE(uint32_t value, FILE* stream);
// The length as a 16-bit value, then the characters; a null text is written as length 0.
// A text longer than 65535 bytes is written cut to its first 65535 bytes.
void WriteCountedString(const char* text, FILE* stream);

// The next byte, 0 at the end of the stream.
uint8_t ReadByte(FILE* stream);
// Most significant byte first; 0 when the stream ends before the first byte, the bytes read
// so far (assembled most significant first) when it ends inside the value.
uint16_t ReadUInt16BE(FILE* stream);
uint32_t ReadUInt32BE(FILE* stream);
// Reads a counted string into buffer (size bytes, NUL included) and returns the number of
// characters stored. A string of length 0, or one that does not fit, leaves an empty text;
// one that does not fit is still read and dropped, so the fields after it stay in step.
// A stream that ends inside the string keeps the characters that were there.
int ReadCountedString(char* buffer, int size, FILE* stream);
