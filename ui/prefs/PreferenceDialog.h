// ui/prefs/PreferenceDialog.h
// The one preference dialog: seven folders in an icon list, their tabs, and pages made on demand.
#pragma once

#include "ui/dialogs/DialogBase.h"

#include <QHash>

class ConfigureWidget;
class PageWidget;

// Apply and OK write only the page on view; Cancel and the window's close only hide the
// dialog, which lives until the program ends.
class PreferenceDialog : public DialogBase {
    Q_OBJECT
public:
    static constexpr unsigned kLastPage = 20;

    PreferenceDialog(QWidget* parent, const char* name, bool modal);
    ~PreferenceDialog() override;

    // Shows the folder and tab of the page; false (nothing changes) for an unknown id.
    bool showPage(unsigned id);
    PageWidget* pageWidget(unsigned id) const { return m_pages.value(id, nullptr); }
    // The created page that is visible, or null (the empty "Sounds" tab).
    ConfigureWidget* visiblePage() const;
    // The id of a page by its stand-in's name ("window", "toolbar", ...), 0 when none.
    static unsigned PageIdByName(const QString& name);
    void setVisible(bool visible) override;

public slots:
    // Every created page re-reads the preferences when next shown; then the dialog shows.
    void show();

protected slots:
    void slotOk() override;
    void slotApply() override;
    void slotDefault() override;
    void slotHelp() override;

private:
    QHash<unsigned, PageWidget*> m_pages;
    bool m_sized = false;
};
