// hotlist/dialogs/RootFolderItemPropertiesDialog.cpp
// The "Bookmark file properties" dialog shown for a root folder: the name of the hot-list file in use.
#include "hotlist/dialogs/RootFolderItemPropertiesDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// Lays out three labelled line edits that can be read but not edited. One lambda creates them all,
// so they share the same look, and the page owns them. Only the file name has accessors:
// setFileName fills it and fileName reads the same field back, with no separate copy kept.
RootFolderItemPropertiesDialog::RootFolderItemPropertiesDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(2, tr("Bookmark file properties"), Help | Ok | Cancel, Ok, parent, name, modal, false)
{
    QWidget* page = plainPage();
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(spacingHint());
    auto field = [this, page](const QString& objectName) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(objectName);
        edit->setReadOnly(true);
        // The field's background takes the dialog's window colour and the frame goes, so it looks
        // like a label while its text can still be selected and copied.
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, palette().color(QPalette::Window));
        edit->setPalette(colours);
        edit->setFrame(false);
        return edit;
    };
    m_name = field(QStringLiteral("name"));
    m_fileName = field(QStringLiteral("filename"));
    m_created = field(QStringLiteral("created"));
    grid->addWidget(new QLabel(tr("Name"), page), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(tr("Filename"), page), 1, 0);
    grid->addWidget(m_fileName, 1, 1);
    grid->addWidget(new QLabel(tr("Created"), page), 2, 0);
    grid->addWidget(m_created, 2, 1);
    // Spare height goes to the empty row 3, which keeps the three fields together at the top.
    grid->setRowStretch(3, 1);
    enableButton(Help, false);
}

void RootFolderItemPropertiesDialog::setFileName(const QString& text)
{
    m_fileName->setText(text);
}

QString RootFolderItemPropertiesDialog::fileName() const
{
    return m_fileName->text();
}

void RootFolderItemPropertiesDialog::slotHelp()
{
}
