// ssl/store/SSLCipherPreferences.h
// The enabled and offered cipher lists of a security manager, and its compression methods.
#pragma once

#include "core/containers/ListElement.h"
#include "ssl/items/SSLCompressionList.h"
#include "ssl/vectors/SSLCipherIdList.h"
#include "ssl/vectors/SSLv2CipherKindList.h"

// The enabled lists are what the user chose and the store keeps; the active lists are the
// enabled ones in offering order (strongest first), which the hellos send.
class SSLCipherPreferences : public ListElement {
public:
    SSLCipherIdList enabledV3;
    SSLv2CipherKindList enabledV2;
    SSLCipherIdList activeV3;
    SSLv2CipherKindList activeV2;
    SSLCompressionList compression;
};
