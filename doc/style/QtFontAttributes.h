// doc/style/QtFontAttributes.h
// A font description over a Qt font with a changed flag, the default until layout has its own.
#pragma once

#include "doc/style/FontDescription.h"

#include <QFont>
#include <QByteArray>

// Holds a Qt font together with a flag that tells whether it has changed. Setters raise the flag
// and it stays up until ClearChanged is called, so several changes can be picked up at once.
// GetFont gives a reference to the held font, which later setters alter in place.
class QtFontAttributes : public FontDescription {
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

    using FontDescription::SetFont;
    const QFont& GetFont() const override { return m_font; }
    void SetFont(const QFont& font) override;
    bool IsChanged() const override { return m_changed; }
    void SetChanged() override { m_changed = true; }
    void ClearChanged() override { m_changed = false; }

private:
    QFont m_font;
    // Mutable because the const GetFamily refills it.
    mutable QByteArray m_family;
    // Starts true, so a new description counts as changed before any setter runs.
    bool m_changed = true;
};
