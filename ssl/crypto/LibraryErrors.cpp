// ssl/crypto/LibraryErrors.cpp
// Draining the crypto library's error queue and sorting out bad decryptions.
#include "ssl/crypto/LibraryErrors.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

// Empties the OpenSSL error queue and reduces it to one kind, which SSLCipher turns into an alert.
// The loop runs until ERR_get_error returns 0, so no old entry can be blamed on a later call.
LibraryErrorKind DrainLibraryErrors()
{
    LibraryErrorKind kind = LibraryErrorKind::None;
    while (const unsigned long code = ERR_get_error()) {
        const int reason = ERR_GET_REASON(code);
        const int library = ERR_GET_LIB(code);
        const bool badDecrypt = (library == ERR_LIB_EVP && reason == EVP_R_BAD_DECRYPT) ||
            (library == ERR_LIB_PROV && reason == EVP_R_BAD_DECRYPT) ||
            (library == ERR_LIB_RSA &&
             (reason == RSA_R_PADDING_CHECK_FAILED || reason == RSA_R_BLOCK_TYPE_IS_NOT_01 ||
              reason == RSA_R_BLOCK_TYPE_IS_NOT_02 || reason == RSA_R_PKCS_DECODING_ERROR ||
              reason == RSA_R_NULL_BEFORE_BLOCK_MISSING));
        // A bad decryption outranks the rest in either order: Other replaces only None, while
        // BadDecrypt replaces both.
        if (badDecrypt)
            kind = LibraryErrorKind::BadDecrypt;
        else if (kind == LibraryErrorKind::None)
            kind = LibraryErrorKind::Other;
    }
    return kind;
}
