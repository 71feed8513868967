// ssl/items/SSLCompositeItem.cpp
// The composite item's validity and length hook.
#include "ssl/items/SSLCompositeItem.h"

void SSLCompositeItem::ExpectLength(uint32_t)
{
}

bool SSLCompositeItem::Valid(SSLAlertValue* out) const
{
    if (Error(out))
        return false;
    return m_decodeState == 0;
}
