// ui/prefs/document/LinkPresentationWidget.cpp
// The "Links" preference page: how links and visited links are marked, how long a link counts as visited, borders.
#include "ui/prefs/document/LinkPresentationWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/ColorButton.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// The spin boxes take any count a user may type; the store keeps each within 0 to 99.
constexpr int kSpinMaximum = 32767;

// Puts the spin box in column 0 and its label in column 1. As the box is the label's buddy, the
// shortcut letter in the text moves the focus to it. The group is the parent of both and deletes
// them.
QSpinBox* AddSpin(GridButtonGroup* group, const QString& text, int row)
{
    auto* spin = new QSpinBox(group);
    spin->setRange(0, kSpinMaximum);
    auto* label = new QLabel(text, group);
    label->setBuddy(spin);
    group->layout()->addWidget(spin, row, 0);
    group->layout()->addWidget(label, row, 1);
    return spin;
}

}  // namespace

// Builds the controls; their values come from readSettings(). Index 0 stands for links not visited
// and 1 for visited ones, in the text arrays here as in the member arrays.
LinkPresentationWidget::LinkPresentationWidget(QWidget* parent, const char* name, bool margin)
    : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* row = new QHBoxLayout();
    row->setSpacing(DialogBase::spacingHint());
    top->addLayout(row);
    const QString titles[2] = {tr("Not visited"), tr("Visited")};
    // The two groups share a page, so the same words carry different shortcut letters: U and L
    // here, S and T, C and R below. A letter used twice would no longer reach its box directly.
    const QString underline[2] = {tr("&Underline"), tr("Under&line")};
    const QString strike[2] = {tr("&Strike through"), tr("Strike &through")};
    const QString colour[2] = {tr("&Color"), tr("Colo&r")};
    for (int kind = 0; kind < 2; ++kind) {
        auto* group = new GridButtonGroup(titles[kind], this, nullptr, 3, 2);
        row->addWidget(group);
        m_underline[kind] = new QCheckBox(underline[kind], group);
        group->layout()->addWidget(m_underline[kind], 1, 0);
        m_strike[kind] = new QCheckBox(strike[kind], group);
        group->layout()->addWidget(m_strike[kind], 2, 0);
        m_colour[kind] = new QCheckBox(colour[kind], group);
        // Set before the connection below is made. A new button is enabled, so box and button
        // agree from the start, and later toggles keep them in step.
        m_colour[kind]->setChecked(true);
        group->layout()->addWidget(m_colour[kind], 3, 0);
        // The button shows its own colour only; the box enables it.
        auto* button = new ColorButton(group);
        group->layout()->addWidget(button, 3, 1, 1, 2, Qt::AlignRight);
        connect(m_colour[kind], &QCheckBox::toggled, button, &QWidget::setEnabled);
    }

    auto* marked = new GridButtonGroup(tr("Visited links marked"), this, nullptr, 3, 2);
    top->addWidget(marked);
    marked->layout()->setColumnStretch(1, 10);
    marked->layout()->setRowStretch(2, 10);
    m_days = AddSpin(marked, tr("&Days"), 0);
    m_hours = AddSpin(marked, tr("&Hours"), 1);

    auto* border = new VerticalButtonGroup(tr("Border"), this);
    top->addWidget(border);
    m_imageFrame = PageLayout::addCheckBox(border, tr("Always have border on &image links"));
    m_frame = new QCheckBox(tr("&Always have border on links"), border);
    border->layout()->addWidget(m_frame, 10, Qt::AlignTop);
    top->addStretch(1);
}

LinkPresentationWidget::~LinkPresentationWidget() = default;

// Ignores its argument and shows the current preferences; without any, the controls keep their
// state.
void LinkPresentationWidget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    m_underline[0]->setChecked(prefs->GetLinkUnderline() != 0);
    m_strike[0]->setChecked(prefs->GetLinkStrikeThrough() != 0);
    m_colour[0]->setChecked(prefs->GetLinkUseColor() != 0);
    m_underline[1]->setChecked(prefs->GetVisitedLinkUnderline() != 0);
    m_strike[1]->setChecked(prefs->GetVisitedLinkStrikeThrough() != 0);
    m_colour[1]->setChecked(prefs->GetVisitedLinkUseColor() != 0);
    // Both start at 0, so a count that GetLinkExpiry() did not fill in would show as 0.
    int days = 0;
    int hours = 0;
    prefs->GetLinkExpiry(&days, &hours);
    m_days->setValue(days);
    m_hours->setValue(hours);
    m_imageFrame->setChecked(prefs->GetForceImageFrame() != 0);
    m_frame->setChecked(prefs->GetLinkFrame() != 0);
}

void LinkPresentationWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    auto on = [](const QCheckBox* box) { return box->isChecked() ? 1 : 0; };
    // The order is colour, underline, strike through, link border, image border. All five are
    // plain ints, so the compiler would not notice two of them swapped.
    prefs->SetLinkStyle(on(m_colour[0]), on(m_underline[0]), on(m_strike[0]), on(m_frame), on(m_imageFrame));
    prefs->SetVisitedLinkStyle(on(m_colour[1]), on(m_underline[1]), on(m_strike[1]));
    // Passed on as two separate counts with no carry: 0 days and 48 hours go out as 0 and 48, not
    // as 2 days.
    prefs->SetLinkExpiry(m_days->value(), m_hours->value());
    // Comes after the three setters, so the commit follows the complete set of link values.
    PagePrefs::Commit(this);
}
