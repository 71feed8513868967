// ui/prefs/PageWidget.cpp
// The stand-in of one preference page in its tab (or folder): it makes the page the first time it is shown.
#include "ui/prefs/PageWidget.h"

#include "ui/prefs/AccessibilityWidget.h"
#include "ui/prefs/HotListWidget.h"
#include "ui/prefs/StartExitWidget.h"
#include "ui/prefs/apps/ApplicationPathWidget.h"
#include "ui/prefs/apps/AssociateWidget.h"
#include "ui/prefs/apps/PluginWidget.h"
#include "ui/prefs/cache/CacheWidget.h"
#include "ui/prefs/identity/IdentityWidget.h"
#include "ui/prefs/ToolbarWidget.h"
#include "ui/prefs/WindowWidget.h"
#include "ui/prefs/document/DocumentAppearanceWidget.h"
#include "ui/prefs/document/LinkPresentationWidget.h"
#include "ui/prefs/language/LanguagePreferencesWidget.h"
#include "ui/prefs/media/Multimedia2Widget.h"
#include "ui/prefs/network/ConnectionsWidget.h"
#include "ui/prefs/network/NameCompletionWidget.h"
#include "ui/prefs/network/ProxyServerConfigurationWidget.h"
#include "ui/prefs/privacy/PrivacyWidget.h"
#include "ui/prefs/security/SecuritySettingsWidget.h"

#include <QBoxLayout>

PageWidget::PageWidget(unsigned id, QWidget* folderPage, QWidget* parent, const char* name)
    : QWidget(parent),
      m_id(id),
      m_folderPage(folderPage)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

PageWidget::~PageWidget() = default;

// Maps an id to a new page owned by the given parent. The ids are those of the kPages table in
// PreferenceDialog.cpp, so the two must change together: a row there without a case here gives a
// tab that stays empty.
ConfigureWidget* PageWidget::MakePage(unsigned id, QWidget* parent)
{
    // The "Sounds" tab (11) has no page class: its stand-in stays empty.
    switch (id) {
    case 1:
        return new WindowWidget(parent, "window", true);
    case 2:
        return new ToolbarWidget(parent, "toolbar", true);
    case 3:
        return new HotListWidget(parent, "hotlist", true);
    case 4:
        return new AccessibilityWidget(parent, "accessibility", true);
    case 5:
        return new StartExitWidget(parent, "startexit", true);
    case 6:
        return new DocumentAppearanceWidget(parent, "appearance", true);
    case 7:
        return new LinkPresentationWidget(parent, "link", true);
    case 8:
        return new LanguagePreferencesWidget(parent, "language", true);
    case 9:
        // The Identity folder holds its page directly: no margin of its own.
        return new IdentityWidget(parent, "Identity", false, false);
    case 10:
        return new Multimedia2Widget(parent, "multimedia", true);
    case 12:
        return new ApplicationPathWidget(parent, "application", true);
    case 13:
        return new AssociateWidget(parent, "associate", true);
    case 14:
        return new PluginWidget(parent, "plugin", true);
    case 15:
        return new ConnectionsWidget(parent, "connections", true);
    case 16:
        return new NameCompletionWidget(parent, "namecompletion", true);
    case 17:
        return new CacheWidget(parent, "cache", true);
    case 18:
        return new ProxyServerConfigurationWidget(parent, "proxyserver", true);
    case 19:
        return new SecuritySettingsWidget(parent, "security", true);
    case 20:
        return new PrivacyWidget(parent, "privacy", true);
    default:
        // Id 11 and unknown ids end here; createPage takes the null as nothing to show.
        return nullptr;
    }
}

void PageWidget::createPage()
{
    // The layout serves as the mark that the page was made, because it is installed only after
    // MakePage succeeds. For an id without a page there is no layout, so each showing asks again
    // and gets null again.
    if (layout())
        return;
    ConfigureWidget* page = MakePage(m_id, this);
    if (!page)
        return;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page->show();
    box->addWidget(page, 1);
    m_page = page;
}

void PageWidget::showEvent(QShowEvent* event)
{
    // The page is made before the base class handles the event, so a first showing already has its
    // contents. PreferenceDialog::show() resets the loaded mark of the created pages, which is
    // what leads to the second show() below; going back to a tab whose page is still loaded skips
    // it.
    createPage();
    // A page made earlier reads the preferences again after each new opening of the dialog.
    if (m_page && !m_page->isLoaded())
        m_page->show();
    QWidget::showEvent(event);
}
