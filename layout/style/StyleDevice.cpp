// layout/style/StyleDevice.cpp
// The font-only device that tools and tests lay styles out with.
#include "layout/style/StyleDevice.h"

#include "doc/style/FontDescription.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "layout/devices/FontAttributes.h"

#include "doc/text/AsciiClasses.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// Measures Latin-1 text and changes the current font on behalf of style resolution. The base class
// builds its helpers on virtual calls: a width with blank conversion first rewrites the text, then
// goes back to the device's own GetTextWidth. The font-only device drops its cached metrics in
// each font setter and rebuilds them at the next measurement. Letter and word spacing are no part
// of that font, so AddTextSpacing adds them to the finished width.
StyleDevice::~StyleDevice() = default;

namespace {

// The Latin-1 text as it is measured: white space and the no-break space read as blanks, a run
// of white space as one blank with `collapse`. Written into `out`, which is reused between calls.
void NormalizeBlanks(const char* text, int length, bool collapse, std::string& out)
{
    // The result is never longer than the input, so sizing once is enough; the final resize cuts
    // it to what was written.
    out.resize(static_cast<size_t>(length));
    size_t n = 0;
    bool previousWhite = false;
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool white = IsAsciiSpace(c);
        // The no-break space is tested before white space and does not count as such, so it
        // survives collapsing and also ends a run: a blank, a no-break space and a blank stay
        // three blanks, while a blank and a tab become one.
        if (c == 160)
            out[n++] = ' ';
        else if (!white)
            out[n++] = static_cast<char>(c);
        else if (!(collapse && previousWhite))
            out[n++] = ' ';
        previousWhite = white;
    }
    out.resize(n);
}

}  // namespace

int StyleDevice::GetTextWidth(const char* text, int length)
{
    return GetMetricsTextWidth(GetFontMetrics(), text, length);
}

int StyleDevice::GetLineHeight()
{
    // The absolute value keeps the height positive for a negative pixel size. A size of 16 gives
    // 19.2, cut to 19.
    return static_cast<int>(std::abs(GetFontAttributes()->GetPixelSize()) * 1.2);
}

int StyleDevice::GetTextWidth(const char* text, int length, bool convertSpaces, bool collapseSpaces)
{
    if (!text || length <= 0)
        return 0;
    if (!convertSpaces && !collapseSpaces)
        return GetTextWidthRaw(text, length);
    // One buffer per thread saves an allocation for each measured word. A GetTextWidth override
    // must not call this form with conversion again, as that would overwrite the text it is still
    // measuring.
    static thread_local std::string normal;
    NormalizeBlanks(text, length, collapseSpaces, normal);
    return GetTextWidthRaw(normal.data(), static_cast<int>(normal.size()));
}

StyleDevice::FontState StyleDevice::SaveFontState() const
{
    FontState state;
    state.number = GetFontNumber();
    const FontAttributesInterface* font = GetFontAttributes();
    state.pixelSize = font->GetPixelSize();
    // Reading gives a CSS number but setting takes a class, so 700 is saved as 7; a weight between
    // hundreds is cut down, 450 to 4.
    state.weightClass = font->GetWeight() / 100;
    state.italic = font->GetItalic() != 0;
    return state;
}

void StyleDevice::RestoreFontState(const FontState& state)
{
    // The saved values go back through the same virtual setters a caller uses, so a device's own
    // side effects, such as dropping cached metrics, happen here too.
    SetFontNumber(state.number);
    if (state.pixelSize > 0)
        SetFontSize(state.pixelSize);
    SetFontWeight(state.weightClass);
    SetFontStyle(state.italic ? 2 : 1);
}

FontStyleDevice::FontStyleDevice()
{
    StyleManager* manager = StyleManager::Instance();
    const Style* root = manager ? manager->GetStyle(0) : nullptr;
    if (root && root->GetFontAttributes()) {
        m_font.SetFont(root->GetFontAttributes()->GetFont());
        const int number = manager->GetFontNumber(m_font.GetFamily());
        // A root family without a number is held as 0, so a later SetFontNumber(0) finds no
        // difference and leaves that family in place.
        m_fontNumber = number < 0 ? 0 : number;
    } else {
        m_font.SetPixelSize(16);
    }
}

FontStyleDevice::~FontStyleDevice() = default;

const FontAttributesInterface* FontStyleDevice::GetFontAttributes() const
{
    return &m_font;
}

void FontStyleDevice::SetFontNumber(int number)
{
    m_metrics.reset();
    if (number == m_fontNumber)
        return;
    StyleManager* manager = StyleManager::Instance();
    if (number < 0) {
        // The default family without a number of its own, as the device started with it.
        const Style* root = manager ? manager->GetStyle(0) : nullptr;
        if (root && root->GetFontAttributes()) {
            const QByteArray family = root->GetFontAttributes()->GetFont().family().toUtf8();
            m_font.SetFamily(family.constData());
            m_fontNumber = number;
        }
        return;
    }
    // A number the manager has no name for changes neither the family nor the stored number, so
    // the two stay in step.
    const char* name = manager ? manager->GetFontName(number) : nullptr;
    if (!name)
        return;
    m_font.SetFamily(name);
    m_fontNumber = number;
}

void FontStyleDevice::SetFontSize(int pixels)
{
    m_metrics.reset();
    m_font.SetPixelSize(pixels);
}

void FontStyleDevice::SetFontWeight(int weightClass)
{
    m_metrics.reset();
    // Values outside 1 to 9 leave the weight alone, which includes a class of 0 saved from a
    // weight below 100.
    if (weightClass >= 1 && weightClass <= 9)
        m_font.SetWeight(weightClass);
}

void FontStyleDevice::SetFontStyle(int code)
{
    m_metrics.reset();
    if (code == 2)
        m_font.SetItalic(1);
    else if (code == 1)
        m_font.SetItalic(0);
}

QFontMetrics FontStyleDevice::GetFontMetrics()
{
    if (!m_metrics)
        m_metrics.emplace(m_font.GetFont());
    return *m_metrics;
}

bool FontStyleDevice::GetPageGeometry(int* contentWidth, int* contentHeight, int* left, int* top) const
{
    // The four outputs are written only on success; with false the caller's variables keep their
    // values.
    if (!m_pageDevice || m_page[0] <= 0 || m_page[1] <= 0)
        return false;
    *contentWidth = m_page[0];
    *contentHeight = m_page[1];
    *left = m_page[2];
    *top = m_page[3];
    return true;
}

int FontStyleDevice::GetWordWidthKind() const
{
    // Word spacing adds to the blanks of a word, which its width kept with the text does not
    // tell apart; a letter spacing beyond 16 bits would not be kept whole.
    const bool wordSpacing = m_wordSpacing != 0 && m_wordSpacing < 32767 && m_wordSpacing > -32767;
    // The whole condition decides between 0 and 2. A letter spacing of 3 without word spacing
    // gives 2, while a letter spacing of -1 gives 0 and the word is measured afresh.
    return wordSpacing || m_letterSpacing < 0 || m_letterSpacing > 32767 ? 0 : 2;
}

int FontStyleDevice::GetWordWidthSpacing() const
{
    return m_letterSpacing;
}

int FontStyleDevice::GetTextWidth(const char* text, int length)
{
    if (!text || length <= 0)
        return 0;
    if (!m_metrics)
        m_metrics.emplace(m_font.GetFont());
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        // Control characters have no advance of their own in every font: they count as blanks.
        s.append(QLatin1Char(static_cast<unsigned char>(c) < 32 ? ' ' : c));
    }
    // Spacing is counted on the original bytes, not on the converted string, so a raw tab is as
    // wide as a blank but gets no word spacing unless the caller had white space converted first.
    return AddTextSpacing(m_metrics->horizontalAdvance(s), text, length, m_letterSpacing, m_wordSpacing);
}

int AddTextSpacing(int64_t width, const char* text, int length, int letterSpacing, float wordSpacing)
{
    // 32767 stands for an unset spacing, as it does for word spacing below. The 64-bit product
    // cannot overflow for a long text.
    if (letterSpacing != 0 && letterSpacing != 32767)
        width += int64_t(letterSpacing) * length;
    if (wordSpacing != 0 && wordSpacing < 32767 && wordSpacing > -32767) {
        int blanks = 0;
        for (int i = 0; i < length; ++i)
            blanks += text[i] == ' ';
        // The fraction is cut once, after multiplying: 0.5 over three blanks adds 1, where cutting
        // per blank would add nothing.
        width += static_cast<int64_t>(wordSpacing * blanks);
    }
    // With width 50, five characters, two blanks, letter spacing 1 and word spacing 2.5 the result
    // is 50 + 5 + 5 = 60. A letter spacing of -20 would give -50, which is raised to 0.
    return static_cast<int>(std::clamp<int64_t>(width, 0, INT32_MAX));
}
