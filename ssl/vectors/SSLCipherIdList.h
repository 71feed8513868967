// ssl/vectors/SSLCipherIdList.h
// The 2-byte-prefixed list of cipher-suite ids.
#pragma once

#include "ssl/items/SSLCipherId.h"
#include "ssl/vectors/SSLItemList.h"

class SSLCipherIdList : public SSLItemList16 {
public:
    SSLDataItem* CreateItem() const override;
    // The id at index; past the end a shared id reset to {0, 0}, never null.
    SSLCipherId& Item(uint32_t index);
    const SSLCipherId& Item(uint32_t index) const;
    void Assign(const SSLCipherIdList& other);
    // The ids of order that filter contains, visited first to last (or last to first).
    void SelectInOrder(const SSLCipherIdList& order, const SSLCipherIdList& filter, bool reverse);
    bool Contains(const SSLCipherId& id) const;
    // The list checks, and an encoded size that is non-zero and even; else fatal 47.
    bool Valid(SSLAlertValue* out = nullptr) const override;
};
