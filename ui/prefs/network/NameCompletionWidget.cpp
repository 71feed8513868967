// ui/prefs/network/NameCompletionWidget.cpp
// Host-name completion: look for a local machine, try completion, and the texts put before and after a typed name.
#include "ui/prefs/network/NameCompletionWidget.h"

#include "ui/dialogs/GridButtonGroup.h"
#include "ui/prefs/PageLayout.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// Shows two check boxes and two text fields and exposes them through plain getters and setters,
// with the widgets as the only storage. A caller sets the values before showing the page and reads
// them back while the page still exists. The read and write overrides are empty, so nothing here
// touches the preferences.
NameCompletionWidget::NameCompletionWidget(QWidget* parent, const char* name, bool margin)
    : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* group = new GridButtonGroup(tr("Name completion"), this, nullptr, 5, 2);
    top->addWidget(group);
    QGridLayout* grid = group->layout();
    m_local = new QCheckBox(tr("&Look for local network machine"), group);
    m_complete = new QCheckBox(tr("&Try name completion using"), group);
    grid->addWidget(m_local, 0, 0, 1, 2);
    grid->addWidget(m_complete, 1, 0, 1, 2);
    auto* startLabel = new QLabel(tr("&Start"), group);
    m_start = new QLineEdit(group);
    // The buddy lets the shortcut key marked in the label move the focus to the field.
    startLabel->setBuddy(m_start);
    grid->addWidget(startLabel, 2, 0);
    grid->addWidget(m_start, 2, 1);
    auto* endLabel = new QLabel(tr("&End"), group);
    m_end = new QLineEdit(group);
    endLabel->setBuddy(m_end);
    grid->addWidget(endLabel, 3, 0);
    grid->addWidget(m_end, 3, 1);
    auto* hint = new QLabel(tr("(You may enter multiple comma separated descriptions. E.g. \"com, org, net\")"), group);
    hint->setWordWrap(true);
    grid->addWidget(hint, 4, 0, 1, 2);
    // Takes the spare height, so the group stays at the top.
    top->addStretch(1);
}

NameCompletionWidget::~NameCompletionWidget() = default;

void NameCompletionWidget::readSettings(bool)
{
}

void NameCompletionWidget::writeSettings()
{
}

bool NameCompletionWidget::lookForLocalMachine() const
{
    return m_local->isChecked();
}

void NameCompletionWidget::setLookForLocalMachine(bool on)
{
    m_local->setChecked(on);
}

bool NameCompletionWidget::tryNameCompletion() const
{
    // The check box does not enable or disable the text fields; both texts can be edited and read
    // whatever its state.
    return m_complete->isChecked();
}

void NameCompletionWidget::setTryNameCompletion(bool on)
{
    m_complete->setChecked(on);
}

QString NameCompletionWidget::startText() const
{
    // Returned as typed, with no splitting or trimming: "com, org" keeps its comma and space.
    return m_start->text();
}

void NameCompletionWidget::setStartText(const QString& text)
{
    m_start->setText(text);
}

QString NameCompletionWidget::endText() const
{
    return m_end->text();
}

void NameCompletionWidget::setEndText(const QString& text)
{
    m_end->setText(text);
}
