// ssl/vectors/SSLv2CipherKindList.cpp
// Access, copying, ordered selection and checks of SSL 2.0 cipher kind lists.
#include "ssl/vectors/SSLv2CipherKindList.h"

#include <new>

namespace {

// Gives typed access to a list of three-byte cipher kinds and builds lists from other lists. The
// base class creates the items through CreateItem, which is why Item can cast them without a
// check. SelectInOrder tests source kinds with Contains, gathers matches through AppendRange and
// stores them with Assign.
SSLv2CipherKind& SharedEmptyKind()
{
    static SSLv2CipherKind empty;
    // Callers get a writable reference, so whatever an earlier one stored is wiped first.
    empty = SSLv2CipherKind();
    return empty;
}

}  // namespace

SSLDataItem* SSLv2CipherKindList::CreateItem() const
{
    return new (std::nothrow) SSLv2CipherKind();
}

SSLv2CipherKind& SSLv2CipherKindList::Item(uint32_t index)
{
    if (index >= Count())
        return SharedEmptyKind();
    return *static_cast<SSLv2CipherKind*>(SSLItemList::Item(index));
}

const SSLv2CipherKind& SSLv2CipherKindList::Item(uint32_t index) const
{
    if (index >= Count())
        return SharedEmptyKind();
    return *static_cast<const SSLv2CipherKind*>(SSLItemList::Item(index));
}

void SSLv2CipherKindList::Assign(const SSLv2CipherKindList& other)
{
    if (this == &other)
        return;
    Resize(other.Count());
    // Resize reports failure only through the count; copying on would write into the shared empty
    // kind.
    if (Count() != other.Count())
        return;
    for (uint32_t i = 0; i < other.Count(); ++i)
        Item(i) = other.Item(i);
}

bool SSLv2CipherKindList::Contains(const SSLv2CipherKind& kind) const
{
    for (uint32_t i = 0; i < Count(); ++i)
        if (Item(i) == kind)
            return true;
    return false;
}

void SSLv2CipherKindList::AppendRange(const SSLv2CipherKindList& source, uint32_t first, uint32_t count)
{
    if (first >= source.Count())
        return;
    // Written as a subtraction so first + count cannot overflow: with 5 kinds, first 3 and count
    // 10, two are appended.
    if (count > source.Count() - first)
        count = source.Count() - first;
    const uint32_t old = Count();
    Resize(old + count);
    if (Count() != old + count)
        return;
    for (uint32_t i = 0; i < count; ++i)
        Item(old + i) = source.Item(first + i);
}

void SSLv2CipherKindList::SelectInOrder(const SSLv2CipherKindList& source, const SSLv2CipherKindList& filter,
                                        bool reverse)
{
    const uint32_t n = source.Count();
    // Gathered apart, so source or filter may be this list itself. Duplicates in source are kept.
    SSLv2CipherKindList taken;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t index = reverse ? n - 1 - i : i;
        if (filter.Contains(source.Item(index)))
            taken.AppendRange(source, index, 1);
    }
    Assign(taken);
}

bool SSLv2CipherKindList::Valid(SSLAlertValue* out) const
{
    if (!SSLItemList::Valid(out))
        return false;
    const uint32_t size = Size();
    // Size() includes the 2-byte prefix: 8 leaves 6 and passes, 7 leaves 5 and fails. An empty
    // list has size 2 and is accepted here.
    if (size >= 3 && (size - 2) % 3 != 0) {
        if (out)
            *out = {2, 47};
        return false;
    }
    return true;
}
