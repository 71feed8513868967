// url/auth/AuthCredentials.h
// The encodings of credentials: base64, the Basic credentials text, and port comparison.
#pragma once

#include "url/auth/SecretText.h"

#include <cstddef>
#include <cstdint>

// Longest "user:password" text that credentials are built from.
inline constexpr size_t kMaxCredentialsLength = 4096;

// Standard base64 (A-Z, a-z, 0-9, "+", "/") with "=" padding and a NUL; out holds at least
// 4 * ((length + 2) / 3) + 1 bytes. Answers the number of characters written.
size_t Base64Encode(const uint8_t* bytes, size_t length, char* out);

// base64 of user ":" password; absent without a user name (an empty one counts) or when
// user + password + 1 is above kMaxCredentialsLength. The intermediate text is zeroed.
SecretText MakeBasicCredentials(const char* userName, const char* password);

// -1, 0 or 1 as a is below, equal to or above b.
int ComparePorts(uint16_t a, uint16_t b);
