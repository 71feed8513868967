// ssl/items/SSLCompositeItem.h
// The base of items built from other items: message bodies, lists, key managers.
#pragma once

#include "ssl/items/SSLDataItem.h"

class SSLCompositeItem : public SSLDataItem {
public:
    SSLCompositeItem() = default;
    // A container announces the body's byte length before decoding it.
    virtual void ExpectLength(uint32_t length);
    // No alert and no decode in progress.
    bool Valid(SSLAlertValue* out = nullptr) const override;
};
