// ssl/vectors/SSLCipherIdList.cpp
// Access, copying, ordered selection and checks of cipher-suite id lists.
#include "ssl/vectors/SSLCipherIdList.h"

#include <new>

namespace {

// Gives typed access to a list of cipher ids and selects from such lists in a chosen order. Both
// Item overloads check the index and fall back on SharedEmptyId, a single static object reset at
// each request, so nothing written to it lasts. SelectInOrder filters through Contains and stores
// through Assign.
SSLCipherId& SharedEmptyId()
{
    static SSLCipherId empty;
    empty = SSLCipherId();
    return empty;
}

}  // namespace

SSLDataItem* SSLCipherIdList::CreateItem() const
{
    return new (std::nothrow) SSLCipherId();
}

SSLCipherId& SSLCipherIdList::Item(uint32_t index)
{
    if (index >= Count())
        return SharedEmptyId();
    return *static_cast<SSLCipherId*>(SSLItemList::Item(index));
}

const SSLCipherId& SSLCipherIdList::Item(uint32_t index) const
{
    if (index >= Count())
        return SharedEmptyId();
    return *static_cast<const SSLCipherId*>(SSLItemList::Item(index));
}

void SSLCipherIdList::Assign(const SSLCipherIdList& other)
{
    if (this == &other)
        return;
    Resize(other.Count());
    if (IsRaised() && Count() != other.Count())
        return;
    for (uint32_t i = 0; i < other.Count(); ++i)
        Item(i) = other.Item(i);
}

void SSLCipherIdList::SelectInOrder(const SSLCipherIdList& order, const SSLCipherIdList& filter, bool reverse)
{
    const uint32_t n = order.Count();
    SSLCipherIdList taken;
    taken.Resize(n);
    if (taken.Count() != n) {
        RaiseAlert(511, 336);
        return;
    }
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // Reverse walks from the back: with n = 3 the indexes are 2, 1, 0.
        const SSLCipherId& id = order.Item(reverse ? n - 1 - i : i);
        if (filter.Contains(id))
            taken.Item(count++) = id;
    }
    // Drops the unused slots: 5 ids offered and 2 accepted leave 2.
    taken.Resize(count);
    // The result is built in taken first, so this list may itself be order or filter.
    Assign(taken);
}

bool SSLCipherIdList::Contains(const SSLCipherId& id) const
{
    for (uint32_t i = 0; i < Count(); ++i)
        if (Item(i) == id)
            return true;
    return false;
}

bool SSLCipherIdList::Valid(SSLAlertValue* out) const
{
    if (!SSLItemList::Valid(out))
        return false;
    const uint32_t size = Size();
    if (size == 0 || size % 2 != 0) {
        if (out)
            *out = {2, 47};
        return false;
    }
    return true;
}
