// ui/prefs/UrlDialog.cpp
// "Direct URL addressing": the dialog in which the user types an address to open.
#include "ui/prefs/UrlDialog.h"

#include "ui/prefs/FolderIcons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

// Builds a dialog with an icon, a prompt and an editable address box, and hands the typed address
// to the caller through text(). The combo is the one piece of state, created here and used by the
// other methods.
UrlDialog::UrlDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, tr("Direct URL addressing"), Help | Ok | Cancel, Ok, false)
{
    QWidget* body = makeMainWidget();
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(spacingHint());
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    auto* icon = new QLabel(body);
    icon->setPixmap(FolderIcons::addressIcon());
    icon->setFixedSize(31, 31);
    grid->addWidget(icon, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto* text = new QLabel(
        tr("Enter the full address of the document you want to access or choose a document from the list."), body);
    text->setWordWrap(true);
    grid->addWidget(text, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    m_combo = new QComboBox(body);
    m_combo->setObjectName(QStringLiteral("address"));
    m_combo->setEditable(true);
    // Pressing Enter must not add the typed text to the list; its entries are left to whoever
    // fills the combo through comboBox().
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumWidth(m_combo->fontMetrics().averageCharWidth() * 30);
    grid->addWidget(m_combo, 1, 0, 1, 2);
    m_combo->setFocus();
}

UrlDialog::~UrlDialog() = default;

// Gives the text just as typed, neither trimmed nor checked, and empty if nothing was entered.
QString UrlDialog::text() const
{
    return m_combo->currentText();
}

void UrlDialog::slotHelp()
{
}

void UrlDialog::showEvent(QShowEvent* event)
{
    DialogBase::showEvent(event);
    // Set after the base class has handled the event, so that this choice of focus comes last.
    m_combo->setFocus();
}
