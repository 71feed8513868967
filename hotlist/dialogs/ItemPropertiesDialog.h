// hotlist/dialogs/ItemPropertiesDialog.h
// The "Item properties" dialog of one folder or bookmark; the caller applies what was typed.
#pragma once

#include "ui/dialogs/DialogBase.h"

class HotListItem;
class ItemPropertiesWidget;

// Help (disabled), OK (the default) and Cancel, a separator above them. The texts come back
// as typed; the dialog checks nothing and changes nothing itself.
class ItemPropertiesDialog : public DialogBase {
    Q_OBJECT
public:
    ItemPropertiesDialog(const HotListItem* item, QWidget* parent, const char* name, bool modal);

    QString name() const;
    QString nickname() const;
    QString url() const;
    QString description() const;
    ItemPropertiesWidget* propertiesWidget() const { return m_widget; }

protected slots:
    void slotHelp() override;

private:
    ItemPropertiesWidget* m_widget;
};
