// ui/toolbars/SecurityStateButton.cpp
// The address bar's security button: the document's security state (0 none to 3 high) and its text.
#include "ui/toolbars/SecurityStateButton.h"

SecurityStateButton::SecurityStateButton(QWidget* parent, const char* name) : ToolBarButton(parent, name)
{
    setToolTip(tr("Document security status"));
    setSecurityState(None);
}

void SecurityStateButton::setSecurityState(int state)
{
    static const char* const kNames[] = {"No Security", "Low Security", "Medium Security", "High Security"};
    m_state = state >= 0 && state <= 3 ? state : 0;
    setAccessibleName(tr(kNames[m_state]));
    // Images 22 "No Security" to 25 "High Security" of the address bar.
    setToolbarImage(1, 22 + m_state);
}
