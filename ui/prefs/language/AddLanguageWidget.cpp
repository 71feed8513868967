// ui/prefs/language/AddLanguageWidget.cpp
// The body of "Accept Language": the language table to pick from and a field for a code of the user's own.
#include "ui/prefs/language/AddLanguageWidget.h"

#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/language/LanguageTable.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

// Offers the language table as a list plus a free text field, and reports one pick by signal.
// writeSettings gives a typed code precedence over the list row and emits a table index when the
// language is known, or the text itself when it is not. Activating a list entry emits accepted,
// which leaves the owner to call writeSettings.
AddLanguageWidget::AddLanguageWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* group = new VerticalButtonGroup(tr("Language"), this);
    top->addWidget(group, 1);
    m_list = new QListWidget(group);
    auto* label = new QLabel(tr("&Select web language"), group);
    label->setBuddy(m_list);
    group->layout()->addWidget(label);
    group->layout()->addWidget(m_list, 1);
    // Entries are added in table order because writeSettings emits the row number as the table
    // index; sorting or filtering the list would break that.
    for (int index = 0; index < LanguageTable::kCount; ++index) {
        const LanguageTable::Entry& entry = LanguageTable::At(index);
        m_list->addItem(QStringLiteral("[%1] %2").arg(QLatin1String(entry.code), QLatin1String(entry.name)));
    }
    m_list->setCurrentRow(0);
    // A double click or Return on an entry takes it.
    connect(m_list, &QListWidget::itemActivated, this, &AddLanguageWidget::accepted);

    auto* row = new QHBoxLayout();
    row->setSpacing(DialogBase::spacingHint());
    top->addLayout(row);
    m_code = new QLineEdit(this);
    auto* codeLabel = new QLabel(tr("&User defined"), this);
    codeLabel->setBuddy(m_code);
    row->addWidget(codeLabel);
    row->addWidget(m_code, 1);
}

AddLanguageWidget::~AddLanguageWidget() = default;

// The flag is ignored, and the selected row stays as it was.
void AddLanguageWidget::readSettings(bool)
{
    m_code->clear();
    m_list->setFocus();
}

void AddLanguageWidget::writeSettings()
{
    // A field holding nothing but blanks counts as empty and falls through to the list.
    const QString code = m_code->text().trimmed();
    if (!code.isEmpty()) {
        // Codes are matched as typed: case matters.
        const int index = LanguageTable::FindExact(code);
        if (index >= 0)
            emit selectedLanguage(index);
        else
            emit selectedLanguage(code);
        return;
    }
    // The row is -1 when no entry is current, and then no signal is sent.
    if (m_list->currentRow() >= 0)
        emit selectedLanguage(m_list->currentRow());
}
