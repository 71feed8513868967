// hotlist/dialogs/ItemPropertiesWidget.cpp
// The body of the item properties dialog: name, nickname, address and description of one item.
#include "hotlist/dialogs/ItemPropertiesWidget.h"

#include "hotlist/items/HotListItem.h"
#include "ui/dialogs/DialogBase.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Puts a label in column 0 and its field in column 1. The label's parent comes from the grid, so
// the grid must already be installed on a widget.
QLabel* AddRow(QGridLayout* grid, int row, const QString& label, QWidget* field)
{
    auto* text = new QLabel(label, grid->parentWidget());
    grid->addWidget(text, row, 0);
    grid->addWidget(field, row, 1);
    // The buddy link makes the letter after "&" in the label a shortcut to the field, so Alt+N
    // reaches the name.
    text->setBuddy(field);
    return text;
}

}  // namespace

ItemPropertiesWidget::ItemPropertiesWidget(const HotListItem* item, QWidget* parent, const char* name, bool margin)
    : ConfigureWidget(parent, name)
{
    auto* grid = new QGridLayout(this);
    const int edge = margin ? DialogBase::marginHint() : 0;
    grid->setContentsMargins(edge, edge, edge, edge);
    grid->setSpacing(DialogBase::spacingHint());

    m_name = new QLineEdit(item->name(), this);
    m_name->setObjectName(QStringLiteral("name"));
    m_nickname = new QLineEdit(item->nickname(), this);
    m_nickname->setObjectName(QStringLiteral("nickname"));
    m_url = new QLineEdit(item->url(), this);
    m_url->setObjectName(QStringLiteral("url"));
    // A folder still shows whatever address it holds, but it cannot be edited.
    m_url->setEnabled(!item->isFolder());
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setPlainText(item->description());
    const QFontMetrics metrics(m_description->font());
    // Room for 20 of the font's widest characters across and 7 lines down, so the minimum follows
    // the font.
    m_description->setMinimumSize(20 * metrics.maxWidth(), 7 * metrics.height());
    // Tab moves on to the next field instead of typing a tab character into the description.
    m_description->setTabChangesFocus(true);

    AddRow(grid, 0, tr("&Name"), m_name);
    AddRow(grid, 1, tr("Nic&kname"), m_nickname);
    AddRow(grid, 2, tr("&URL"), m_url);
    AddRow(grid, 3, tr("&Description"), m_description);
    // An item without a parent sits at the top, so fixed text stands in for the folder name.
    const HotListItem* parentItem = item->parentItem();
    AddRow(grid, 4, tr("Parent folder"), new QLabel(parentItem ? parentItem->name() : tr("root folder"), this));
    AddRow(grid, 5, tr("Created"), new QLabel(dateLabel(item->created()), this));
    AddRow(grid, 6, tr("Last visited"), new QLabel(dateLabel(item->visited()), this));
    // Only the description row takes up extra height when the dialog grows.
    grid->setRowStretch(3, 1);
    m_name->setFocus();
    // Focus given to the whole widget, as ItemPropertiesDialog does, lands in the name field.
    setFocusProxy(m_name);
}

QString ItemPropertiesWidget::dateLabel(const QDateTime& date)
{
    // Second 0 counts as "no date", matching DateTimeToTime, which stores an invalid date as 0.
    if (!date.isValid() || date.toSecsSinceEpoch() == 0)
        return QString();
    // Dates read by TimeTextToDateTime are in UTC, so they are converted before being shown.
    return date.toLocalTime().toString(QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
}

// Reads the fields at the moment of the call, so edits are included whether or not OK was pressed.
QString ItemPropertiesWidget::text(int field) const
{
    switch (field) {
    case 0:
        return m_name->text();
    case 1:
        return m_nickname->text();
    case 2:
        return m_url->text();
    case 3:
        return m_description->toPlainText();
    default:
        return QString();
    }
}
