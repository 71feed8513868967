// ui/prefs/PagePrefs.cpp
// The preferences the pages read and write, and the commit that reports a failure in a box.
#include "ui/prefs/PagePrefs.h"

#include "core/dialogs/DialogDisplay.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "ui/prefs/PreferenceTrace.h"
#include "url/registry/UrlRegistry.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// Decides which Prefs object the pages work on and turns a failed commit into a message box.
// Current() is the single lookup: the override wins while it is set, then the registry's
// preferences, and null results when there is no registry. Commit goes through the same lookup, so
// an override is also what gets written. The override is borrowed and not deleted here, so its
// owner must reset it before destroying the object.
Prefs* g_override = nullptr;

}  // namespace

Prefs* PagePrefs::Current()
{
    if (g_override)
        return g_override;
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

void PagePrefs::SetOverride(Prefs* prefs)
{
    g_override = prefs;
}

bool PagePrefs::Commit(QWidget* parent)
{
    Prefs* prefs = Current();
    // Having no preferences counts as a failure, but gives neither a box nor a trace line.
    if (!prefs)
        return false;
    const bool written = prefs->Commit();
    PreferenceTrace::Note(written ? QStringLiteral("commit") : QStringLiteral("commit failed"));
    if (written)
        return true;
    const int error = prefs->Store().LastCommitError();
    DialogDisplay::MessageBox box;
    box.icon = DialogDisplay::Critical;
    box.caption = QCoreApplication::translate("PagePrefs", "Preferences");
    // An error number of 0 would produce a text for success, so EIO takes its place.
    box.body = QCoreApplication::translate("PagePrefs", "Could not save the preferences in %1: %2")
                   .arg(QString::fromLocal8Bit(prefs->GetUserIniPath()),
                        QString::fromLocal8Bit(std::strerror(error ? error : EIO)));
    box.parent = parent;
    // Without an installed display the failure shows only in the trace and the return value.
    if (DialogDisplay* display = DialogDisplay::Installed())
        display->ShowMessageBox(box);
    return false;
}
