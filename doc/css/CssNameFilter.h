// doc/css/CssNameFilter.h
// Hashes of the names selectors ask for, and a 256-bit filter of the names a set of elements holds.
#pragma once

#include <cstddef>
#include <cstdint>

// The kind of name a hash stands for: the same text as an id and as a class hashes apart.
enum class CssNameKind : uint32_t {
    Id = 1,
    Class = 2,
    Type = 3,
};

// A hash of a name's ASCII-lowercased bytes: names that differ only in ASCII case hash alike,
// so the hash narrows a case-blind comparison as well as an exact one.
inline uint32_t CssNameHash(const char* text, size_t length)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// The name's hash mixed with its kind.
inline uint32_t CssKindHash(CssNameKind kind, uint32_t hash)
{
    uint32_t h = hash ^ (static_cast<uint32_t>(kind) * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h;
}

// Two bits per name in 256: a filter of the names the ancestors of an element hold, or of the
// names a selector needs among them. When a needed bit is missing, no ancestor holds that
// name; when all are present, the names may be there (the selector is then tested in full).
struct CssNameFilter {
    uint64_t words[4] = {0, 0, 0, 0};

    void Add(CssNameKind kind, uint32_t hash)
    {
        const uint32_t h = CssKindHash(kind, hash);
        words[(h >> 6) & 3] |= uint64_t {1} << (h & 63);
        words[(h >> 14) & 3] |= uint64_t {1} << ((h >> 8) & 63);
    }
    bool Empty() const { return (words[0] | words[1] | words[2] | words[3]) == 0; }
    // True when every bit of the other filter is set in this one.
    bool Covers(const CssNameFilter& other) const
    {
        return ((other.words[0] & ~words[0]) | (other.words[1] & ~words[1]) | (other.words[2] & ~words[2]) |
                (other.words[3] & ~words[3])) == 0;
    }
};
