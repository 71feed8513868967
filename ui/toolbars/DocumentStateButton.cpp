// ui/toolbars/DocumentStateButton.cpp
// The address bar's document button: switches between the document's own settings and the user's.
#include "ui/toolbars/DocumentStateButton.h"

DocumentStateButton::DocumentStateButton(QWidget* parent, const char* name) : ToolBarButton(parent, name)
{
    setToolTip(tr("Toggle document settings"));
    setText(tr("Document"));
    setLabels({tr("Document"), tr("User")});
    connect(this, &QToolButton::clicked, this, [this] {
        m_enabled = !m_enabled;
        setText(m_enabled ? tr("Document") : tr("User"));
        emit documentEnabled(m_enabled);
    });
}
