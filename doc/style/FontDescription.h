// doc/style/FontDescription.h
// The font description styles own: the preferences' font interface with its Qt font and changed flag.
#pragma once

#include "core/prefs/FontAttributesInterface.h"

class QFont;

// Implemented by the layout's font attributes (and by a built-in Qt-font description until the
// layout installs its maker). Setters mark the font changed only on a real change.
class FontDescription : public FontAttributesInterface {
public:
    virtual const QFont& GetFont() const = 0;
    // Takes the Qt font when it differs.
    virtual void SetFont(const QFont& font) = 0;
    // Takes the family, pixel size, weight and flags of any font description.
    virtual void SetFont(const FontAttributesInterface& other);
    virtual bool IsChanged() const = 0;
    virtual void SetChanged() = 0;
    virtual void ClearChanged() = 0;
};
