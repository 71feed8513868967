// ssl/handshake/SSLWireCodecs.cpp
// The allowed values of each one-byte code.
#include "ssl/handshake/SSLWireCodecs.h"

#include "ssl/items/SSLErrorStatus.h"

namespace {

// The holder may be null; the answer is then given without raising an alert.
bool Checked(bool allowed, SSLErrorStatus* holder)
{
    if (!allowed && holder)
        holder->RaiseAlert(511, 80);
    return allowed;
}

}  // namespace

// Keep this list in step with SSLHandshakeMessage::CreateBody(): a type allowed here without a
// case there raises (511, 336) when it arrives.
bool SSLWireCodecs::IsHandshakeType(uint32_t value)
{
    switch (value) {
    case 0:
    case 1:
    case 2:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 20:
        return true;
    default:
        return false;
    }
}

bool SSLWireCodecs::IsAlertDescription(uint32_t value)
{
    if (value >= 40 && value <= 51)
        return true;
    switch (value) {
    case 0:
    case 10:
    case 20:
    case 21:
    case 22:
    case 30:
    case 60:
    case 70:
    case 71:
    case 80:
    case 90:
    case 100:
    // The values from here on do not fit in a byte, so ReadAlertDescription() cannot return them;
    // they pass only when a caller checks a wider value.
    case 296:
    case 552:
    case 336:
    case 317:
    case 298:
    case 554:
    case 592:
    case 848:
    case 1104:
        return true;
    default:
        return false;
    }
}

bool SSLWireCodecs::IsContentType(uint32_t value)
{
    // 509 and 510 are likewise beyond a byte and cannot come from ReadContentType().
    return (value >= 20 && value <= 23) || value == 509 || value == 510;
}

uint32_t SSLWireCodecs::ReadHandshakeType(uint8_t byte)
{
    return IsHandshakeType(byte) ? byte : kNoHandshakeType;
}

bool SSLWireCodecs::CheckHandshakeType(uint32_t value, SSLErrorStatus* holder)
{
    return Checked(IsHandshakeType(value), holder);
}

uint32_t SSLWireCodecs::ReadAlertLevel(uint8_t byte)
{
    return byte <= 2 ? byte : 511;
}

bool SSLWireCodecs::CheckAlertLevel(uint32_t value, SSLErrorStatus* holder)
{
    return Checked(value <= 2, holder);
}

uint32_t SSLWireCodecs::ReadAlertDescription(uint8_t byte)
{
    // An unknown byte such as 99 becomes 80, which is itself allowed. The result therefore passes
    // CheckAlertDescription(), unlike the 255 or 511 the other readers give for unknown bytes.
    return IsAlertDescription(byte) ? byte : 80;
}

bool SSLWireCodecs::CheckAlertDescription(uint32_t value, SSLErrorStatus* holder)
{
    return Checked(IsAlertDescription(value), holder);
}

uint32_t SSLWireCodecs::ReadContentType(uint8_t byte)
{
    return IsContentType(byte) ? byte : 511;
}

bool SSLWireCodecs::CheckContentType(uint32_t value, SSLErrorStatus* holder)
{
    return Checked(IsContentType(value), holder);
}

bool SSLWireCodecs::CheckCompressionMethod(uint32_t value, SSLErrorStatus* holder)
{
    // ReadCompressionMethod() turns each nonzero byte into 1, which fails here.
    return Checked(value == 0, holder);
}
