// tests/ecmascript/DataCases.h
// The engine's .dat test files through the shared reader, and the engine's own text pieces and byte printing.
#pragma once

#include "lang/ecmascript/parser/ES_Lexer.h"
#include "tests/support/DataCases.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using tirel::test::DataCase;
using tirel::test::DataCaseName;
using tirel::test::ReadDataCases;
using tirel::test::ReadDataFolder;

// The text cut into pieces of 0 to max_size bytes (empty pieces included),
// with an empty piece at the end: the lexer must take any cut, even an empty one.
inline std::vector<ES_TextPiece> RandomPieces(const std::string& text, unsigned seed, size_t max_size)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> size(0, max_size);
    std::vector<ES_TextPiece> pieces;
    for (size_t at = 0; at < text.size();) {
        const size_t n = std::min(size(random), text.size() - at);
        pieces.push_back({text.data() + at, static_cast<uint32_t>(n)});
        at += n;
    }
    pieces.push_back({text.data() + text.size(), 0});
    return pieces;
}

// Bytes outside printable ASCII as \xHH.
inline std::string PrintableBytes(const char* bytes, size_t length)
{
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = bytes[i];
        if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
