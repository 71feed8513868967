// ssl/suites/SSLCertificate.cpp
// Copies of the stand-in certificate prototype.
#include "ssl/suites/SSLCertificate.h"

#include <new>

SSLCertificate* SSLCertificate::Clone() const
{
    return new (std::nothrow) SSLCertificate();
}
