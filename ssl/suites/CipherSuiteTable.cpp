// ssl/suites/CipherSuiteTable.cpp
// The rows of the cipher-suite table, in the order the security manager relies on.
#include "ssl/suites/CipherSuiteTable.h"

namespace {

// family, id, cipher, digest, certificate, public key, handler, kx kind, signature,
// key length, export RSA limit, export key bytes, texts, security level
constexpr CipherSuiteRow kTable[CipherSuiteTable::kRows] = {
    {1, {0x00, 0x01, 0}, 0, 1, 1, 1, 2, 1, 0, 0, 512, 0, "0 bit Authentication Only (RSA/MD5)", "RSA", "No encryption", "MD5", 1},
    {1, {0x00, 0x02, 0}, 0, 2, 1, 1, 2, 1, 0, 0, 512, 0, "0 bit Authentication Only (RSA/SHA)", "RSA", "No encryption", "SHA", 1},
    {1, {0x00, 0x06, 0}, 2, 1, 1, 1, 1, 2, 0, 16, 512, 5, "40 bit C2 (RSA/MD5)", "RSA_EXPORT", "C2_CBC_40", "MD5", 1},
    {1, {0x00, 0x03, 0}, 1, 1, 1, 1, 1, 2, 0, 16, 512, 5, "40 bit C4 (RSA/MD5)", "RSA_EXPORT", "C4_40", "MD5", 1},
    {1, {0x00, 0x08, 0}, 3, 2, 1, 1, 1, 2, 0, 8, 512, 5, "40 bit DES (RSA/SHA)", "RSA_EXPORT", "DES40_CBC", "SHA", 1},
    {1, {0x00, 0x62, 0}, 3, 2, 1, 1, 1, 2, 0, 8, 1024, 8, "56 bit DES (RSA/SHA) Exportable", "RSA_EXPORT", "DES56_CBC", "SHA", 1},
    {1, {0x00, 0x64, 0}, 1, 2, 1, 1, 1, 2, 0, 16, 1024, 7, "56 bit C4 (RSA/SHA) Exportable", "RSA_EXPORT", "C4_56", "SHA", 1},
    {1, {0x00, 0x09, 0}, 3, 2, 1, 1, 2, 1, 0, 8, 0, 0, "56 bit DES (RSA/SHA)", "RSA", "DES_CBC", "SHA", 1},
    {1, {0x00, 0x0A, 0}, 4, 2, 1, 1, 2, 1, 0, 24, 0, 0, "168 bit 3-DES (RSA/SHA)", "RSA", "3DES_EDE_CBC", "SHA", 3},
    {1, {0x00, 0x04, 0}, 1, 1, 1, 1, 2, 1, 0, 16, 0, 0, "128 bit C4 (RSA/MD5)", "RSA", "C4", "MD5", 3},
    {1, {0x00, 0x05, 0}, 1, 2, 1, 1, 2, 1, 0, 16, 0, 0, "128 bit C4 (RSA/SHA)", "RSA", "C4", "SHA", 3},
    {0, {0x04, 0x00, 0x80}, 2, 1, 1, 1, 0, 1, 0, 16, 512, 5, "40 bit C2 (RSA/MD5)", "RSA_EXPORT", "C2_CBC", "MD5", 1},
    {0, {0x02, 0x00, 0x80}, 1, 1, 1, 1, 0, 1, 0, 16, 512, 5, "40 bit C4 (RSA/MD5)", "RSA_EXPORT", "C4", "MD5", 1},
    {0, {0x06, 0x00, 0x40}, 3, 1, 1, 1, 0, 1, 0, 8, 0, 0, "56 bit DES (RSA/MD5)", "RSA", "DES_CBC", "MD5", 1},
    {0, {0x03, 0x00, 0x80}, 2, 1, 1, 1, 0, 1, 0, 16, 0, 0, "128 bit C2 (RSA/MD5)", "RSA", "C2_CBC", "MD5", 3},
    {0, {0x07, 0x00, 0xC0}, 4, 1, 1, 1, 0, 1, 0, 24, 0, 0, "168 bit 3-DES (RSA/MD5)", "RSA", "DES_EDE3_CBC", "MD5", 3},
    {0, {0x01, 0x00, 0x80}, 1, 1, 1, 1, 0, 1, 0, 16, 0, 0, "128 bit C4 (RSA/MD5)", "RSA", "C4", "MD5", 3},
};

}  // namespace

// Hands out rows of a constant table from which the SSL globals build cipher descriptors. Rows 0
// to 10 are SSL 3.0/TLS suites with two id bytes, rows 11 to 16 SSL 2.0 kinds with three. Within
// each family the rows of level 1 come before those of level 3. Position matters:
// MakeCipherSuiteDescriptor never describes row 0 and numbers the others by their order, so moving
// a row changes the numbers callers use.
const CipherSuiteRow& CipherSuiteTable::Row(int index)
{
    // The index is not checked and must lie from 0 to kRows - 1, that is 16. The reference stays
    // valid for the whole run, as the table is static. A non-zero exportKeyBytes makes a
    // descriptor an export suite: 5 bytes stand for 40 secret bits, 7 for 56.
    return kTable[index];
}
