// ssl/store/CertificateBundle.cpp
// A small DER reader for certificate bundles; each certificate is checked by the library and re-encoded.
#include "ssl/store/CertificateBundle.h"

#include <openssl/err.h>
#include <openssl/x509.h>

#include <cstring>

namespace {

// Both tables hold only the contents of an object identifier, without its tag and length bytes,
// because they are compared with Element::contents.
const uint8_t kSignedDataOid[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x02};
const uint8_t kCertSequenceOid[] = {0x60, 0x86, 0x48, 0x01, 0x86, 0xF8, 0x42, 0x02, 0x05};

// A view into the caller's bytes: nothing is copied, so an Element is valid only as long as that
// buffer.
struct Element {
    uint8_t tag = 0;
    const uint8_t* start = nullptr;     // the tag byte
    const uint8_t* contents = nullptr;  // behind the header
    size_t length = 0;                  // of the contents
    const uint8_t* next = nullptr;      // behind the element (and its end marker)
};

// One element at p (high tag numbers are not used by these structures and are refused).
bool ReadElement(const uint8_t* p, const uint8_t* end, Element& e, int depth)
{
    // The shortest element is a tag byte and one length byte.
    if (p >= end || end - p < 2)
        return false;
    e.start = p;
    e.tag = *p++;
    if ((e.tag & 0x1F) == 0x1F)
        return false;
    const uint8_t first = *p++;
    if (first == 0x80) {
        // Indefinite length: constructed only, measured to its end-of-contents marker.
        if (!(e.tag & 0x20))
            return false;
        // ReadElement and IndefiniteLength call each other for nested elements. The depth grows by
        // one for each indefinite level, which bounds the recursion on deeply nested input.
        const long inner = IndefiniteLength(p, static_cast<size_t>(end - p), depth + 1);
        if (inner < 0)
            return false;
        e.contents = p;
        e.length = static_cast<size_t>(inner);
        // The two extra bytes are the end-of-contents marker, which is not part of the length but
        // must be passed over.
        e.next = p + inner + 2;
        return true;
    }
    size_t length = first;
    // With the top bit set, the low seven bits say how many length bytes follow, highest first.
    // For example, 0x82 0x01 0x0A means two bytes and a length of 266. Below 0x80 the first byte
    // is the length itself.
    if (first & 0x80) {
        const int count = first & 0x7F;
        // Four bytes are the limit, so the value built below fits a 32-bit size_t.
        if (count > 4 || end - p < count)
            return false;
        length = 0;
        for (int i = 0; i < count; ++i)
            length = (length << 8) | *p++;
    }
    // The length is compared with the bytes left instead of being added to p first, so a huge
    // value cannot push a pointer beyond the buffer.
    if (length > static_cast<size_t>(end - p))
        return false;
    e.contents = p;
    e.length = length;
    e.next = p + length;
    return true;
}

// Moves p behind the element only when it is well formed and has the wanted tag; on failure p
// stays where it was.
bool Expect(const uint8_t*& p, const uint8_t* end, uint8_t tag, Element& e, int depth = 0)
{
    if (!ReadElement(p, end, e, depth) || e.tag != tag)
        return false;
    p = e.next;
    return true;
}

// Every element of the contents is one certificate; each must decode and is kept as DER.
bool ReadCertificates(const Element& set, std::vector<std::vector<uint8_t>>& out)
{
    const uint8_t* p = set.contents;
    const uint8_t* end = set.contents + set.length;
    while (p < end) {
        Element e;
        if (!ReadElement(p, end, e, 0) || e.tag != 0x30)
            return false;
        // d2i_X509 moves the pointer it is given, so it works on a copy and the element keeps its
        // start.
        const unsigned char* cursor = e.start;
        X509* certificate = d2i_X509(nullptr, &cursor, static_cast<long>(e.next - e.start));
        if (!certificate) {
            ERR_clear_error();
            return false;
        }
        // With a null pointer i2d_X509 allocates the output itself, which is why it is released
        // with OPENSSL_free after the copy.
        unsigned char* der = nullptr;
        const int length = i2d_X509(certificate, &der);
        X509_free(certificate);
        if (length <= 0)
            return false;
        out.emplace_back(der, der + length);
        OPENSSL_free(der);
        p = e.next;
    }
    return true;
}

bool SignedDataContents(CertificateContainer& container, const Element& sequence)
{
    // The fields are read in their fixed order: version, digest algorithms, content info, optional
    // certificates (0xA0), optional revocation lists (0xA1) and signer infos. Only the
    // certificates are kept.
    const uint8_t* p = sequence.contents;
    const uint8_t* end = sequence.contents + sequence.length;
    Element version, digests, contentInfo, next;
    if (!Expect(p, end, 0x02, version) || !Expect(p, end, 0x31, digests) || !Expect(p, end, 0x30, contentInfo))
        return false;
    std::vector<std::vector<uint8_t>> certificates;
    if (p < end && *p == 0xA0) {
        // The result needs no check: a failed read leaves p on the 0xA0 byte and next without
        // contents, so the later test for 0x31 refuses the structure.
        Expect(p, end, 0xA0, next);
        if (!ReadCertificates(next, certificates))
            return false;
    }
    if (p < end && *p == 0xA1 && !Expect(p, end, 0xA1, next))
        return false;
    // The signer infos must be present, but their contents are not examined and no signature is
    // verified.
    if (!Expect(p, end, 0x31, next))
        return false;
    container.type = CertificateContainer::SignedData;
    container.certificates = std::move(certificates);
    return true;
}

}  // namespace

long IndefiniteLength(const uint8_t* position, size_t length, int depth)
{
    if (depth > kMaxIndefiniteDepth)
        return -1;
    const uint8_t* p = position;
    const uint8_t* end = position + length;
    // The walk goes from element to element, so a pair of zero bytes inside some element's
    // contents is not mistaken for the marker. For contents of 5 bytes followed by 00 00 the
    // result is 5.
    while (end - p >= 2) {
        if (p[0] == 0 && p[1] == 0)
            return static_cast<long>(p - position);
        Element e;
        if (!ReadElement(p, end, e, depth))
            return -1;
        p = e.next;
    }
    return -1;
}

bool DecodeSignedData(CertificateContainer& container, const uint8_t*& position, size_t length)
{
    container = CertificateContainer();
    Element sequence;
    if (!position || !ReadElement(position, position + length, sequence, 0) || sequence.tag != 0x30 ||
        !SignedDataContents(container, sequence)) {
        // Emptied again on failure, and position is left untouched so that the caller can try
        // another format at the same place.
        container = CertificateContainer();
        return false;
    }
    position = sequence.next;
    return true;
}

bool DecodeCertificateContainer(CertificateContainer& container, const uint8_t*& position, size_t length)
{
    container = CertificateContainer();
    if (!position)
        return false;
    const uint8_t* end = position + length;
    Element info, type, explicitContent, content;
    if (!ReadElement(position, end, info, 0) || info.tag != 0x30)
        return false;
    const uint8_t* p = info.contents;
    const uint8_t* infoEnd = info.contents + info.length;
    if (!Expect(p, infoEnd, 0x06, type) || !Expect(p, infoEnd, 0xA0, explicitContent))
        return false;
    const uint8_t* inner = explicitContent.contents;
    if (!Expect(inner, explicitContent.contents + explicitContent.length, 0x30, content))
        return false;
    bool ok = false;
    // The lengths are compared first, so memcmp never reads behind a shorter identifier. An
    // unknown type leaves ok false.
    if (type.length == sizeof kSignedDataOid && std::memcmp(type.contents, kSignedDataOid, type.length) == 0) {
        ok = SignedDataContents(container, content);
    } else if (type.length == sizeof kCertSequenceOid &&
               std::memcmp(type.contents, kCertSequenceOid, type.length) == 0) {
        ok = ReadCertificates(content, container.certificates);
        // The type is set even when reading failed; the reset below clears it together with any
        // certificates collected so far.
        container.type = CertificateContainer::CertSequence;
    }
    if (!ok) {
        container = CertificateContainer();
        return false;
    }
    position = info.next;
    return true;
}

bool DecodeContainerOrSignedData(CertificateContainer& container, const uint8_t*& position, size_t length)
{
    // A failed attempt does not move position, so the second decoder starts at the same byte.
    if (DecodeCertificateContainer(container, position, length))
        return true;
    return DecodeSignedData(container, position, length);
}
