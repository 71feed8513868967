// ssl/vectors/SSLVectorList.h
// Lists of byte vectors with 2-byte or 3-byte prefixes (names, certificates).
#pragma once

#include "ssl/vectors/SSLByteVectorKinds.h"
#include "ssl/vectors/SSLItemList.h"

#include <new>

template <typename Base, typename Vector>
class SSLVectorList : public Base {
public:
    SSLDataItem* CreateItem() const override { return new (std::nothrow) Vector(); }
    // The vector at index; past the end a shared empty vector, emptied on every such call.
    Vector& Item(uint32_t index)
    {
        if (index >= this->Count())
            return SharedEmpty();
        return *static_cast<Vector*>(SSLItemList::Item(index));
    }
    const Vector& Item(uint32_t index) const
    {
        if (index >= this->Count())
            return SharedEmpty();
        return *static_cast<const Vector*>(SSLItemList::Item(index));
    }
    void Assign(const SSLVectorList& other)
    {
        if (this == &other)
            return;
        this->Resize(other.Count());
        if (this->Count() != other.Count())
            return;
        for (uint32_t i = 0; i < other.Count(); ++i)
            Item(i).Assign(other.Item(i));
    }
    // One item, a copy of the vector.
    void AssignSingle(const SSLByteVector& vector)
    {
        this->Resize(0);
        this->Resize(1);
        if (this->Count() == 1)
            Item(0).Assign(vector);
    }

private:
    static Vector& SharedEmpty()
    {
        static Vector empty;
        empty.Resize(0);
        empty.ResetError();
        return empty;
    }
};

using SSLVectorList16 = SSLVectorList<SSLItemList16, SSLByteVector16>;
using SSLVectorList24 = SSLVectorList<SSLItemList24, SSLByteVector24>;
