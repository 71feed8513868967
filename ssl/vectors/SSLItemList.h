// ssl/vectors/SSLItemList.h
// An owning list of wire items that encodes as one length-prefixed block.
#pragma once

#include "ssl/items/SSLCompositeItem.h"
#include "ssl/vectors/SSLByteVector.h"

#include <cstdio>

class SSLItemList : public SSLCompositeItem {
public:
    SSLItemList() = default;
    SSLItemList(const SSLItemList&) = delete;
    SSLItemList& operator=(const SSLItemList&) = delete;
    ~SSLItemList() override;

    SSLDataItem** GetItems() const { return m_items; }
    uint32_t Count() const { return m_count; }
    // The item, or null for an index at or beyond the count.
    SSLDataItem* Item(uint32_t index) const { return index < m_count ? m_items[index] : nullptr; }
    // Grows with new items of the list's kind (the list is their parent) or deletes the tail.
    void Resize(uint32_t count);
    uint32_t PayloadSize() const;
    uint32_t Size() const override;
    uint8_t* Encode(uint8_t* destination) const override;
    uint8_t* EncodeItems(uint32_t first, uint8_t* destination, uint32_t count) const;
    const uint8_t* Decode(const uint8_t* source, uint32_t& remaining) override;
    bool Valid(SSLAlertValue* out = nullptr) const override;
    void ResetError() override;

    // The list as the bytes of a 4-byte-prefixed file block; a bad block leaves it unchanged,
    // an invalid list is emptied.
    bool LoadFromFile(std::FILE* file, SSLAlertValue* out = nullptr);
    void SaveToFile(std::FILE* file) const;

    virtual SSLDataItem* CreateItem() const = 0;
    virtual uint8_t* WriteLength(uint8_t* destination, uint32_t length) const;
    virtual uint32_t PrefixWidth() const = 0;
    virtual const uint8_t* ReadLength(const uint8_t* source, uint32_t& remaining, uint32_t& value, int32_t& step,
                                      int32_t base, uint32_t& counter);
    virtual uint32_t MaxPayload() const = 0;

private:
    SSLDataItem** m_items = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    SSLByteVector m_encoded;
    uint32_t m_lengthRead = 0;
    uint32_t m_counter = 0;
};

// The lists with 2-byte and 3-byte prefixes; the item kind comes from a derived class.
class SSLItemList16 : public SSLItemList {
public:
    uint32_t PrefixWidth() const override { return 2; }
    uint32_t MaxPayload() const override { return 65535; }
};

class SSLItemList24 : public SSLItemList {
public:
    uint32_t PrefixWidth() const override { return 3; }
    uint32_t MaxPayload() const override { return 0xFFFFFF; }
};
