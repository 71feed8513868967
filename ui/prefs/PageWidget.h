// ui/prefs/PageWidget.h
// The stand-in of one preference page in its tab (or folder): it makes the page the first time it is shown.
#pragma once

#include <QWidget>

class ConfigureWidget;

// Pages are large widget trees, so each is made only when its tab is first displayed.
class PageWidget : public QWidget {
    Q_OBJECT
public:
    PageWidget(unsigned id, QWidget* folderPage, QWidget* parent, const char* name);
    ~PageWidget() override;

    unsigned pageId() const { return m_id; }
    QWidget* folderPage() const { return m_folderPage; }
    ConfigureWidget* page() const { return m_page; }
    // Makes the page of this id once; ids without a page class make nothing.
    void createPage();

    // The page class of an id, made with its name and margin; null for an id without one.
    static ConfigureWidget* MakePage(unsigned id, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    unsigned m_id;
    QWidget* m_folderPage;
    ConfigureWidget* m_page = nullptr;
};
