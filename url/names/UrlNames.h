// url/names/UrlNames.h
// Address text algorithms: the scheme of a text, resolution against a base, completion of a
// typed address, and the message of an HTTP status.
#pragma once

#include <string>

// The scheme type of an address text (UrlType). The scheme name is lower-cased in place.
// URL_NONE for a relative text, including "http:" or "ftp:" followed by a path without
// slashes, and for "http://" followed by nothing or by a third slash (no host).
int UrlSchemeOfText(char* text);

// Resolves the text against the base address (its printable name and scheme type; a null
// or empty name means no base). Bytes that may not stand in an address are escaped, the
// host of an absolute text is lower-cased, dot segments are removed and a server address
// without a path gets "/". typeOut receives the type of the result. With keepFtpClimb, a
// ".." that follows another ".." on an ftp address is kept (paths relative to the login
// directory may climb above it).
std::string ResolveUrlName(const char* baseName, int baseType, const char* text, int* typeOut, bool keepFtpClimb);

// The address a typed text completes to: a scheme is added to bare host names and paths,
// backslashes become slashes. Writes at most size bytes into destination and returns 1, or
// returns 0 for a null text or destination and when the text's length plus 64 exceeds size.
// scratch, when given, holds at least strlen(text) + 1 bytes and is used for the text.
int CompleteUrlAddress(const char* text, char* destination, int size, char* scratch);

// The message text id of an HTTP status; 0 when the status has none.
int HttpStatusMessage(int status);
// The English text of a status message id (to be translated in the "message" context);
// null for an id that is not a status message.
const char* HttpStatusMessageText(int id);
