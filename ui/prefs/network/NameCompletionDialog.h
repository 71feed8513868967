// ui/prefs/network/NameCompletionDialog.h
// "Name completion": the host-name completion values alone in a dialog with Help, OK and Cancel.
#pragma once

#include "ui/prefs/standalone/PageDialog.h"

class NameCompletionWidget;

class NameCompletionDialog : public PageDialog {
    Q_OBJECT
public:
    NameCompletionDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~NameCompletionDialog() override;

    NameCompletionWidget* page() const { return m_page; }

private:
    NameCompletionWidget* m_page;
};
