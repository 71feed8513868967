// ssl/handshake/SSLWireCodecs.h
// One-byte wire codes to the protocol's enumerations: handshake type, alert level and description, content type, compression.
#pragma once

#include <cstdint>

class SSLErrorStatus;

// Each Read maps an unknown byte to the enumeration's invalid value; each Check raises
// (511, 80) on the holder when the value is not allowed and answers whether it is.
class SSLWireCodecs {
public:
    static constexpr uint32_t kNoHandshakeType = 255;

    static uint32_t ReadHandshakeType(uint8_t byte);
    static bool CheckHandshakeType(uint32_t value, SSLErrorStatus* holder);
    static uint32_t ReadAlertLevel(uint8_t byte);
    static bool CheckAlertLevel(uint32_t value, SSLErrorStatus* holder);
    static uint32_t ReadAlertDescription(uint8_t byte);
    static bool CheckAlertDescription(uint32_t value, SSLErrorStatus* holder);
    static uint32_t ReadContentType(uint8_t byte);
    static bool CheckContentType(uint32_t value, SSLErrorStatus* holder);
    static uint32_t ReadCompressionMethod(uint8_t byte) { return byte == 0 ? 0 : 1; }
    static bool CheckCompressionMethod(uint32_t value, SSLErrorStatus* holder);

    static bool IsHandshakeType(uint32_t value);
    static bool IsAlertDescription(uint32_t value);
    static bool IsContentType(uint32_t value);
};
