// ssl/vectors/SSLItemList.cpp
// Growing, encoding, piecemeal decoding, checking and file blocks of item lists.
#include "ssl/vectors/SSLItemList.h"

#include "ssl/items/WireFormat.h"

#include <algorithm>
#include <cstring>
#include <new>

// Holds owned items behind one length prefix and converts them to and from bytes. Resize is where
// items are created and deleted, and Decode and LoadFromFile go through it. Decode accepts input
// in pieces: it reads the prefix, gathers the payload in m_encoded, then cuts that buffer into
// items. Failures are raised as an alert that stays on the list, so callers check Valid
// afterwards.
SSLItemList::~SSLItemList()
{
    Resize(0);
}

void SSLItemList::Resize(uint32_t count)
{
    if (count == m_count)
        return;
    if (count > m_capacity) {
        // The 32 spare slots let a list grow item by item, as Decode does, without a new array
        // each time: going from 0 to 1 allocates 33 slots, enough up to 33 items.
        const uint64_t slots = uint64_t(count) + 32;
        SSLDataItem** items = new (std::nothrow) SSLDataItem*[slots];
        if (!items) {
            RaiseAlert(511, 336);
            return;
        }
        for (uint64_t i = 0; i < slots; ++i)
            items[i] = i < m_count ? m_items[i] : nullptr;
        delete[] m_items;
        m_items = items;
        m_capacity = static_cast<uint32_t>(slots);
    }
    if (count < m_count) {
        for (uint32_t i = count; i < m_count; ++i) {
            delete m_items[i];
            m_items[i] = nullptr;
        }
        m_count = count;
        // An empty list holds no array and has zero capacity; Valid checks exactly this.
        if (count == 0) {
            delete[] m_items;
            m_items = nullptr;
            m_capacity = 0;
        }
        return;
    }
    for (uint32_t i = m_count; i < count; ++i) {
        SSLDataItem* item = CreateItem();
        if (!item) {
            // All or nothing: the new items made so far are deleted and m_count keeps its old
            // value, so callers detect failure by comparing Count() with what they asked for.
            for (uint32_t j = m_count; j < i; ++j) {
                delete m_items[j];
                m_items[j] = nullptr;
            }
            RaiseAlert(511, 336);
            return;
        }
        item->SetParent(this);
        m_items[i] = item;
    }
    m_count = count;
}

uint32_t SSLItemList::PayloadSize() const
{
    // Summed in 64 bits and capped, so a huge total cannot wrap round to a small length.
    uint64_t total = 0;
    for (uint32_t i = 0; i < m_count; ++i)
        total += m_items[i]->Size();
    return total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(total);
}

uint32_t SSLItemList::Size() const
{
    return PrefixWidth() + PayloadSize();
}

uint8_t* SSLItemList::Encode(uint8_t* destination) const
{
    destination = WriteLength(destination, PayloadSize());
    return EncodeItems(0, destination, m_count);
}

uint8_t* SSLItemList::EncodeItems(uint32_t first, uint8_t* destination, uint32_t count) const
{
    // The 64-bit sum keeps first + count from wrapping; a range past the end is cut, and a first
    // beyond the end writes nothing.
    const uint64_t end = std::min<uint64_t>(uint64_t(first) + count, m_count);
    for (uint64_t i = first; i < end; ++i)
        destination = m_items[i]->Encode(destination);
    return destination;
}

const uint8_t* SSLItemList::Decode(const uint8_t* source, uint32_t& remaining)
{
    if (m_decodeState < 0)
        m_decodeState = 0;
    if (m_decodeState == 0) {
        m_decodeState = 1;
        m_lengthRead = 0;
        // A decode replaces what the list held.
        Resize(0);
    }
    if (m_decodeState < 3) {
        // States 1 and 2 are inside the prefix. If the input ends there, the next call resumes
        // from m_decodeState, m_lengthRead and m_counter.
        while (m_decodeState < 3 && remaining > 0)
            source = ReadLength(source, remaining, m_lengthRead, m_decodeState, 1, m_counter);
        if (m_decodeState < 3)
            return source;
        m_encoded.BeginBareDecode(m_lengthRead);
    }
    source = m_encoded.Decode(source, remaining);
    if (m_encoded.IsRaised()) {
        m_decodeState = 0;
        RaiseFrom(m_encoded);
        return source;
    }
    if (!m_encoded.Finished())
        return source;

    uint32_t left = m_encoded.Length();
    const uint8_t* payload = m_encoded.Bytes();
    SSLDataItem* last = nullptr;
    while (left > 0) {
        const uint32_t before = left;
        Resize(m_count + 1);
        // After a failed Resize the count has not grown, so m_count - 1 would not be a new item.
        if (IsRaised())
            break;
        last = m_items[m_count - 1];
        payload = last->Decode(payload, left);
        if (left == before) {
            // An item that takes nothing would never end the loop.
            RaiseAlert(2, 50);
            break;
        }
    }
    // The payload ran out in the middle of the last item.
    if (!IsRaised() && last && !last->Finished())
        RaiseAlert(2, 50);
    // Done on failure too, so the next Decode starts a new list; items decoded before the failure
    // stay until then.
    m_encoded.Resize(0);
    m_decodeState = 0;
    return source;
}

bool SSLItemList::Valid(SSLAlertValue* out) const
{
    if (Error(out))
        return false;
    if (!m_encoded.Valid(out))
        return false;
    const bool consistent = m_count ? (m_items && m_capacity >= m_count) : (!m_items && m_capacity == 0);
    if (!consistent) {
        if (out)
            *out = {511, 80};
        return false;
    }
    uint64_t total = 0;
    for (uint32_t i = 0; i < m_count; ++i) {
        if (!m_items[i]) {
            if (out)
                *out = {511, 80};
            return false;
        }
        if (!m_items[i]->Valid(out))
            return false;
        total += m_items[i]->Size();
    }
    if (total >= MaxPayload()) {
        if (out)
            *out = {2, 47};
        return false;
    }
    return true;
}

// Needed before reusing a list after a failed Decode: Resize leaves the alert raised, and Decode
// stops at its first item while one is.
void SSLItemList::ResetError()
{
    SSLCompositeItem::ResetError();
    m_encoded.ResetError();
    for (uint32_t i = 0; i < m_count; ++i)
        m_items[i]->ResetError();
}

bool SSLItemList::LoadFromFile(std::FILE* file, SSLAlertValue* out)
{
    SSLByteVector block;
    if (!block.ReadBlock(file, out))
        return false;
    DecodeFromVector(block);
    const bool valid = Valid(out);
    if (!valid)
        Resize(0);
    return valid;
}

void SSLItemList::SaveToFile(std::FILE* file) const
{
    SSLByteVector block;
    EncodeToVector(block);
    block.WriteBlock(file);
}

uint8_t* SSLItemList::WriteLength(uint8_t* destination, uint32_t length) const
{
    // A width other than 2 means three bytes; ReadLength makes the same choice, so both directions
    // agree.
    return PrefixWidth() == 2 ? WriteUint16(destination, length) : WriteUint24(destination, length);
}

const uint8_t* SSLItemList::ReadLength(const uint8_t* source, uint32_t& remaining, uint32_t& value, int32_t& step,
                                       int32_t base, uint32_t& counter)
{
    return PrefixWidth() == 2 ? ReadUint16Step(source, remaining, value, step, base, counter)
                              : ReadUint24Step(source, remaining, value, step, base, counter);
}
