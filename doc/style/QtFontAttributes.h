// doc/style/QtFontAttributes.h
// A font description over a Qt font with a changed flag, the default until layout has its own.
#pragma once

#include "core/prefs/FontAttributesInterface.h"

#include <QFont>
#include <QByteArray>

class QtFontAttributes : public FontAttributesInterface {
public:
    QtFontAttributes() = default;

    const char* GetFamily() const override;
    int GetPixelSize() const override;
    int GetWeight() const override;
    int GetItalic() const override { return m_font.italic() ? 1 : 0; }
    int GetUnderline() const override { return m_font.underline() ? 1 : 0; }
    int GetStrikeOut() const override { return m_font.strikeOut() ? 1 : 0; }

    void SetFamily(const char* family) override;
    void SetPixelSize(int pixels) override;
    void SetWeight(int index) override;
    void SetItalic(int on) override;
    void SetUnderline(int on) override;
    void SetStrikeOut(int on) override;

    const QFont& GetFont() const { return m_font; }
    void SetFont(const QFont& font);
    bool IsChanged() const { return m_changed; }
    void ClearChanged() { m_changed = false; }

private:
    QFont m_font;
    mutable QByteArray m_family;
    bool m_changed = true;
};
