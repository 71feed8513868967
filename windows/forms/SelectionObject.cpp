// windows/forms/SelectionObject.cpp
// Selection lists as a combo box or a list box: options, width, the selected indices and their first state.
#include "windows/forms/SelectionObject.h"

#include "doc/document/EventDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/devices/OutputDevice.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

// Shows a selection list as a combo box when it has one row and single choice, otherwise as a list
// box, so one of m_combo and m_list is set and the methods branch on it. Options are added first
// and UpdateWidth then measures them. Values, scripts and resets all speak of options by widget
// index, which ShownOptions maps back to the page's elements. A user's choice arrives in
// selectChanged, which marks the control and queues a change event; changes made by code are kept
// from sending that event.
SelectionObject::SelectionObject(OutputDevice* device, bool multiple, int rows, HtmlElement* element)
    : WidgetFormObject(device, element, 0),
      m_rows(std::max(1, rows))
{
    QAbstractScrollArea* view = device ? device->GetViewWidget() : nullptr;
    QWidget* parent = view ? view->viewport() : nullptr;
    if (rows < 2 && !multiple) {
        m_combo = new QComboBox(parent);
        connect(m_combo, qOverload<int>(&QComboBox::activated), this, &SelectionObject::selectChanged);
        AdoptWidget(m_combo);
    } else {
        m_list = new QListWidget(parent);
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_list->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { selectChanged(m_list->currentRow()); });
        AdoptWidget(m_list);
    }
}

// Records the starting selection in m_initial while filling the widget. In a combo box the last
// option marked selected wins: for A, B (selected), C it goes from {0} to {1} and stays there. A
// list box collects each selected index.
void SelectionObject::AddOption(const char* text, bool selected)
{
    const QString label = QString::fromLatin1(text ? text : "");
    if (m_combo) {
        m_combo->addItem(label);
        if (selected) {
            m_combo->setCurrentIndex(m_combo->count() - 1);
            m_initial.assign(1, m_combo->count() - 1);
        } else if (m_initial.empty()) {
            // Qt makes the first option added to an empty combo box current, and m_initial follows
            // that.
            m_initial.assign(1, 0);
        }
    } else if (m_list) {
        auto* item = new QListWidgetItem(label, m_list);
        // Without the blocker, a preselected option would run selectChanged and count as the
        // user's change.
        const QSignalBlocker blocker(m_list);
        item->setSelected(selected);
        if (selected)
            m_initial.push_back(m_list->count() - 1);
    }
}

// Call it after the options are in, since it measures their texts. For a list box with a widest
// text of 100, a frame width of 1, rows 16 high and m_rows 4, the width is 100 + 2 + 24 = 126 and
// the height 16 * 4 + 2 = 66.
void SelectionObject::UpdateWidth()
{
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    const QFontMetrics metrics(widget->font());
    int widest = 0;
    if (m_combo) {
        for (int i = 0; i < m_combo->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(m_combo->itemText(i)));
        // Room for the arrow and the frame.
        const int width = std::max(m_combo->sizeHint().width(), widest + 40);
        const int height = m_combo->sizeHint().height();
        m_combo->resize(width, height);
        SetSize(width, height);
    } else {
        for (int i = 0; i < m_list->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(m_list->item(i)->text()));
        // An empty list has no row to ask for its height, so the font's height stands in.
        const int rowHeight = m_list->count() > 0 ? m_list->sizeHintForRow(0) : metrics.height();
        const int frame = 2 * m_list->frameWidth();
        const int width = widest + frame + 24;
        const int height = rowHeight * m_rows + frame;
        m_list->resize(width, height);
        SetSize(width, height);
    }
}

int SelectionObject::GetOptionCount() const
{
    return m_combo ? m_combo->count() : m_list ? m_list->count() : 0;
}

// With options 0 and 2 of a list box selected the text is "0,2". The comma test needs the text
// cleared first, or an old value of the caller's would lead the result.
bool SelectionObject::GetValueText(std::string& text) const
{
    text.clear();
    if (m_combo) {
        if (m_combo->currentIndex() < 0)
            return false;
        text = std::to_string(m_combo->currentIndex());
        return true;
    }
    if (!m_list)
        return false;
    for (int i = 0; i < m_list->count(); ++i) {
        if (!m_list->item(i)->isSelected())
            continue;
        if (!text.empty())
            text += ',';
        text += std::to_string(i);
    }
    return !text.empty();
}

void SelectionObject::SetSelection(const std::vector<int>& indices)
{
    if (m_combo) {
        // An empty list or an index out of range leaves the combo box as it is; SetValue and
        // SetSelected handle clearing themselves.
        if (!indices.empty() && indices.front() >= 0 && indices.front() < m_combo->count())
            m_combo->setCurrentIndex(indices.front());
        return;
    }
    if (!m_list)
        return;
    // The blocker holds back the change event, so the changed mark is set by hand below.
    const QSignalBlocker blocker(m_list);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setSelected(std::find(indices.begin(), indices.end(), i) != indices.end());
    MarkChanged();
}

namespace {

// Walks the tree in page order and enters each OPTGROUP in place: a, a group of b and c, an OPTION
// without text, then d gives a, b, c, d as indices 0 to 3. Changing this filter without changing
// how the widget is filled would shift the indices.
void CollectShown(HtmlElement* parent, std::vector<HtmlElement*>& options)
{
    for (TreeNode* node = parent->FirstChild(); node; node = node->NextSibling()) {
        auto* child = static_cast<HtmlElement*>(node);
        if (child->Type() == HE_OPTGROUP)
            CollectShown(child, options);
        else if (child->Type() == HE_OPTION && !child->GetOptionText().empty())
            options.push_back(child);
    }
}

}  // namespace

// Null or an element other than a SELECT gives an empty list.
std::vector<HtmlElement*> SelectionObject::ShownOptions(HtmlElement* select)
{
    std::vector<HtmlElement*> options;
    if (select && select->Type() == HE_SELECT)
        CollectShown(select, options);
    return options;
}

// Spaces around the number are ignored, but "2x" is no number. A list box with a bad index ends up
// with nothing selected, because SetSelection finds no match.
void SelectionObject::SetValue(const char* text)
{
    bool number = false;
    const int index = QByteArray(text ? text : "").trimmed().toInt(&number);
    // A script's change sends no change event.
    const QSignalBlocker blocker(m_combo);
    // SetSelection would keep the current option for a bad index, so the combo box is cleared here
    // instead.
    if (m_combo && (!number || index < 0 || index >= m_combo->count()))
        m_combo->setCurrentIndex(-1);
    else
        SetSelection(number ? std::vector<int> {index} : std::vector<int>());
}

// Unselecting an option the combo box does not show has no effect, nor has an index out of range.
// In a list box the other options of a multiple selection stay as they are.
void SelectionObject::SetSelected(int index, bool selected)
{
    if (m_combo) {
        // Unselecting the shown option leaves the drop-down list without one.
        const QSignalBlocker blocker(m_combo);
        if (selected && index >= 0 && index < m_combo->count())
            m_combo->setCurrentIndex(index);
        else if (!selected && index == m_combo->currentIndex())
            m_combo->setCurrentIndex(-1);
        return;
    }
    if (!m_list || index < 0 || index >= m_list->count())
        return;
    const QSignalBlocker blocker(m_list);
    m_list->item(index)->setSelected(selected);
}

void SelectionObject::ResetValue()
{
    // The page's own selection, not the one a saved value gave the list.
    HtmlElement* element = GetElement();
    // Without a SELECT there are no OPTIONs to read, so the selection recorded by AddOption is
    // restored.
    if (!element || element->Type() != HE_SELECT) {
        SetSelection(m_initial);
        return;
    }
    std::vector<int> selected;
    const std::vector<HtmlElement*> options = ShownOptions(element);
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i]->IsSelected())
            selected.push_back(static_cast<int>(i));
    // A combo box falls back to its first option, while a list box may end with none selected. If
    // the combo box is empty, SetSelection ignores the 0.
    if (selected.empty() && m_combo)
        selected.push_back(0);
    SetSelection(selected);
}

// A combo box reports activated even when the user picks the current option again, so that too
// marks the control and queues the event.
void SelectionObject::selectChanged(int)
{
    MarkChanged();
    SendElementEvent(EventDocument::kChange);
}
