// ui/prefs/privacy/ServerFilterWidget.cpp
// The cookie server filter controls: a category, the filters of it and an entry field; nothing is stored yet.
#include "ui/prefs/privacy/ServerFilterWidget.h"

#include "ui/prefs/PageLayout.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

// Builds the page's three stacked controls and connects them to its slots. Choosing a category
// passes its position in the box to slotShowFilterCategory, and activating a filter passes its row
// to slotSetEditItem. The filter list is created without entries, and the layout takes its margin
// from the constructor's flag.
ServerFilterWidget::ServerFilterWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("category"));
    m_category->addItems({tr("Accept from server"), tr("Accept from domains"), tr("Accept third party from server"),
                          tr("Accept third party from domains"), tr("Refuse from server"), tr("Refuse from domains"),
                          tr("Refuse third party from server"), tr("Refuse third party from domains"),
                          tr("Allow illegal paths"), tr("Refuse illegal paths")});
    top->addWidget(m_category);
    m_filters = new QListWidget(this);
    m_filters->setObjectName(QStringLiteral("filters"));
    // Room for ten lines of text in the widget's font: a line spacing of 16 pixels gives 160.
    m_filters->setMinimumHeight(10 * fontMetrics().lineSpacing());
    top->addWidget(m_filters);
    m_entry = new QLineEdit(this);
    m_entry->setObjectName(QStringLiteral("entry"));
    top->addWidget(m_entry);
    // QComboBox::activated reports choices made by the user, not a setCurrentIndex from code.
    connect(m_category, qOverload<int>(&QComboBox::activated), this, &ServerFilterWidget::slotShowFilterCategory);
    // itemActivated carries the item while the slot takes an index, so the lambda looks up the
    // row.
    connect(m_filters, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { slotSetEditItem(m_filters->row(item)); });
}

ServerFilterWidget::~ServerFilterWidget() = default;

void ServerFilterWidget::readSettings(bool)
{
}

void ServerFilterWidget::writeSettings()
{
}

void ServerFilterWidget::slotAdd()
{
}

void ServerFilterWidget::slotRemove()
{
}

void ServerFilterWidget::slotRefuse()
{
}

void ServerFilterWidget::slotShowFilterCategory(int)
{
}

void ServerFilterWidget::slotSetEditItem(int)
{
}
