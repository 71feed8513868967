// layout/devices/FontAttributes.h
// The current font of an output device and of each presentation style: a Qt font with overline and changed flags.
#pragma once

#include "doc/style/FontDescription.h"

#include <QByteArray>
#include <QFont>

class QFontMetrics;

// Every setter compares before it writes and marks the font changed only on a real change, so
// that the device applies the font and rebuilds its metrics only when something differs.
// Weights are CSS weights: class k (1..9) is weight 100 k; other classes change nothing.
class FontAttributes : public FontDescription {
public:
    FontAttributes() = default;
    explicit FontAttributes(const QFont& font) : m_font(font) {}

    // Overline off and the font marked changed; the font itself stays.
    void Reset();
    using FontDescription::SetFont;
    void SetFont(const QFont& font) override;
    bool Equals(const FontAttributes& other) const { return m_font == other.m_font; }

    void SetWeight(int weightClass) override;
    void SetPixelSize(int pixels) override;
    void SetSize(int pixels) { SetPixelSize(pixels); }
    int GetPixelSize() const override { return m_font.pixelSize(); }
    int GetSize() const { return GetPixelSize(); }
    void SetUnderline(int on) override;
    void SetStrikeOut(int on) override;
    void SetItalic(int on) override;
    void SetOverline(int value);
    void SetFamily(const char* family) override;

    // The CSS weight, 100 to 900.
    int GetWeight() const override { return static_cast<int>(m_font.weight()); }
    int GetUnderline() const override { return m_font.underline() ? 1 : 0; }
    int GetOverline() const { return m_overline; }
    int GetStrikeOut() const override { return m_font.strikeOut() ? 1 : 0; }
    int GetItalic() const override { return m_font.italic() ? 1 : 0; }
    // Latin-1, valid until the family changes.
    const char* GetFamily() const override;
    const QFont& GetFont() const override { return m_font; }

    bool IsChanged() const override { return m_changed != 0; }
    void SetChanged() override { m_changed = 1; }
    void ClearChanged() override { m_changed = 0; }

private:
    QFont m_font;
    int m_overline = 0;
    int m_changed = 1;
    mutable QByteArray m_family;
    mutable QString m_familyOf;
};

// The width of the first `length` bytes of a Latin-1 text in the metrics (0 for no text).
int GetMetricsTextWidth(const QFontMetrics& metrics, const char* text, int length);
