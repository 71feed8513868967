// ssl/certs/CertificateText.h
// The texts made from certificate fields: name parts, object identifiers, serial numbers and dates.
#pragma once

#include "ssl/vectors/SSLVectorList.h"

#include <openssl/asn1.h>
#include <openssl/x509.h>

#include <string>

class CertificateText {
public:
    // Name parts: 0 common name, 1 organisation, 2 unit, 3 locality, 4 state and country, then
    // one entry per other attribute; at least five entries, empty for absent attributes.
    static void NameParts(const X509_NAME* name, SSLVectorList16& parts);
    // Bytes outside 32-126 as \xHH (upper-case digits).
    static std::string Escape(const unsigned char* bytes, size_t length);
    // The decimal arcs of an object identifier, separated by blanks.
    static std::string ObjectArcs(const ASN1_OBJECT* object);
    // The serial as %lu when it fits, else hexadecimal: "0x" and two digits per byte up to 35
    // bytes, or every 35-byte line introduced by "\r\n    " without "0x".
    static std::string Serial(const ASN1_INTEGER* serial);
    // "Mon dd hh:mm:ss yyyy GMT"; "Bad time value" for an ill-formed date.
    static std::string Date(const ASN1_TIME* time);
    // Seconds since the epoch of a well-formed date; false otherwise.
    static bool DateSeconds(const ASN1_TIME* time, long long& seconds);
};
