// layout/boxes/inline/TextTransform.h
// text-transform of a run into the shared transform buffer, and the Latin-1 case mapping it uses.
#pragma once

// ASCII letters and the Latin-1 letters 0xC0-0xDE and 0xE0-0xFE (not 0xD7 and 0xF7) map one to
// one; 0xDF and 0xFF have no single-byte partner and stay.
unsigned char Latin1Upper(unsigned char c);
unsigned char Latin1Lower(unsigned char c);

// Transform codes of text boxes.
enum TextTransformCode {
    kTransformNone = 0,
    kTransformCapitalize = 1,
    kTransformUpper = 2,
    kTransformLower = 3
};

// The transformed copy of the text in the memory manager's first scratch buffer (valid until
// the next transform), or the text itself when it is longer than 4095 characters or no
// transform applies. Capitalize upper-cases the first character when startsWord is set and
// every character that follows a blank (32 or 160). The copy runs forward, so a text already in
// the buffer transforms in place.
const char* TransformText(const char* text, int length, int transform, bool startsWord);
