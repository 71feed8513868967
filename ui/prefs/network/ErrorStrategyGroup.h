// ui/prefs/network/ErrorStrategyGroup.h
// The "Server error response handling" group the connections and advanced pages share: three exclusive choices.
#pragma once

#include "ui/dialogs/VerticalButtonGroup.h"

class QRadioButton;

class ErrorStrategyGroup : public VerticalButtonGroup {
public:
    explicit ErrorStrategyGroup(QWidget* parent);

    // 1 checks the second button, 2 the third, anything else the first.
    void setStrategy(int value);
    // 0, 1 or 2 for the checked button, 0 when none is.
    int strategy() const;

private:
    QRadioButton* m_buttons[3];
};
