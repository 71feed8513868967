// ssl/items/SSLAlert.cpp
// Encoding, decoding and checking of the two-byte alert item.
#include "ssl/items/SSLAlert.h"

// Converts between an alert's two wire bytes and its level and description. Inherited decoding
// fills m_bytes and then calls DecodeFinished, which checks them into the two fields; Encode
// writes from those fields and never reads m_bytes.
SSLAlert::SSLAlert(uint32_t newLevel, uint32_t newDescription) : SSLDataItem(2)
{
    SetData(m_bytes);
    level = IsProtocolLevel(newLevel) ? newLevel : 511;
    description = IsKnownDescription(newDescription) ? newDescription : 80;
}

SSLAlert::SSLAlert(const SSLAlert& other) : SSLAlertValue(other), SSLDataItem(other)
{
    // The copied base starts with a null data pointer, so it must be aimed at this object's own
    // bytes.
    SetData(m_bytes);
}

SSLAlert& SSLAlert::operator=(const SSLAlert& other)
{
    level = other.level;
    description = other.description;
    return *this;
}

uint8_t* SSLAlert::Encode(uint8_t* destination) const
{
    *destination++ = static_cast<uint8_t>(level);
    *destination++ = static_cast<uint8_t>(description);
    return destination;
}

void SSLAlert::DecodeFinished()
{
    level = IsProtocolLevel(m_bytes[0]) ? m_bytes[0] : 511;
    description = IsKnownDescription(m_bytes[1]) ? m_bytes[1] : 80;
}

bool SSLAlert::Valid(SSLAlertValue* out) const
{
    // The base check covers a set alert and a half-read item.
    if (!SSLDataItem::Valid(out))
        return false;
    if (!IsProtocolLevel(level) || !IsKnownDescription(description)) {
        if (out)
            *out = {511, 80};
        return false;
    }
    return true;
}
