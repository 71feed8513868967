// ui/find/FindDialog.cpp
// The find dialog: Help, Find and Cancel in a column beside the find widget.
#include "ui/find/FindDialog.h"

#include "ui/dialogs/DialogBaseButton.h"
#include "ui/find/FindWidget.h"

// Turns the state of a FindWidget into search requests. Text changes from the widget switch the
// Find button on or off, while that button and Return in the field both end in slotOk(), which
// reads the widget afresh and emits search().
FindDialog::FindDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, tr("Find"), Help | Ok | Cancel, Ok, false)
{
    setButtonOKText(tr("&Find"));
    enableButtonOK(false);
    m_widget = new FindWidget(this, "find");
    setMainWidget(m_widget);
    connect(m_widget, &FindWidget::textChanged, this, &FindDialog::enableFindButton);
    connect(m_widget, &FindWidget::returnPressed, this, &FindDialog::slotOk);
    setButtonBoxOrientation(Qt::Vertical);
}

void FindDialog::enableFindButton(const QString& text)
{
    enableButtonOK(!text.isEmpty());
}

void FindDialog::slotOk()
{
    const QString text = m_widget->text();
    // Return in the field gets here even while the button is disabled, so the empty text is tested
    // again.
    if (text.isEmpty())
        return;
    emit search(SearchParameter(text, m_widget->searchDown(), m_widget->matchCase(), m_widget->wholeWords(), true));
}
