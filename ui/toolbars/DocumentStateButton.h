// ui/toolbars/DocumentStateButton.h
// The address bar's document button: switches between the document's own settings and the user's.
#pragma once

#include "ui/toolbars/ToolBarButton.h"

class DocumentStateButton : public ToolBarButton {
    Q_OBJECT
public:
    explicit DocumentStateButton(QWidget* parent, const char* name = "document");
    bool isDocumentEnabled() const { return m_enabled; }

signals:
    void documentEnabled(bool on);

private:
    bool m_enabled = true;
};
