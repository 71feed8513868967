// ssl/vectors/SSLByteVector.h
// A growable byte buffer that is also a wire item with a length prefix of 1 to 4 bytes.
#pragma once

#include "ssl/items/SSLDataItem.h"

#include <cstdint>
#include <cstdio>

class SSLByteVector : public SSLDataItem {
public:
    static constexpr uint32_t kLargestMaximum = 0xFFFFFFFB;

    SSLByteVector() : SSLByteVector(4, kLargestMaximum, false) {}
    SSLByteVector(const SSLByteVector& other);
    SSLByteVector& operator=(const SSLByteVector& other);
    ~SSLByteVector() override;

    uint32_t Length() const { return m_length; }
    uint8_t* Bytes() { return m_bytes; }
    const uint8_t* Bytes() const { return m_bytes; }
    uint32_t Maximum() const { return m_maximum; }
    uint32_t PrefixWidth() const { return m_width; }
    uint32_t Capacity() const { return m_capacity; }
    bool IsSecret() const { return m_secret; }
    void SetSecret(bool secret) { m_secret = m_secret || secret; }
    bool HasNoPrefix() const { return m_noPrefix; }
    void SetNoPrefix(bool noPrefix) { m_noPrefix = noPrefix; }

    // Grows or shrinks to n bytes: above the maximum {511, 47}, allocation failure {511, 336};
    // either keeps the old contents.
    void Resize(uint32_t length);
    const uint8_t* AssignBytes(const uint8_t* source, uint32_t count);
    void AssignString(const char* text);
    void Assign(const SSLByteVector& other);
    bool Equal(const SSLByteVector& other) const;
    bool NotEqual(const SSLByteVector& other) const { return !Equal(other); }
    const uint8_t* WriteAt(uint32_t offset, const uint8_t* source, uint32_t count);
    uint8_t* ReadAt(uint32_t offset, uint8_t* destination, uint32_t count) const;
    uint32_t CopyRange(uint32_t destinationOffset, const SSLByteVector& source, uint32_t sourceOffset, uint32_t count);
    void Concatenate(const SSLByteVector& a, const SSLByteVector& b);
    void Append(const SSLByteVector& other);
    void AppendBytes(const uint8_t* source, uint32_t count);
    void AppendString(const char* text);
    // printf-style formatting appended without its NUL; the count of characters, -1 without format.
    int AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Fills the whole capacity with the value.
    void Wipe(uint8_t value);
    // Points the vector at storage it does not own (null ends that mode).
    void SetExternalBuffer(uint8_t* storage);
    bool IsExternal() const { return m_external; }

    uint32_t Size() const override;
    uint8_t* Encode(uint8_t* destination) const override;
    uint8_t* EncodeData(uint8_t* destination) const;
    uint8_t* WriteLengthPrefix(uint8_t* destination) const;
    const uint8_t* Decode(const uint8_t* source, uint32_t& remaining) override;
    bool Valid(SSLAlertValue* out = nullptr) const override;
    // Makes the vector prefix-less and ready to take exactly length bytes through Decode; the
    // storage grows as they arrive.
    void BeginBareDecode(uint32_t length);

    virtual const uint8_t* ReadLength(const uint8_t* source, uint32_t& remaining, uint32_t& value, int32_t& step,
                                      int32_t base, uint32_t& counter);
    virtual uint8_t* WriteLength(uint8_t* destination, uint32_t length) const;

    // The file block: the prefix (unless none), then the bytes. ReadBlock refuses a short read
    // and a length above what is left of the file with {511, 80}.
    bool ReadBlock(std::FILE* file, SSLAlertValue* out = nullptr);
    void WriteBlock(std::FILE* file) const;

protected:
    SSLByteVector(uint32_t width, uint32_t maximum, bool secret);

private:
    void FreeStorage();
    // Grows the storage during decoding as bytes arrive, so an announced length alone never
    // allocates it all.
    bool ReserveForDecode(uint32_t needed);

    uint32_t m_length = 0;
    uint8_t* m_bytes = nullptr;
    bool m_external = false;
    bool m_noPrefix = false;
    bool m_secret = false;
    uint32_t m_maximum = kLargestMaximum;
    uint32_t m_lengthRead = 0;
    uint32_t m_capacity = 0;
    uint32_t m_growth = 16;
    uint32_t m_width = 4;
    uint32_t m_counter = 0;
    bool m_growing = false;
};
