// ui/dialogs/DialogBaseButtonList.h
// The buttons of one dialog's button box, in creation order.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class DialogBaseButton;
class QWidget;

// Makes the box's buttons as children of its owner widget and finds them by code. The list
// owns nothing: the buttons belong to the owner widget.
class DialogBaseButtonList {
public:
    explicit DialogBaseButtonList(QWidget* owner) : m_owner(owner) {}

    DialogBaseButton* append(const QString& text, int code);
    // The first button with that code, or null.
    DialogBaseButton* button(int code) const;
    QList<DialogBaseButton*> buttons() const;
    bool isEmpty() const { return m_buttons.isEmpty(); }
    QWidget* owner() const { return m_owner; }

private:
    QWidget* m_owner;
    QList<QPointer<DialogBaseButton>> m_buttons;
};
