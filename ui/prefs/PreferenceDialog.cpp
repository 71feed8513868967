// ui/prefs/PreferenceDialog.cpp
// The one preference dialog: seven folders in an icon list, their tabs, and pages made on demand.
#include "ui/prefs/PreferenceDialog.h"

#include "ui/dialogs/ConfigureWidget.h"
#include "ui/dialogs/IconListBox.h"
#include "ui/dialogs/JanusWidget.h"
#include "ui/prefs/FolderIcons.h"
#include "ui/prefs/PageWidget.h"

#include <QBoxLayout>
#include <QTabWidget>

namespace {

struct PageRow {
    unsigned id;
    int folder;
    const char* tab;
    const char* name;
};

constexpr const char* kFolders[] = {
    QT_TRANSLATE_NOOP("PreferenceDialog", "Tirel"),        QT_TRANSLATE_NOOP("PreferenceDialog", "Document"),
    QT_TRANSLATE_NOOP("PreferenceDialog", "Identity"),     QT_TRANSLATE_NOOP("PreferenceDialog", "Multimedia"),
    QT_TRANSLATE_NOOP("PreferenceDialog", "Applications"), QT_TRANSLATE_NOOP("PreferenceDialog", "Network"),
    QT_TRANSLATE_NOOP("PreferenceDialog", "Security"),
};
constexpr int kIdentityFolder = 2;

// The pages in the order they are built: id, folder, tab label, stand-in name.
constexpr PageRow kPages[] = {
    {1, 0, QT_TRANSLATE_NOOP("PreferenceDialog", "Windows"), "window"},
    {2, 0, QT_TRANSLATE_NOOP("PreferenceDialog", "Toolbars"), "toolbar"},
    {3, 0, QT_TRANSLATE_NOOP("PreferenceDialog", "Hotlist"), "hotlist"},
    {4, 0, QT_TRANSLATE_NOOP("PreferenceDialog", "Accessibility and style"), "accessibility"},
    {5, 0, QT_TRANSLATE_NOOP("PreferenceDialog", "Start and exit"), "startexit"},
    {6, 1, QT_TRANSLATE_NOOP("PreferenceDialog", "Appearance"), "appearance"},
    {7, 1, QT_TRANSLATE_NOOP("PreferenceDialog", "Links"), "link"},
    {8, 1, QT_TRANSLATE_NOOP("PreferenceDialog", "Languages"), "language"},
    {9, 2, nullptr, "identity"},
    {10, 3, QT_TRANSLATE_NOOP("PreferenceDialog", "Multimedia options"), "multimedia"},
    {11, 3, QT_TRANSLATE_NOOP("PreferenceDialog", "Sounds"), "sound"},
    {12, 4, QT_TRANSLATE_NOOP("PreferenceDialog", "Application paths"), "application"},
    {13, 4, QT_TRANSLATE_NOOP("PreferenceDialog", "Associate filetypes"), "associate"},
    {14, 4, QT_TRANSLATE_NOOP("PreferenceDialog", "Plugins"), "plugin"},
    {15, 5, QT_TRANSLATE_NOOP("PreferenceDialog", "Connections"), "connections"},
    {16, 5, QT_TRANSLATE_NOOP("PreferenceDialog", "Name completion"), "namecompletion"},
    {17, 5, QT_TRANSLATE_NOOP("PreferenceDialog", "History and cache"), "cache"},
    {18, 5, QT_TRANSLATE_NOOP("PreferenceDialog", "Proxy servers"), "proxyserver"},
    {19, 6, QT_TRANSLATE_NOOP("PreferenceDialog", "Security"), "security"},
    {20, 6, QT_TRANSLATE_NOOP("PreferenceDialog", "Privacy"), "privacy"},
};

// Pages made with the dialog rather than on first showing.
constexpr unsigned kEagerPages[] = {6, 13};

}  // namespace

PreferenceDialog::PreferenceDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(JanusWidget::IconList, tr("Preferences"), Help | Default | Ok | Apply | Cancel, Ok, parent, name,
                 modal, false)
{
    m_pages.reserve(17);
    setIconListAllVisible(true);
    enableButton(Default, false);
    if (janusWidget() && janusWidget()->iconList())
        janusWidget()->iconList()->setObjectName(QStringLiteral("folders"));

    for (int folder = 0; folder < static_cast<int>(std::size(kFolders)); ++folder) {
        QWidget* folderPage = addPage(tr(kFolders[folder]), QString(), FolderIcons::folderIcon(folder));
        QTabWidget* tabs = nullptr;
        if (folder != kIdentityFolder) {
            tabs = new QTabWidget(folderPage);
            tabs->setObjectName(QStringLiteral("tab"));
            // Every tab of a folder stays in sight: the dialog is as wide as its tab row.
            tabs->setUsesScrollButtons(false);
        }
        for (const PageRow& row : kPages) {
            if (row.folder != folder)
                continue;
            auto* stand = new PageWidget(row.id, folderPage, tabs ? static_cast<QWidget*>(tabs) : folderPage, row.name);
            m_pages.insert(row.id, stand);
            if (tabs)
                tabs->addTab(stand, tr(row.tab));
        }
        // The folder's page is a plain frame: its one child fills it.
        auto* box = new QVBoxLayout(folderPage);
        box->setContentsMargins(0, 0, 0, 0);
        if (tabs)
            box->addWidget(tabs);
        else if (PageWidget* identity = m_pages.value(9, nullptr))
            box->addWidget(identity);
    }
    for (unsigned id : kEagerPages) {
        if (PageWidget* stand = m_pages.value(id, nullptr))
            stand->createPage();
    }
    // The folder list shows every folder whatever page is on view.
    if (janusWidget() && janusWidget()->iconList())
        janusWidget()->iconList()->updateMinimumHeight();
}

PreferenceDialog::~PreferenceDialog() = default;

unsigned PreferenceDialog::PageIdByName(const QString& name)
{
    for (const PageRow& row : kPages) {
        if (name == QLatin1String(row.name))
            return row.id;
    }
    return 0;
}

bool PreferenceDialog::showPage(unsigned id)
{
    PageWidget* stand = m_pages.value(id, nullptr);
    if (!stand)
        return false;
    for (QWidget* above = stand->parentWidget(); above; above = above->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(above)) {
            tabs->setCurrentWidget(stand);
            break;
        }
    }
    return DialogBase::showPage(stand->folderPage());
}

ConfigureWidget* PreferenceDialog::visiblePage() const
{
    for (unsigned id = 0; id <= kLastPage; ++id) {
        PageWidget* stand = m_pages.value(id, nullptr);
        if (stand && stand->page() && stand->page()->isVisible())
            return stand->page();
    }
    return nullptr;
}

void PreferenceDialog::show()
{
    for (unsigned id = 0; id <= kLastPage; ++id) {
        PageWidget* stand = m_pages.value(id, nullptr);
        if (stand && stand->page())
            stand->page()->resetLoaded();
    }
    DialogBase::show();
}

void PreferenceDialog::setVisible(bool visible)
{
    const bool first = visible && !m_sized;
    if (first && janusWidget() && janusWidget()->iconList()) {
        // Every folder stays in sight, also over an empty page: the dialog is at least as high
        // as the folder list and the buttons.
        const int buttons = buttonBox() ? buttonBox()->sizeHint().height() : 0;
        setMinimumHeight(janusWidget()->iconList()->minimumHeight() + buttons + 4 * spacingHint());
    }
    DialogBase::setVisible(visible);
    if (!first)
        return;
    // The body is built once the constructors ran: the first showing fits the dialog to it,
    // a hundred pixels lower than its hint, never below what it needs.
    m_sized = true;
    const QSize hint = sizeHint();
    resize(hint.width(), qMax(hint.height() - 100, minimumSizeHint().height()));
}

void PreferenceDialog::slotApply()
{
    if (ConfigureWidget* page = visiblePage())
        page->writeSettings();
}

void PreferenceDialog::slotOk()
{
    slotApply();
    accept();
}

void PreferenceDialog::slotDefault()
{
    if (ConfigureWidget* page = visiblePage())
        page->readSettings(true);
}

void PreferenceDialog::slotHelp()
{
    if (ConfigureWidget* page = visiblePage())
        page->showHelp();
}
