// ui/toolbars/SecurityStateButton.h
// The address bar's security button: the document's security state (0 none to 3 high) and its text.
#pragma once

#include "ui/toolbars/ToolBarButton.h"

class SecurityStateButton : public ToolBarButton {
    Q_OBJECT
public:
    enum SecurityState : int {
        None = 0,
        Low = 1,
        Medium = 2,
        High = 3
    };

    explicit SecurityStateButton(QWidget* parent, const char* name = "security");
    int securityState() const { return m_state; }

public slots:
    void setSecurityState(int state);
    void setSecurityText(const QString& text) { setText(text); }

private:
    int m_state = 0;
};
