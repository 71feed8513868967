// tools/tirel-window/PlainControls.cpp
// Form controls without widgets for tirel-window: value texts, checked states and selected options kept in memory.
#include "tools/tirel-window/PlainControls.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// One control: a text (line edits, text areas, buttons), a checkable box, or a list.
class PlainControl : public FormObject {
public:
    // The kind decides which fields count: kText uses the text, kCheckable the checked state with
    // the text as its VALUE, and kList the selected flags, one for each option.
    enum Kind {
        kText,
        kCheckable,
        kList
    };

    PlainControl(Kind kind, const char* text, bool checked, bool multiple)
        : m_kind(kind),
          m_text(text ? text : ""),
          m_checked(checked),
          m_multiple(multiple)
    {
    }

    int GetWidth() const override { return 100; }
    int GetHeight() const override { return 20; }

    // Returns the full length without the terminator even when the copy is cut, so a caller can
    // ask with a null buffer and then provide length + 1 bytes. A value of "on" with a bufferSize
    // of 2 stores "o" and returns 2.
    int GetValue(char* buffer, int bufferSize) const override
    {
        const std::string value = Value();
        if (buffer && bufferSize > 0) {
            const size_t length = std::min(value.size(), static_cast<size_t>(bufferSize - 1));
            std::memcpy(buffer, value.data(), length);
            buffer[length] = '\0';
        }
        return static_cast<int>(value.size());
    }

    // Only an unchecked box gives no value; a list counts as giving one even with nothing
    // selected.
    bool GivesValue() const override { return m_kind != kCheckable || m_checked; }

    void SetValue(const char* text) override
    {
        if (!text)
            return;
        if (m_kind == kText) {
            m_text = text;
        } else if (m_kind == kCheckable) {
            // Only "true", in any letter case, checks the box; other text unchecks it.
            m_checked = strcasecmp(text, "true") == 0;
        } else {
            // An index selects that option alone; any other text selects nothing.
            std::fill(m_selected.begin(), m_selected.end(), false);
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it on success, so an old error
            // would otherwise reject a good index.
            errno = 0;
            const long index = std::strtol(text, &end, 10);
            // The whole text must be one index in range: with three options "2" selects the last,
            // while "3", "1,2" and empty text leave nothing selected.
            if (end != text && !*end && errno == 0 && index >= 0 && index < static_cast<long>(m_selected.size()))
                m_selected[static_cast<size_t>(index)] = true;
        }
    }

    // In a list of one choice, selecting an option clears the others first. Deselecting touches
    // only the given option and can leave none selected. Indices out of range are ignored.
    void SetSelected(int index, bool selected) override
    {
        if (m_kind != kList || index < 0 || index >= static_cast<int>(m_selected.size()))
            return;
        if (selected && !m_multiple)
            std::fill(m_selected.begin(), m_selected.end(), false);
        m_selected[static_cast<size_t>(index)] = selected;
    }

    // When several options of a one-choice list are marked selected, the last one added wins.
    void AddOption(bool selected)
    {
        if (selected && !m_multiple)
            std::fill(m_selected.begin(), m_selected.end(), false);
        m_selected.push_back(selected);
    }

    // Must run after the last option is added; run earlier, it could select the first option of a
    // list that is still being filled.
    void FinishOptions()
    {
        // A list of one choice shows its first option when none is selected.
        if (!m_multiple && !m_selected.empty() &&
            std::find(m_selected.begin(), m_selected.end(), true) == m_selected.end())
            m_selected[0] = true;
    }

private:
    // The text; a checkable box's VALUE ("on" without one); a list's selected indices.
    std::string Value() const
    {
        if (m_kind == kText)
            return m_text;
        if (m_kind == kCheckable)
            return m_checked ? (m_text.empty() ? "on" : m_text) : "";
        // Indices count from 0 and are joined by commas: the first and third options selected give
        // "0,2".
        std::string out;
        for (size_t i = 0; i < m_selected.size(); ++i)
            if (m_selected[i])
                out += (out.empty() ? "" : ",") + std::to_string(i);
        return out;
    }

    Kind m_kind;
    std::string m_text;
    bool m_checked;
    bool m_multiple;
    std::vector<bool> m_selected;
};

}  // namespace

// The VALUE is passed as the control's text, which Value reports while the box is checked.
FormObject* PlainControlFactory::CreateCheckable(ElementDevice*, int, unsigned, bool checked, const char*,
                                                 const char* value, HtmlElement*)
{
    return new PlainControl(PlainControl::kCheckable, value, checked, false);
}

FormObject* PlainControlFactory::CreateInput(ElementDevice*, int, int, int, const char* text, int, int, HtmlElement*,
                                             int)
{
    return new PlainControl(PlainControl::kText, text, false, false);
}

FormObject* PlainControlFactory::CreateTextArea(ElementDevice*, int, int, const char* text, int, int, HtmlElement*, int)
{
    return new PlainControl(PlainControl::kText, text, false, false);
}

FormObject* PlainControlFactory::CreateSelection(ElementDevice*, bool multiple, int, HtmlElement*, int)
{
    return new PlainControl(PlainControl::kList, nullptr, false, multiple);
}

// Nothing to prepare, since a new list starts without options.
void PlainControlFactory::BeginOptions(FormObject*)
{
}

// The cast is unchecked, so the selection must be an object made by this factory.
void PlainControlFactory::AddOption(FormObject* selection, const char*, bool selected)
{
    static_cast<PlainControl*>(selection)->AddOption(selected);
}

// Serves as the end of the option list: no width is computed, as GetWidth is fixed, but the
// default choice is made here.
void PlainControlFactory::UpdateWidth(FormObject* selection)
{
    static_cast<PlainControl*>(selection)->FinishOptions();
}
