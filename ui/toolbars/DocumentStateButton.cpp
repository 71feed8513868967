// ui/toolbars/DocumentStateButton.cpp
// The address bar's document button: switches between the document's own settings and the user's.
#include "ui/toolbars/DocumentStateButton.h"

DocumentStateButton::DocumentStateButton(QWidget* parent, const char* name) : ToolBarButton(parent, name)
{
    setToolTip(tr("Toggle document settings"));
    setText(tr("Document"));
    setLabels({tr("Document"), tr("User")});
    setToolbarImage(1, 26);
    connect(this, &QToolButton::clicked, this, [this] {
        m_enabled = !m_enabled;
        setText(m_enabled ? tr("Document") : tr("User"));
        // Image 26 "Document Mode" or 27 "User Mode" of the address bar.
        setToolbarImage(1, m_enabled ? 26 : 27);
        emit documentEnabled(m_enabled);
    });
}
