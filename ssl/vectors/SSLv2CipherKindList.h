// ssl/vectors/SSLv2CipherKindList.h
// The list of SSL 2.0 cipher kinds: a 2-byte length, then three bytes per kind.
#pragma once

#include "ssl/items/SSLv2CipherKind.h"
#include "ssl/vectors/SSLItemList.h"

class SSLv2CipherKindList : public SSLItemList16 {
public:
    SSLDataItem* CreateItem() const override;
    SSLv2CipherKind& Item(uint32_t index);
    const SSLv2CipherKind& Item(uint32_t index) const;
    void Assign(const SSLv2CipherKindList& other);
    bool Contains(const SSLv2CipherKind& kind) const;
    // Appends count items of source from first on.
    void AppendRange(const SSLv2CipherKindList& source, uint32_t first, uint32_t count);
    void SelectInOrder(const SSLv2CipherKindList& source, const SSLv2CipherKindList& filter, bool reverse);
    // The list checks, and a payload that is a multiple of 3 (else fatal 47).
    bool Valid(SSLAlertValue* out = nullptr) const override;
};
