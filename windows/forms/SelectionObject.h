// windows/forms/SelectionObject.h
// The widget object of a SELECT or KEYGEN: a combo box for one row, a list box for more.
#pragma once

#include "windows/forms/WidgetFormObject.h"

#include <vector>

class QComboBox;
class QListWidget;

// Its value is the selected indices from 0, ascending, joined by ",".
class SelectionObject : public WidgetFormObject {
    Q_OBJECT
public:
    // rows under 2 without multiple: a combo box; else a list box of that many rows.
    SelectionObject(OutputDevice* device, bool multiple, int rows, HtmlElement* element);

    void AddOption(const char* text, bool selected);
    // The widget's width becomes that of the widest option text.
    void UpdateWidth();

    bool GetValueText(std::string& text) const override;
    void ResetValue() override;
    // A script's value is an option index (from 0): that option alone is selected; a text that
    // is no index selects nothing.
    void SetValue(const char* text) override;
    // A script selects or unselects one option.
    void SetSelected(int index, bool selected) override;
    // A list always has a value for scripts, empty while nothing is selected.
    bool GivesValue() const override { return m_combo || m_list; }
    bool IsListBox() const { return m_list != nullptr; }
    int GetOptionCount() const;
    // The OPTIONs of a SELECT that the list shows, in its order: those with text, OPTGROUPs'
    // too. Index i of the widget is option i of this list.
    static std::vector<HtmlElement*> ShownOptions(HtmlElement* select);

    // Selects the options of those indices only (a list box), or makes the first current
    // (a combo box); indices past the options are ignored.
    void SetSelection(const std::vector<int>& indices);

public slots:
    void selectChanged(int item);

private:
    QComboBox* m_combo = nullptr;
    QListWidget* m_list = nullptr;
    int m_rows = 1;
    std::vector<int> m_initial;
};
