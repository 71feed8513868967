// doc/style/StylePrefsServices.h
// What the preferences ask of the document subsystem: font numbers, generic families, style sheets.
#pragma once

#include "core/prefs/PrefsServices.h"
#include "doc/document/PreferenceStyleSheets.h"

// Font questions go to the global style manager (without one every face is known, as with
// no services at all); the preference style sheets are read and kept until replaced.
class StylePrefsServices : public PrefsServices {
public:
    int GetFontNumber(const char* face) override;
    void SetGenericFamily(const char* family, const char* face) override;
    void LoadStyleSheet(StyleSheetKind kind, const char* path) override;
    const CssStyleSheet* GetStyleSheet(StyleSheetKind kind) const override;

private:
    PreferenceStyleSheets m_styleSheets;
};
