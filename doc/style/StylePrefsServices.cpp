// doc/style/StylePrefsServices.cpp
// Font numbers and generic families through the style manager, and the preference style sheets.
#include "doc/style/StylePrefsServices.h"

#include "doc/style/StyleManager.h"

int StylePrefsServices::GetFontNumber(const char* face)
{
    StyleManager* manager = StyleManager::Instance();
    return manager ? manager->GetFontNumber(face) : 0;
}

void StylePrefsServices::SetGenericFamily(const char* family, const char* face)
{
    if (StyleManager* manager = StyleManager::Instance())
        manager->SetGenericFamily(family, face);
}

void StylePrefsServices::LoadStyleSheet(StyleSheetKind kind, const char* path)
{
    m_styleSheets.Load(kind, path);
}

const CssStyleSheet* StylePrefsServices::GetStyleSheet(StyleSheetKind kind) const
{
    return m_styleSheets.Get(kind);
}
