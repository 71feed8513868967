// ssl/vectors/DecoderDump.h
// Runs one of the SSL decoders over bytes fed in pieces and describes the result as stable text.
#pragma once

#include <cstdint>
#include <string>

class DecoderDump {
public:
    // Whether kind names a decoder: vector8, vector16, vector24, vector32, ids, kinds, chain,
    // vectors16, vectors24.
    static bool IsKnown(const std::string& kind);
    // Feeds piece bytes per call (0: all at once) until the item stops taking them. Lines:
    // "bytes HEX" for a finished vector or "item N HEX" per finished list item, then
    // "decoded finished=0|1 rest=N", then "valid" or "alert LEVEL DESC".
    static std::string Run(const std::string& kind, const uint8_t* bytes, uint32_t length, uint32_t piece);
    // Lower-case hex, "-" for no bytes.
    static std::string Hex(const uint8_t* bytes, uint32_t length);
};
