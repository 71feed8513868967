// ui/prefs/HotListWidget.cpp
// The "Hotlist" preference page: the hot-list window's font choice, list columns and the bookmark menus.
#include "ui/prefs/HotListWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/main/MainWindow.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/PreferenceTrace.h"
#include "ui/prefs/StandardDialogs.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

// Builds a preference page whose controls mirror values held by the Prefs object that
// PagePrefs::Current() returns. The constructor only creates widgets, each owned by its Qt parent,
// and connects two signals; no stored value is read until readSettings runs. writeSettings goes
// the other way, handing the controls' states to the setters and then having the main window
// reconfigure its hot list. The default-font box governs the sample field and the Choose button,
// which are usable only while it is off. The sample field also holds the font that slotChooseFont
// starts from and replaces.
HotListWidget::HotListWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    auto* top = new QGridLayout(this);
    PageLayout::setDialogSpacing(top, margin);
    // Row 3 holds no widget, so it takes up the spare height and the groups in rows 0 to 2 stay
    // packed at the top.
    top->setRowStretch(3, 1);

    auto* fontGroup = new GridButtonGroup(tr("Hotlist window font"), this, nullptr, 2, 2);
    top->addWidget(fontGroup, 0, 0, 1, 2);
    m_useDefaultFont = new QCheckBox(tr("&Use system default"), fontGroup);
    fontGroup->layout()->addWidget(m_useDefaultFont, 0, 0, 1, 2);
    m_sample = new QLineEdit(tr("Sample"), fontGroup);
    m_sample->setObjectName(QStringLiteral("sampleEdit"));
    m_sample->setAlignment(Qt::AlignCenter);
    // The height of a 48 point black font in the page's family is reserved from the start, so
    // choosing a larger sample font need not make the field grow and shift the groups below it.
    const QFontMetrics big(QFont(font().family(), 48, QFont::Black, false));
    m_sample->setMinimumHeight(big.ascent() + big.descent());
    fontGroup->layout()->addWidget(m_sample, 1, 0);
    m_chooseFont = new QPushButton(tr("Choose"), fontGroup);
    fontGroup->layout()->addWidget(m_chooseFont, 1, 1);

    auto* list = new VerticalButtonGroup(tr("Bookmark list"), this);
    top->addWidget(list, 1, 0);
    const auto addBox = &PageLayout::addCheckBox;
    m_lastVisited = addBox(list, tr("Show \"&Last Visited\" column"));
    m_created = addBox(list, tr("Show \"&Created\" column"));
    m_autoResize = addBox(list, tr("&Automatic column resize"));
    m_showUrl = addBox(list, tr("Sho&w URL on status line"));

    auto* menus = new GridButtonGroup(tr("Bookmarks menu"), this, nullptr, 3, 3);
    top->addWidget(menus, 1, 1);
    // The empty row 2 and the column of the trailing label take the slack, which keeps the spin
    // box beside its label at the top of the group.
    menus->layout()->setRowStretch(2, 1);
    menus->layout()->setColumnStretch(2, 1);
    m_showCommands = new QCheckBox(tr("Sh&ow commands"), menus);
    menus->layout()->addWidget(m_showCommands, 0, 0, 1, 3);
    auto* widthLabel = new QLabel(tr("Ma&ximum menu item width"), menus);
    menus->layout()->addWidget(widthLabel, 1, 0);
    m_menuWidth = new QSpinBox(menus);
    // The range also limits what writeSettings hands on: a stored 120 is shown as 90, and 90 is
    // what the next write passes to the setter.
    m_menuWidth->setRange(10, 90);
    // The label's shortcut key moves the focus to its buddy; without one the marked letter would
    // lead nowhere.
    widthLabel->setBuddy(m_menuWidth);
    menus->layout()->addWidget(m_menuWidth, 1, 1);
    menus->layout()->addWidget(new QLabel(tr("characters"), menus), 1, 2);

    // Shown for completeness; nothing reads or stores them.
    auto* foreign = new GridButtonGroup(tr("Foreign bookmarks"), this, nullptr, 4, 4);
    top->addWidget(foreign, 2, 0, 1, 2);
    const QString imports[3] = {tr("Import Netscape bookmarks on startup"), tr("Import KDE bookmarks on startup"),
                                tr("Import Internet Explorer bookmarks on startup")};
    // The boxes fill rows 0 to 2 across all four columns, which leaves row 3 for the label, the
    // field over two columns and the button.
    for (int row = 0; row < 3; ++row)
        foreign->layout()->addWidget(new QCheckBox(imports[row], foreign), row, 0, 1, 4);
    foreign->layout()->addWidget(new QLabel(tr("Internet Explorer Folder"), foreign), 3, 0);
    auto* folder = new QLineEdit(foreign);
    folder->setObjectName(QStringLiteral("iefolder"));
    foreign->layout()->addWidget(folder, 3, 1, 1, 2);
    foreign->layout()->addWidget(new QPushButton(tr("Choose"), foreign), 3, 3);

    connect(m_useDefaultFont, &QCheckBox::toggled, this, &HotListWidget::slotSetAcceptDefaultFont);
    connect(m_chooseFont, &QPushButton::clicked, this, &HotListWidget::slotChooseFont);
}

HotListWidget::~HotListWidget() = default;

void HotListWidget::slotSetAcceptDefaultFont(bool on)
{
    m_sample->setEnabled(!on);
    m_chooseFont->setEnabled(!on);
}

void HotListWidget::slotChooseFont()
{
    // The font goes in as the chooser's starting value and comes back as the choice, so the sample
    // is touched only when the call returns true.
    QFont chosen = m_sample->font();
    if (StandardDialogs::Installed()->chooseFont(chosen, this, tr("Select Font")))
        m_sample->setFont(chosen);
}

void HotListWidget::readSettings(bool)
{
    m_sample->setFont(font());
    // Without preferences the boxes filled in this block keep their present states, while the
    // lines after it still run.
    if (const Prefs* prefs = PagePrefs::Current()) {
        m_useDefaultFont->setChecked(prefs->GetUseTirelUIFont() != 0);
        // The preferences hold these options as numbers: any value other than 0 ticks the box, and
        // writeSettings passes back exactly 1 or 0.
        m_lastVisited->setChecked(prefs->GetBMDPaneShowTimeLastVisited() != 0);
        m_created->setChecked(prefs->GetBMDPaneShowTimeCreatedCol() != 0);
        m_autoResize->setChecked(prefs->GetBMDPaneAutoResizeNameCol() != 0);
        m_showCommands->setChecked(prefs->GetShowCommandsInHotListMenu() != 0);
        // The spin box holds its range: a stored value outside it shows the nearest bound.
        m_menuWidth->setValue(prefs->GetMaxHotListMenuWidthRatio());
    }
    m_showUrl->setChecked(true);
    // setChecked emits toggled only when the state changes, so this direct call sets the sample
    // and the button to match whether or not loading changed the box.
    slotSetAcceptDefaultFont(m_useDefaultFont->isChecked());
}

void HotListWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    // With no preferences there is nothing to store into, and the main window is not asked to
    // reconfigure either.
    if (!prefs)
        return;
    prefs->SetHotListUseUIFont(m_useDefaultFont->isChecked() ? 1 : 0);
    prefs->SetShowCommandsInHotListMenu(m_showCommands->isChecked() ? 1 : 0);
    prefs->SetMaxHotListMenuWidthRatio(m_menuWidth->value());
    prefs->SetBMDPaneShowTimeLastVisited(m_lastVisited->isChecked() ? 1 : 0);
    prefs->SetBMDPaneShowTimeCreatedCol(m_created->isChecked() ? 1 : 0);
    prefs->SetBMDPaneAutoResizeNameCol(m_autoResize->isChecked() ? 1 : 0);
    // The note is sent before the main window is looked up, so a listener hears of the call even
    // when there is no window to receive it. All setters have run by now, so the reconfiguring
    // comes after the new values.
    PreferenceTrace::Note(QStringLiteral("call reconfigureHotlist"));
    if (MainWindow* main = MainWindow::instance())
        main->reconfigureHotlist();
}
