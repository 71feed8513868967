// core/prefs/FontAttributesInterface.h
// The font description that the font preferences fill and write; the layout code implements it.
#pragma once

// Weights follow Qt 6's scale, which is the CSS scale: 400 is normal and 700
// bold. SetWeight takes the CSS weight divided by 100 (1 to 9) and sets the
// weight index x 100; an index outside 1 to 9 changes nothing.
class FontAttributesInterface {
public:
    virtual ~FontAttributesInterface() = default;

    virtual const char* GetFamily() const = 0;
    virtual int GetPixelSize() const = 0;
    // 100 to 900.
    virtual int GetWeight() const = 0;
    virtual int GetItalic() const = 0;
    virtual int GetUnderline() const = 0;
    virtual int GetStrikeOut() const = 0;

    virtual void SetFamily(const char* family) = 0;
    virtual void SetPixelSize(int pixels) = 0;
    virtual void SetWeight(int index) = 0;
    virtual void SetItalic(int on) = 0;
    virtual void SetUnderline(int on) = 0;
    virtual void SetStrikeOut(int on) = 0;
};
