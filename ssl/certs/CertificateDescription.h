// ssl/certs/CertificateDescription.h
// The description, subject and issuer texts the certificate dialogs show, with their hexadecimal dumps.
#pragma once

#include "ssl/vectors/SSLVectorList.h"

#include <cstdint>

class SSLCertificateInfo;

// Fills the three texts (each NUL-terminated): the multi-line description of a certificate, or of
// a private key without one, and the subject and issuer names one part a line.
void DescribeCertificate(const SSLCertificateInfo& info, SSLByteVector& description, SSLByteVector& subject,
                         SSLByteVector& issuer);
// One dump row: the prefix, an offset label when the dump has more than one row, then width
// positions of " XX" (three blanks past the end). remaining counts the bytes from offset on.
void AppendHexRow(SSLByteVector& out, const char* prefix, const uint8_t* data, uint32_t offset, uint32_t remaining,
                  uint32_t width);
// Rows of width bytes, each ended by " SUFFIX" (with a suffix) and "\r\n"; nothing for no bytes.
void AppendHexDump(SSLByteVector& out, const char* prefix, const SSLByteVector& vector, uint32_t width,
                   const char* suffix);
// As AppendHexDump, with three blanks and the row's characters ("." for unprintable) after the hex.
void AppendHexAsciiDump(SSLByteVector& out, const char* prefix, const SSLByteVector& vector, uint32_t width,
                        const char* suffix);
void AppendTextAndVector(SSLByteVector& out, const char* text, const SSLByteVector& vector);
// The non-empty parts separated by "\r\n".
void JoinNameParts(SSLByteVector& out, const SSLVectorList16& parts);
