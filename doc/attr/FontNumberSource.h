// doc/attr/FontNumberSource.h
// Where FACE lists learn the font number of a face name: the style manager, once it exists.
#pragma once

// Without an installed source no face is known (-1), so FACE stores only its text.
class FontNumberSource {
public:
    virtual ~FontNumberSource();
    // The font number of the face (length bytes, ASCII case ignored), or -1.
    virtual int GetFontNumber(const char* face, int length) = 0;

    // Installed by the style manager when it is made (tests install fakes); null uninstalls.
    static void Install(FontNumberSource* source);
    // The installed source, or null when none is.
    static FontNumberSource* Installed();
};
