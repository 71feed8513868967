// ui/find/FindDialog.h
// The find dialog: a FindWidget with a Find button that asks for the next match and leaves the dialog open.
#pragma once

#include "ui/dialogs/DialogBase.h"
#include "ui/document/SearchParameter.h"

class FindWidget;

class FindDialog : public DialogBase {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false);

    FindWidget* findWidget() const { return m_widget; }

public slots:
    // The Find button is enabled exactly while the text is not empty.
    void enableFindButton(const QString& text);

signals:
    void search(const SearchParameter& parameter);

protected slots:
    void slotHelp() override {}
    // Asks for the next match of a non-empty text, from the last match on.
    void slotOk() override;

private:
    FindWidget* m_widget;
};
