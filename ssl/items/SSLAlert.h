// ssl/items/SSLAlert.h
// An alert as two wire bytes (level, description), checked when made and when decoded.
#pragma once

#include "ssl/items/SSLAlertValue.h"
#include "ssl/items/SSLDataItem.h"

class SSLAlert : public SSLAlertValue, public SSLDataItem {
public:
    SSLAlert() : SSLDataItem(2) { SetData(m_bytes); }
    // With the checks of SetAlert: a bad level becomes 511, a bad description 80.
    SSLAlert(uint32_t level, uint32_t description);
    SSLAlert(const SSLAlert& other);
    SSLAlert& operator=(const SSLAlert& other);

    // The low 8 bits of level and description.
    uint8_t* Encode(uint8_t* destination) const override;
    void DecodeFinished() override;
    // A finished item without alert, a protocol level and a known description.
    bool Valid(SSLAlertValue* out = nullptr) const override;

    SSLAlertValue Value() const { return {level, description}; }

private:
    uint8_t m_bytes[2] = {0, 0};
};
