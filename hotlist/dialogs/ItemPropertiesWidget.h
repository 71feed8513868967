// hotlist/dialogs/ItemPropertiesWidget.h
// The body of the item properties dialog: name, nickname, address and description of one item.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class HotListItem;
class QLineEdit;
class QPlainTextEdit;

// Built from the item's values as they are; keeps no pointer to it. The fields are named
// "name", "nickname", "url" and "description"; the address field is disabled for a folder.
class ItemPropertiesWidget : public ConfigureWidget {
    Q_OBJECT
public:
    ItemPropertiesWidget(const HotListItem* item, QWidget* parent, const char* name, bool margin);

    // 0 name, 1 nickname, 2 address, 3 description (all lines); anything else empty.
    QString text(int field) const;
    // A date as the Created and Last visited labels show it: empty when invalid or second 0.
    static QString dateLabel(const QDateTime& date);

private:
    QLineEdit* m_name;
    QLineEdit* m_nickname;
    QLineEdit* m_url;
    QPlainTextEdit* m_description;
};
