// layout/devices/MeasuringWidgets.cpp
// The kept hidden widgets the output device measures form controls with.
#include "layout/devices/MeasuringWidgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

// Keeps one widget per form-control kind for reading size hints: every accessor goes through Kept,
// which first lets Adopt compare the parent and then builds the widget if its slot is empty.
MeasuringWidgets::~MeasuringWidgets()
{
    Adopt(nullptr);
}

void MeasuringWidgets::Adopt(QWidget* parent)
{
    // A parent that went is a change too: its children went with it.
    if (m_hasParent == (parent != nullptr) && m_parent == parent)
        return;
    // A slot clears itself when its widget is destroyed, so a widget that went with its parent is
    // null here and is not deleted twice.
    delete m_radio.data();
    delete m_check.data();
    delete m_line.data();
    delete m_push.data();
    delete m_text.data();
    m_parent = parent;
    m_hasParent = parent != nullptr;
}

template <typename Widget>
Widget* MeasuringWidgets::Kept(QPointer<Widget>& slot, QWidget* parent)
{
    // Adopt comes before the test of the slot, since it may just have emptied it.
    Adopt(parent);
    if (!slot) {
        slot = new Widget(parent);
        slot->hide();
    }
    return slot.data();
}

QRadioButton* MeasuringWidgets::RadioButton(QWidget* parent)
{
    return Kept(m_radio, parent);
}

QCheckBox* MeasuringWidgets::CheckBox(QWidget* parent)
{
    return Kept(m_check, parent);
}

QLineEdit* MeasuringWidgets::LineEdit(QWidget* parent)
{
    return Kept(m_line, parent);
}

QPushButton* MeasuringWidgets::PushButton(QWidget* parent)
{
    return Kept(m_push, parent);
}

QTextEdit* MeasuringWidgets::TextEdit(QWidget* parent)
{
    return Kept(m_text, parent);
}
