// ssl/records/SSLv3ProtectedRecord.h
// An SSL 3.0 or TLS 1.0 record whose body is ciphertext and may be 2048 bytes longer.
#pragma once

#include "ssl/records/SSLv3Record.h"

class SSLv3ProtectedRecord : public SSLv3Record {
public:
    uint32_t MaximumBody() const override { return kProtectedMaximum; }
};
