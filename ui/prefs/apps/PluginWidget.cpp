// ui/prefs/apps/PluginWidget.cpp
// The "Plugins" preference page: plug-ins, the scripting language and its error messages switched on and off.
#include "ui/prefs/apps/PluginWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kLeastPathWidth = 100;

}  // namespace

PluginWidget::PluginWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* plugins = new GridButtonGroup(tr("Plugins"), this, "plugins", 2, 2);
    top->addWidget(plugins, 1);
    m_plugins = new QCheckBox(tr("Enable &plugins"), plugins);
    plugins->layout()->addWidget(m_plugins, 0, 0);
    m_find = new QPushButton(tr("&Find plugins"), plugins);
    plugins->layout()->addWidget(m_find, 0, 1);
    m_list = new QTreeWidget(plugins);
    m_list->setObjectName(QStringLiteral("pluginlist"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({tr("Name"), tr("Description"), tr("Path")});
    // resizeColumns gives the path column its width. A stretching last section would override that
    // value.
    m_list->header()->setStretchLastSection(false);
    plugins->layout()->addWidget(m_list, 1, 0, 1, 2);
    // toggled fires on changes by the user and by code alike, so the button and the list follow
    // the box in both cases.
    connect(m_plugins, &QCheckBox::toggled, this, &PluginWidget::slotSetPluginEnabled);
    connect(m_find, &QPushButton::clicked, this, &PluginWidget::slotFindPlugin);

    auto* scripting = new VerticalButtonGroup(tr("Scripting"), this);
    top->addWidget(scripting);
    m_scripting = PageLayout::addCheckBox(scripting, tr("&Enable scripting languages"));
    m_scriptErrors = PageLayout::addCheckBox(scripting, tr("&Enable scripting languages error message"));
    auto* java = new VerticalButtonGroup(tr("Java"), this);
    top->addWidget(java);
    m_java = PageLayout::addCheckBox(java, tr("Enable &Java"));
    m_java->setEnabled(false);
}

PluginWidget::~PluginWidget() = default;

// Works from the header texts and the viewport's present width. With headers 40 and 70 pixels
// wide, the first columns get 80 and 140, and a viewport of 500 leaves 280 for the path. At a
// width of 250 only 30 would remain, so the path gets 100 and the columns together exceed the
// view.
void PluginWidget::resizeColumns()
{
    const QFontMetrics metrics(m_list->font());
    const int name = 2 * metrics.horizontalAdvance(m_list->headerItem()->text(0));
    const int description = 2 * metrics.horizontalAdvance(m_list->headerItem()->text(1));
    m_list->setColumnWidth(0, name);
    m_list->setColumnWidth(1, description);
    m_list->setColumnWidth(2, std::max(kLeastPathWidth, m_list->viewport()->width() - name - description));
}

void PluginWidget::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event before the columns are measured.
    ConfigureWidget::resizeEvent(event);
    resizeColumns();
}

void PluginWidget::showEvent(QShowEvent* event)
{
    ConfigureWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Only a show made by the program itself measures the columns anew, so widths the
    // user dragged survive a restore.
    if (!event->spontaneous())
        resizeColumns();
}

// Serves both as the box's toggled handler and as a direct call from readSettings. setChecked
// emits only on a real change, so the nested call it may cause finds the state already set and the
// recursion ends there.
void PluginWidget::slotSetPluginEnabled(bool on)
{
    m_plugins->setChecked(on);
    m_find->setEnabled(on);
    m_list->setEnabled(on);
}

void PluginWidget::slotFindPlugin()
{
}

void PluginWidget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    // Called directly and not left to the signal: a box that is already off emits nothing when set
    // to off, and the button and list would stay enabled.
    slotSetPluginEnabled(prefs->GetPlugins() != 0);
    m_scripting->setChecked(prefs->GetScripting() != 0);
    m_scriptErrors->setChecked(prefs->GetJavaScriptErrors() != 0);
    m_java->setChecked(false);
    m_java->setEnabled(false);
}

void PluginWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    // Any non-zero value read counts as on, but writing stores exactly 1 or 0.
    prefs->SetPlugins(m_plugins->isChecked() ? 1 : 0);
    prefs->SetScripting(m_scripting->isChecked() ? 1 : 0);
    prefs->SetJavaScriptErrors(m_scriptErrors->isChecked() ? 1 : 0);
}
