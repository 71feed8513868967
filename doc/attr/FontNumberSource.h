// doc/attr/FontNumberSource.h
// Where FACE lists learn the font number of a face name: the style manager, once it exists.
#pragma once

// Set on the attribute context by whoever builds elements; without one no face is known
// (-1), so FACE stores only its text.
class FontNumberSource {
public:
    virtual ~FontNumberSource() = default;
    // The font number of the face (length bytes, ASCII case ignored), or -1.
    virtual int GetFontNumber(const char* face, int length) = 0;
};
