// ui/dialogs/JanusWidget.h
// The body of a paged dialog: its pages as a tree list, tabs, an icon list, one plain frame or one given widget.
#pragma once

#include <QList>
#include <QPixmap>
#include <QSplitter>
#include <QStringList>
#include <QWidget>

class IconListBox;
class QFrame;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// Pages are made by the addPage family and filed under their item name and header; the
// first one added is shown at once. Choosing an entry of the tree or icon list shows its
// page and its header.
class JanusWidget : public QWidget {
    Q_OBJECT
public:
    enum Face : int {
        TreeList = 0,
        Tabbed = 1,
        Plain = 2,
        Swallow = 3,
        IconList = 4
    };

    // Any face number outside 0 to 4 is taken as the plain face.
    JanusWidget(QWidget* parent = nullptr, const char* name = nullptr, int face = Plain);
    ~JanusWidget() override;

    bool isValid() const { return m_valid; }
    int face() const { return m_face; }
    QWidget* plainPage() const { return m_plainPage; }

    QWidget* addPage(const QString& item, const QString& header = QString(), const QPixmap& pixmap = QPixmap());
    QWidget* addVBoxPage(const QString& item, const QString& header = QString(), const QPixmap& pixmap = QPixmap());
    QWidget* addHBoxPage(const QString& item, const QString& header = QString(), const QPixmap& pixmap = QPixmap());
    QWidget* addGridPage(int count, Qt::Orientation orientation, const QString& item, const QString& header = QString(),
                         const QPixmap& pixmap = QPixmap());
    bool setSwallowedWidget(QWidget* widget);
    bool showPage(int index);
    bool showPage(QWidget* page);
    int activePageIndex() const;
    QWidget* activePage() const { return m_activePage; }
    QList<QWidget*> pages() const { return m_pages; }
    // The header shown for a page (its item name when it has none).
    QString pageTitle(int index) const;
    void setIconListAllVisible(bool on);
    void setTreeListAutoResize(bool on);
    void setPageTitleVisible(bool on);

    QTreeWidget* treeList() const { return m_treeList; }
    IconListBox* iconList() const { return m_iconList; }
    QTabWidget* tabWidget() const { return m_tabWidget; }
    QLabel* titleLabel() const { return m_titleLabel; }

    using QWidget::setFocus;
    void setFocus();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void slotShowPage();
    void slotFontChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makePageArea(QWidget* parent);
    // Which parent a new page gets: the tab widget's area in the tabbed face, else the stack.
    QWidget* pageParent() const;
    bool checkAddPage() const;
    void addPageWidget(QWidget* page, const QString& item, const QString& header, const QPixmap& pixmap);
    static void setBoldFont(QWidget* widget);

    bool m_valid = false;
    QList<QWidget*> m_pages;
    QList<QTreeWidgetItem*> m_treeItems;
    QStringList m_titles;
    int m_face = Plain;
    QSplitter* m_splitter = nullptr;
    QTreeWidget* m_treeList = nullptr;
    IconListBox* m_iconList = nullptr;
    QStackedWidget* m_pageStack = nullptr;
    QLabel* m_titleLabel = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    QFrame* m_plainPage = nullptr;
    QWidget* m_swallowPage = nullptr;
    QWidget* m_activePage = nullptr;
    QFrame* m_titleSeparator = nullptr;
    int m_activePageIndex = -1;
    bool m_treeListStretches = false;
};
