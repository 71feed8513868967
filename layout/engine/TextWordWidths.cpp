// layout/engine/TextWordWidths.cpp
// The word widths cached with a text element, measured as the text layout measures its words.
#include "layout/engine/TextWordWidths.h"

#include "core/prefs/FontAttributesInterface.h"
#include "doc/tree/TextData.h"
#include "layout/engine/TextRuns.h"

#include <cstring>

int TextWordMeasurer::CurrentFontNumber() const
{
    return m_device.GetFontNumber();
}

int TextWordMeasurer::CurrentWeight() const
{
    return m_device.GetFontAttributes()->GetWeight();
}

int TextWordMeasurer::CurrentPixelSize() const
{
    return m_device.GetFontAttributes()->GetPixelSize();
}

bool TextWordMeasurer::QueryAnswer() const
{
    // Italic and upright fonts of one family and size measure differently.
    return m_device.GetFontAttributes()->GetItalic() != 0;
}

int TextWordMeasurer::TextSpacing() const
{
    return m_device.GetWordWidthSpacing();
}

int TextWordMeasurer::GetTextWidth(const char* text, int length)
{
    // As the layout measures a word: no-break spaces as blanks, white space collapsed when
    // the mode collapses it.
    const bool nbsp = length > 0 && std::memchr(text, 160, static_cast<size_t>(length)) != nullptr;
    return m_device.GetTextWidth(text, length, nbsp, m_collapse);
}

const char* TextWordMeasurer::NextWord(const char** text, int* length, int mode, bool preformatted, bool keepBlank,
                                       bool* end)
{
    bool nbsp = false;
    bool lineBreak = false;
    int tabs = 0;
    const char* word = preformatted ? ScanTextRun(text, length, &lineBreak, &tabs, &nbsp)
                                    : GetNextWord(text, length, keepBlank, mode == 1, &nbsp, &lineBreak);
    *end = *length == 0 && !lineBreak && tabs == 0;
    return word;
}

TextWordWidths::TextWordWidths(TextData* data, StyleDevice& device, bool pre, bool preWrap)
{
    const int kind = device.GetWordWidthKind();
    if (!data || !data->text || kind == 0)
        return;
    m_collapse = !pre && !preWrap;
    TextWordMeasurer measurer(device, m_collapse);
    // Mode 1 is the break mode of pre-wrap; the caller value tells the kinds of device apart,
    // and the words keep their blank.
    if (data->UpdateWordWidths(measurer, preWrap ? 1 : 0, kind - 1, pre, 1) != 1)
        return;
    m_data = data;
    m_font = device.SaveFontState();
}

bool TextWordWidths::Get(int index, bool keptBlank, int* width) const
{
    if (!m_data || index < 0 || index >= m_data->wordCount || (m_collapse && !keptBlank))
        return false;
    const uint16_t cached = m_data->widths[index];
    if (cached == TextData::kUnmeasured)
        return false;
    *width = cached;
    return true;
}

void TextWordWidths::Check(StyleDevice& device)
{
    if (!m_data)
        return;
    const StyleDevice::FontState now = device.SaveFontState();
    if (now.number != m_font.number || now.pixelSize != m_font.pixelSize || now.weightClass != m_font.weightClass ||
        now.italic != m_font.italic)
        m_data = nullptr;
}
