// ui/prefs/StandardDialogs.cpp
// The font, colour, file and folder choosers the pages open, replaceable so tools and tests can answer them.
#include "ui/prefs/StandardDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace {

// Lets callers such as HotListWidget open a chooser without knowing whether Qt's dialogs or a
// replacement will answer. They call the virtual methods on what Installed() returns: the object
// given to Install, or a built-in one when none is set. In the methods here the caller's value is
// assigned only after the user has accepted. The installed object is borrowed and not deleted
// here, so it must outlive its use.
StandardDialogs* g_installed = nullptr;

}  // namespace

StandardDialogs::~StandardDialogs() = default;

bool StandardDialogs::chooseFont(QFont& font, QWidget* parent, const QString& caption)
{
    bool accepted = false;
    // On cancel getFont returns the initial font, so only the flag tells a cancelled dialog from a
    // confirmed, unchanged font.
    const QFont chosen = QFontDialog::getFont(&accepted, font, parent, caption);
    if (accepted)
        font = chosen;
    return accepted;
}

bool StandardDialogs::chooseColor(QColor& color, QWidget* parent, const QString& caption)
{
    const QColor chosen = QColorDialog::getColor(color, parent, caption);
    // Qt reports a cancelled colour dialog by an invalid colour.
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

bool StandardDialogs::chooseOpenFile(QString& path, QWidget* parent, const QString& caption)
{
    const QString chosen = QFileDialog::getOpenFileName(parent, caption);
    // An empty string is how Qt reports a cancelled file dialog.
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool StandardDialogs::chooseSaveFile(QString& path, QWidget* parent, const QString& caption, const QString& name,
                                     const QString& filter, const QString& objectName)
{
    // The dialog is built as an object rather than run through Qt's static helper, so that it can
    // carry the object name.
    QFileDialog dialog(parent, caption, name, filter);
    dialog.setObjectName(objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first();
    return !path.isEmpty();
}

bool StandardDialogs::chooseDirectory(QString& path, QWidget* parent, const QString& caption)
{
    const QString chosen = QFileDialog::getExistingDirectory(parent, caption);
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

StandardDialogs* StandardDialogs::Installed()
{
    // The built-in object is made on the first call and lasts until the program ends, so going
    // back to it needs no set-up.
    static StandardDialogs qtDialogs;
    return g_installed ? g_installed : &qtDialogs;
}

void StandardDialogs::Install(StandardDialogs* dialogs)
{
    g_installed = dialogs;
}
