// url/auth/DigestVerification.h
// What a request remembers of the Digest Authorization it sent, to check the server's answer.
#pragma once

#include "url/auth/SecretText.h"

#include <cstdint>
#include <string>

// One block for the server and one for the proxy in every request; filled when a Digest
// Authorization is built, zeroed when the request goes.
struct DigestVerification {
    bool filled = false;
    SecretText ha1;
    SecretText nonce;
    SecretText clientNonce;
    uint32_t nonceCount = 0;
    bool qop = false;
    std::string uri;

    void Clear()
    {
        filled = false;
        ha1.Clear();
        nonce.Clear();
        clientNonce.Clear();
        nonceCount = 0;
        qop = false;
        uri.clear();
    }
};
