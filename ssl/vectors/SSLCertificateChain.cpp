// ssl/vectors/SSLCertificateChain.cpp
// The certificate chain's check for empty certificates.
#include "ssl/vectors/SSLCertificateChain.h"

// Runs the list's own checks first, then refuses the whole chain with {2, 47} at the first
// certificate that has no bytes.
bool SSLCertificateChain::Valid(SSLAlertValue* out) const
{
    if (!SSLVectorList24::Valid(out))
        return false;
    if (Size() != 0) {
        for (uint32_t i = 0; i < Count(); ++i) {
            if (Item(i).Length() == 0) {
                if (out)
                    *out = {2, 47};
                return false;
            }
        }
    }
    return true;
}
