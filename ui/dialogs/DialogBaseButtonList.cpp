// ui/dialogs/DialogBaseButtonList.cpp
// The buttons of one dialog's button box, in creation order.
#include "ui/dialogs/DialogBaseButtonList.h"

#include "ui/dialogs/DialogBaseButton.h"

DialogBaseButton* DialogBaseButtonList::append(const QString& text, int code)
{
    auto* button = new DialogBaseButton(text, code, m_owner);
    m_buttons.append(button);
    return button;
}

// The list holds QPointers, so a button already deleted by its parent reads as null and is
// skipped. When a code occurs twice, the scan follows append order and the earlier live button
// wins.
DialogBaseButton* DialogBaseButtonList::button(int code) const
{
    for (const QPointer<DialogBaseButton>& button : m_buttons) {
        if (button && button->id() == code)
            return button;
    }
    return nullptr;
}

// Deleted buttons are left out, so the result can be shorter than the number of append calls.
QList<DialogBaseButton*> DialogBaseButtonList::buttons() const
{
    QList<DialogBaseButton*> list;
    for (const QPointer<DialogBaseButton>& button : m_buttons) {
        if (button)
            list.append(button);
    }
    return list;
}
