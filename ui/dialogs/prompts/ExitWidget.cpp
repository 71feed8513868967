// ui/dialogs/prompts/ExitWidget.cpp
// The body of the exit dialog: whether to save the window settings and whether to ask again.
#include "ui/dialogs/prompts/ExitWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "url/registry/UrlRegistry.h"

#include <QBoxLayout>
#include <QCheckBox>

// Lets the user decide two things about leaving the program and carries the answers into the
// preferences. The constructor builds both check boxes, readSettings clears the first one, and
// writeSettings stores the state of both. Nothing reaches the preferences until writeSettings is
// called.
ExitWidget::ExitWidget(QWidget* parent, const char* name) : ConfigureWidget(parent, name)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(DialogBase::spacingHint());
    auto* group = new VerticalButtonGroup(tr("Document windows"), this, "windows");
    group->setMinimumWidth(25 * QFontMetrics(font()).maxWidth());
    layout->addWidget(group);
    m_saveWindowsBox = new QCheckBox(tr("Save wind&ow settings"), group);
    m_saveWindowsBox->setObjectName(QStringLiteral("savewindows"));
    m_saveWindowsBox->setEnabled(false);
    group->layout()->addWidget(m_saveWindowsBox);
    m_dontShowBox = new QCheckBox(tr("&Do not show this dialog again"), this);
    m_dontShowBox->setObjectName(QStringLiteral("dontshow"));
    layout->addWidget(m_dontShowBox);
}

ExitWidget::~ExitWidget() = default;

// The argument makes no difference: the windows box is cleared either way, and the "do not show"
// box keeps its state.
void ExitWidget::readSettings(bool)
{
    m_saveWindowsBox->setChecked(false);
}

void ExitWidget::writeSettings()
{
    // Preferences given through setPrefs win over those of the current registry.
    Prefs* prefs = m_prefs;
    if (!prefs) {
        UrlRegistry* registry = UrlRegistry::Current();
        prefs = registry ? registry->GetPrefs() : nullptr;
    }
    // With neither source available nothing is stored, and the caller is not told.
    if (!prefs)
        return;
    prefs->SetSaveWindows(m_saveWindowsBox->isChecked() ? 1 : 0);
    prefs->SetShowExitDialog(m_dontShowBox->isChecked() ? 0 : 1);
}
