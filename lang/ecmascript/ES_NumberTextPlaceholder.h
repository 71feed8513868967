// lang/ecmascript/ES_NumberTextPlaceholder.h
// Stand-in for the engine's number-to-text conversion until the shared converter joins the engine.
#ifndef TIREL_ES_NUMBERTEXTPLACEHOLDER_H
#define TIREL_ES_NUMBERTEXTPLACEHOLDER_H

// Writes the text of a number that is not NaN (shortest round-trip digits,
// the language's choice of plain or exponential form) into a buffer of at
// least 32 bytes and returns the buffer.
char *ES_PlaceholderNumberToText(char *buffer, double number);

#endif
