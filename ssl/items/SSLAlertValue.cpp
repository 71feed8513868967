// ssl/items/SSLAlertValue.cpp
// Which alert description codes the system knows.
#include "ssl/items/SSLAlertValue.h"

// Decides by a fixed list whether a description code is accepted; callers replace others with 80.
// Codes above 255 share their low byte with another code, so 296 is encoded by SSLAlert as 40.
bool SSLAlertValue::IsKnownDescription(uint32_t description)
{
    switch (description) {
    case 0:
    case 10:
    case 20:
    case 21:
    case 22:
    case 30:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
    case 60:
    case 70:
    case 71:
    case 80:
    case 90:
    case 100:
    case 296:
    case 298:
    case 317:
    case 336:
    case 552:
    case 554:
    case 592:
    case 848:
    case 1104:
    case 16639:
    case 511:
        return true;
    default:
        return false;
    }
}
