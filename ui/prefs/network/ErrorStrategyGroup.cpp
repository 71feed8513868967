// ui/prefs/network/ErrorStrategyGroup.cpp
// The "Server error response handling" group the connections and advanced pages share: three exclusive choices.
#include "ui/prefs/network/ErrorStrategyGroup.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QRadioButton>

// Creates three radio buttons whose array positions are the strategy values, so setStrategy and
// strategy can map between number and button directly. The texts are only marked in the array and
// translated in the loop, both under the same context name, which must match for the lookup to
// succeed.
ErrorStrategyGroup::ErrorStrategyGroup(QWidget* parent)
    : VerticalButtonGroup(QCoreApplication::translate("ErrorStrategyGroup", "Server error response handling"), parent)
{
    const char* texts[3] = {QT_TRANSLATE_NOOP("ErrorStrategyGroup", "&Always show server response"),
                            QT_TRANSLATE_NOOP("ErrorStrategyGroup", "Always show dialog &box"),
                            QT_TRANSLATE_NOOP("ErrorStrategyGroup", "Show &response from server when appropriate")};
    for (int index = 0; index < 3; ++index) {
        m_buttons[index] = new QRadioButton(QCoreApplication::translate("ErrorStrategyGroup", texts[index]), this);
        layout()->addWidget(m_buttons[index]);
        buttonGroup()->addButton(m_buttons[index]);
    }
    buttonGroup()->setExclusive(true);
}

void ErrorStrategyGroup::setStrategy(int value)
{
    // A value such as 7 checks button 0, and strategy then reports 0, so the 7 is not kept.
    m_buttons[value == 1 ? 1 : value == 2 ? 2 : 0]->setChecked(true);
}

int ErrorStrategyGroup::strategy() const
{
    return m_buttons[1]->isChecked() ? 1 : m_buttons[2]->isChecked() ? 2 : 0;
}
