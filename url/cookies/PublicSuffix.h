// url/cookies/PublicSuffix.h
// Whether a domain is a public suffix, by the public suffix list that libpsl carries.
#pragma once

// True for a domain under which anyone can register names ("com", "co.uk", and any
// top-level label the list does not know). Case does not matter; a null or empty domain
// counts as a public suffix.
bool IsPublicSuffix(const char* domain);
