// hotlist/dialogs/RootFolderItemPropertiesDialog.h
// The "Bookmark file properties" dialog shown for a root folder: the name of the hot-list file in use.
#pragma once

#include "ui/dialogs/DialogBase.h"

class QLineEdit;

// Three read-only fields drawn like labels: Name, Filename and Created; only Filename is
// filled.
class RootFolderItemPropertiesDialog : public DialogBase {
    Q_OBJECT
public:
    RootFolderItemPropertiesDialog(QWidget* parent, const char* name, bool modal);

    void setFileName(const QString& text);
    QString fileName() const;

protected slots:
    void slotHelp() override;

private:
    QLineEdit* m_name;
    QLineEdit* m_fileName;
    QLineEdit* m_created;
};
