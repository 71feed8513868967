// ssl/suites/SSLCertificate.h
// The certificate prototype of the suite table; a stand-in until certificate chains are built.
#pragma once

#include "ssl/items/SSLErrorStatus.h"

// Counts as present so that the suite rows stay usable; it decodes and checks nothing yet.
class SSLCertificate : public SSLErrorStatus {
public:
    // A new certificate object of the same kind, as the connection makes one per handshake.
    SSLCertificate* Clone() const;
};
