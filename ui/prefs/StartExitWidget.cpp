// ui/prefs/StartExitWidget.cpp
// The "Start and exit" preference page: what start-up shows and whether leaving asks first.
#include "ui/prefs/StartExitWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

// Builds the page's two groups of buttons and moves their state to and from the current Prefs.
// readSettings fills the controls and writeSettings puts their state back, and both return without
// touching anything when PagePrefs has no current Prefs. The three radio buttons stand for the
// start-up types 0, 1 and 2 by position, so the array m_start is what ties the screen to the
// stored number.
StartExitWidget::StartExitWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);

    auto* start = new VerticalButtonGroup(tr("&Start"), this);
    top->addWidget(start);
    const QString texts[3] = {tr("Show saved windows"), tr("Show saved windows using window homepage"),
                              tr("Show single window with global homepage")};
    // The order of the texts is the stored start-up type, so moving one would change the meaning
    // of settings already saved.
    for (int index = 0; index < 3; ++index) {
        m_start[index] = new QRadioButton(texts[index], start);
        start->layout()->addWidget(m_start[index]);
    }
    start->buttonGroup()->setExclusive(true);

    auto* leave = new VerticalButtonGroup(tr("Exit"), this);
    top->addWidget(leave);
    m_confirmExit = new QCheckBox(tr("&Confirm exit"), leave);
    leave->layout()->addWidget(m_confirmExit);
    // Shown as stored and stored back unchanged: the box cannot be changed here.
    m_saveWindows = new QCheckBox(tr("Save wind&ow setting"), leave);
    m_saveWindows->setChecked(false);
    m_saveWindows->setEnabled(false);
    leave->layout()->addWidget(m_saveWindows);
    top->addStretch(1);
}

StartExitWidget::~StartExitWidget() = default;

void StartExitWidget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    const int type = prefs->GetStartupType();
    // Any type other than 0 or 1 checks the third button; a stored 7, for example, shows as that
    // button and is written back as 2.
    m_start[type == 0 ? 0 : type == 1 ? 1 : 2]->setChecked(true);
    m_confirmExit->setChecked(prefs->GetShowExitDialog() != 0);
    m_saveWindows->setChecked(prefs->GetSaveWindows() != 0);
}

void StartExitWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    // If no button is checked, the loop ends without a call and the stored type stays as it was.
    for (int index = 0; index < 3; ++index) {
        if (m_start[index]->isChecked()) {
            prefs->SetStartupType(index);
            break;
        }
    }
    prefs->SetShowExitDialog(m_confirmExit->isChecked() ? 1 : 0);
    prefs->SetSaveWindows(m_saveWindows->isChecked() ? 1 : 0);
}
