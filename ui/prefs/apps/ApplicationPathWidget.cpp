// ui/prefs/apps/ApplicationPathWidget.cpp
// The "Application paths" preference page: the user directory and the source, telnet and tn3270 programs.
#include "ui/prefs/apps/ApplicationPathWidget.h"

#include "core/dialogs/DialogDisplay.h"
#include "core/prefs/Prefs.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/StandardDialogs.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Lays out six path fields, each with a button that opens a chooser, and keeps the user directory
// and three program paths in the current Prefs. A chooser only fills its field; nothing reaches
// Prefs until writeSettings runs, which checks the directory, stores the programs and commits.
// readSettings does the reverse and, like writeSettings, does nothing without a current Prefs.
ApplicationPathWidget::ApplicationPathWidget(QWidget* parent, const char* name, bool margin)
    : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* group = new GridButtonGroup(tr("Application paths"), this, nullptr, 13, 3);
    top->addWidget(group);
    QGridLayout* grid = group->layout();
    grid->setSpacing(0);
    grid->setColumnMinimumWidth(1, 6);
    grid->setRowStretch(12, 10);

    // Holds the address of the member pointer, not its value, so that the loop below can create
    // the field and store it in the right member.
    struct Entry {
        QString label;
        QLineEdit** field;
        void (ApplicationPathWidget::*slot)();
    };
    const Entry entries[] = {
        {tr("&Tirel user directory"), &m_userDirectory, &ApplicationPathWidget::slotChooseUserDir},
        {tr("&Windows storage file"), &m_windowsFile, &ApplicationPathWidget::slotChooseWindowsFile},
        {tr("&Source viewer"), &m_sourceViewer, &ApplicationPathWidget::slotChooseSourceViewer},
        {tr("&Telnet program"), &m_telnet, &ApplicationPathWidget::slotChooseTelnet},
        {tr("TN3270 &program"), &m_tn3270, &ApplicationPathWidget::slotChooseTN3270},
        {tr("E-ma&il client"), &m_emailClient, &ApplicationPathWidget::slotChooseEmailClient},
    };
    int row = 0;
    // Each entry takes two rows, the label above and the field with its button below. Six entries
    // fill rows 0 to 11, which leaves row 12 free to stretch; a seventh would need that row moved.
    for (const Entry& entry : entries) {
        auto* label = new QLabel(entry.label, group);
        *entry.field = new QLineEdit(group);
        label->setBuddy(*entry.field);
        grid->addWidget(label, row, 0, 1, row >= 8 ? 2 : 3);
        grid->addWidget(*entry.field, row + 1, 0);
        auto* choose = new QPushButton(tr("Choose"), group);
        grid->addWidget(choose, row + 1, 2);
        connect(choose, &QPushButton::clicked, this, entry.slot);
        row += 2;
    }
}

ApplicationPathWidget::~ApplicationPathWidget() = default;

// Cancelling, or an empty result, keeps the text already in the field.
void ApplicationPathWidget::slotChooseUserDir()
{
    QString path;
    if (StandardDialogs::Installed()->chooseDirectory(path, this, QString()) && !path.isEmpty())
        m_userDirectory->setText(path);
}

// The shared body of the five file slots; they differ just in the field they pass. As with the
// directory, a cancelled or empty choice leaves the field alone.
void ApplicationPathWidget::chooseFile(QLineEdit* field)
{
    QString path;
    if (StandardDialogs::Installed()->chooseOpenFile(path, this, QString()) && !path.isEmpty())
        field->setText(path);
}

void ApplicationPathWidget::slotChooseWindowsFile()
{
    chooseFile(m_windowsFile);
}

void ApplicationPathWidget::slotChooseSourceViewer()
{
    chooseFile(m_sourceViewer);
}

void ApplicationPathWidget::slotChooseTelnet()
{
    chooseFile(m_telnet);
}

void ApplicationPathWidget::slotChooseTN3270()
{
    chooseFile(m_tn3270);
}

void ApplicationPathWidget::slotChooseEmailClient()
{
    chooseFile(m_emailClient);
}

void ApplicationPathWidget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    // The directory can be null, and the field is then emptied so that no older text remains.
    const char* directory = prefs->GetUserDirectory();
    m_userDirectory->setText(directory ? QString::fromLatin1(directory) : QString());
    // Read as Latin-1 to match the toLatin1 calls in writeSettings.
    m_sourceViewer->setText(QString::fromLatin1(prefs->GetSourceViewer()));
    m_telnet->setText(QString::fromLatin1(prefs->GetTelnetApp()));
    m_tn3270->setText(QString::fromLatin1(prefs->GetTN3270App()));
}

void ApplicationPathWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    const QString directory = m_userDirectory->text();
    // An empty field is not a directory either, so it brings up the warning and keeps the stored
    // path. A relative path is judged from the process's current directory.
    if (QFileInfo(directory.trimmed()).isDir()) {
        // The pointer comes from a temporary byte array and is valid only until this call ends.
        prefs->SetUserDirectory(directory.toLatin1().constData());
    } else {
        DialogDisplay::MessageBox box;
        box.icon = DialogDisplay::Warning;
        box.caption = tr("Application paths");
        box.body = tr("%1 is not an existing directory.").arg(directory);
        box.parent = this;
        // Without an installed display the warning is dropped, and the method carries on with the
        // programs.
        if (DialogDisplay* display = DialogDisplay::Installed())
            display->ShowMessageBox(box);
    }
    // The programs are kept as typed: they are started with an argument list, never a shell.
    prefs->SetSourceViewer(m_sourceViewer->text().toLatin1().constData());
    prefs->SetTelnetApp(m_telnet->text().toLatin1().constData());
    prefs->SetTN3270App(m_tn3270->text().toLatin1().constData());
    // Reached after a refused directory as well, so the program paths are committed in both cases.
    PagePrefs::Commit(this);
}
