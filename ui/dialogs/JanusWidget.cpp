// ui/dialogs/JanusWidget.cpp
// The body of a paged dialog: its pages as a tree list, tabs, an icon list, one plain frame or one given widget.
#include "ui/dialogs/JanusWidget.h"

#include "ui/dialogs/IconListBox.h"
#include "ui/dialogs/IconListItem.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

constexpr int kSpacing = 6;

}  // namespace

// A face outside the range TreeList to IconList is built as Plain. The face is fixed here and
// decides which child widgets exist, so the other methods check it before touching them.
JanusWidget::JanusWidget(QWidget* parent, const char* name, int face)
    : QWidget(parent),
      m_face(face >= TreeList && face <= IconList ? face : Plain)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    if (m_face == TreeList) {
        m_splitter = new QSplitter(Qt::Horizontal, this);
        top->addWidget(m_splitter, 10);
        m_treeList = new QTreeWidget(m_splitter);
        m_treeList->setObjectName(QStringLiteral("treelist"));
        m_treeList->setColumnCount(1);
        m_treeList->setHeaderLabels({QString()});
        m_treeList->header()->hide();
        m_treeList->setRootIsDecorated(true);
        m_treeList->setSortingEnabled(false);
        auto* frame = new QFrame(m_splitter);
        auto* frameLayout = new QHBoxLayout(frame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        frameLayout->setSpacing(0);
        frameLayout->addSpacing(kSpacing);
        frameLayout->addWidget(makePageArea(frame), 10);
        // Extra width goes to the page area while the list keeps its own; setTreeListAutoResize
        // can change the list's share.
        m_splitter->setStretchFactor(0, 0);
        m_splitter->setStretchFactor(1, 1);
        connect(m_treeList, &QTreeWidget::itemSelectionChanged, this, &JanusWidget::slotShowPage);
    } else if (m_face == IconList) {
        auto* row = new QHBoxLayout();
        row->setSpacing(0);
        top->addLayout(row, 10);
        m_iconList = new IconListBox(this);
        m_iconList->setObjectName(QStringLiteral("iconlist"));
        setBoldFont(m_iconList);
        // Lets eventFilter see the scroll bar appear and vanish, so that the list's fixed width
        // can follow.
        m_iconList->verticalScrollBar()->installEventFilter(this);
        row->addWidget(m_iconList);
        row->addSpacing(kSpacing);
        row->addWidget(makePageArea(this), 10);
        connect(m_iconList, &QListWidget::itemSelectionChanged, this, &JanusWidget::slotShowPage);
    } else if (m_face == Tabbed) {
        m_tabWidget = new QTabWidget(this);
        m_tabWidget->setObjectName(QStringLiteral("tabs"));
        top->addWidget(m_tabWidget, 10);
    } else if (m_face == Swallow) {
        m_swallowPage = new QWidget(this);
        m_swallowPage->setObjectName(QStringLiteral("swallow"));
        top->addWidget(m_swallowPage, 10);
    } else {
        m_plainPage = new QFrame(this);
        m_plainPage->setObjectName(QStringLiteral("plain"));
        top->addWidget(m_plainPage, 10);
    }

    // Must be set before the next call, because setSwallowedWidget refuses to work while it is
    // false. For the Swallow face that call lays out the empty 100 x 100 area; for the others it
    // returns false and does nothing.
    m_valid = true;
    setSwallowedWidget(nullptr);
    top->activate();
}

JanusWidget::~JanusWidget() = default;

// Called for the TreeList and IconList faces only, so the title label, its separator and the page
// stack exist for no other face. The caller puts the returned area into its own layout.
QWidget* JanusWidget::makePageArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    m_titleLabel = new QLabel(tr("Empty page"), area);
    m_titleLabel->setObjectName(QStringLiteral("title"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    setBoldFont(m_titleLabel);
    layout->addWidget(m_titleLabel);
    m_titleSeparator = new QFrame(area);
    m_titleSeparator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(m_titleSeparator);
    m_pageStack = new QStackedWidget(area);
    m_pageStack->setObjectName(QStringLiteral("pagestack"));
    layout->addWidget(m_pageStack, 10);
    // The title row starts hidden; its text is still kept up to date by showPage, ready for
    // setPageTitleVisible.
    m_titleLabel->hide();
    m_titleSeparator->hide();
    return area;
}

// Sets a changed copy of the widget's current font, keeping its family and size. It has to be
// applied again after a font change, which slotFontChanged does.
void JanusWidget::setBoldFont(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// ---------------------------------------------------------------------------------------
// Pages

bool JanusWidget::checkAddPage() const
{
    if (!m_valid) {
        std::fprintf(stderr, "addPage: Invalid object\n");
        return false;
    }
    // These two faces have a single fixed body and neither a tab widget nor a page stack to put
    // pages in.
    if (m_face == Plain || m_face == Swallow) {
        std::fprintf(stderr, "addPage: Illegal shape\n");
        return false;
    }
    return true;
}

// Call only after checkAddPage has passed; for Plain and Swallow there is no stack to return.
QWidget* JanusWidget::pageParent() const
{
    return m_face == Tabbed ? static_cast<QWidget*>(m_tabWidget) : static_cast<QWidget*>(m_pageStack);
}

// Returns the frame the caller fills, or null if the face takes no pages. With tabs, the outer box
// and not this frame is what gets recorded in m_pages, since the tab widget switches between the
// widgets added to it directly.
QWidget* JanusWidget::addPage(const QString& item, const QString& header, const QPixmap& pixmap)
{
    if (!checkAddPage())
        return nullptr;
    if (m_face == Tabbed) {
        // The tab holds a box with a margin, and the page frame inside it.
        auto* tab = new QWidget(m_tabWidget);
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
        auto* page = new QFrame(tab);
        page->setObjectName(QStringLiteral("page"));
        layout->addWidget(page, 10);
        tab->hide();
        addPageWidget(tab, item, header, pixmap);
        return page;
    }
    auto* page = new QFrame(pageParent());
    page->setObjectName(QStringLiteral("page"));
    addPageWidget(page, item, header, pixmap);
    return page;
}

// The page carries its own layout, so with tabs it is added directly, without the extra box that
// addPage makes.
QWidget* JanusWidget::addVBoxPage(const QString& item, const QString& header, const QPixmap& pixmap)
{
    if (!checkAddPage())
        return nullptr;
    auto* page = new QWidget(pageParent());
    page->setObjectName(QStringLiteral("page"));
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(kSpacing);
    if (m_face == Tabbed)
        page->hide();
    addPageWidget(page, item, header, pixmap);
    return page;
}

QWidget* JanusWidget::addHBoxPage(const QString& item, const QString& header, const QPixmap& pixmap)
{
    if (!checkAddPage())
        return nullptr;
    auto* page = new QWidget(pageParent());
    page->setObjectName(QStringLiteral("page"));
    auto* layout = new QHBoxLayout(page);
    layout->setSpacing(kSpacing);
    if (m_face == Tabbed)
        page->hide();
    addPageWidget(page, item, header, pixmap);
    return page;
}

QWidget* JanusWidget::addGridPage(int count, Qt::Orientation orientation, const QString& item, const QString& header,
                                  const QPixmap& pixmap)
{
    if (!checkAddPage())
        return nullptr;
    // The caller places the children; count and orientation only describe the grid.
    (void)count;
    (void)orientation;
    auto* page = new QWidget(pageParent());
    page->setObjectName(QStringLiteral("page"));
    auto* layout = new QGridLayout(page);
    layout->setSpacing(kSpacing);
    if (m_face == Tabbed)
        page->hide();
    addPageWidget(page, item, header, pixmap);
    return page;
}

// Pages, titles and list entries are appended together, so one index links a page to its title and
// its row or tree item. Tabs keep only the page list: they return early, get no title and are not
// passed to showPage here.
void JanusWidget::addPageWidget(QWidget* page, const QString& item, const QString& header, const QPixmap& pixmap)
{
    if (m_face == Tabbed) {
        m_tabWidget->addTab(page, item);
        m_pages.append(page);
        return;
    }
    if (m_face != TreeList && m_face != IconList) {
        std::fprintf(stderr, "addPage: Illegal shape\n");
        return;
    }
    m_pages.append(page);
    m_pageStack->addWidget(page);

    if (m_face == IconList) {
        // Not leaked: the constructor inserts the item into the list, which owns it. The cached
        // sizes are then dropped so that the next minimumSizeHint measures the new item too.
        new IconListItem(m_iconList, pixmap, item);
        m_iconList->invalidateHeight();
        m_iconList->invalidateWidth();
    } else {
        // Naming the last entry as predecessor puts the new one after it at top level, so the tree
        // shows entries in the order the pages were added.
        QTreeWidgetItem* after = m_treeItems.isEmpty() ? nullptr : m_treeItems.last();
        auto* entry = after ? new QTreeWidgetItem(m_treeList, after) : new QTreeWidgetItem(m_treeList);
        entry->setText(0, item);
        m_treeItems.append(entry);
        m_treeList->resizeColumnToContents(0);
        // Keeps the widest entry readable: a column of 120 with a frame of 1 gives 120 + 2 + 6 =
        // 128.
        m_treeList->setMinimumWidth(m_treeList->columnWidth(0) + 2 * m_treeList->frameWidth() + kSpacing);
    }

    // Only a null header falls back to the item text. A header that is empty but not null gives a
    // blank title.
    const QString title = header.isNull() ? item : header;
    // The label's minimum grows to the widest title added so far, so switching pages does not
    // change the width it needs.
    const int titleWidth = QFontMetrics(m_titleLabel->font()).horizontalAdvance(title);
    if (m_titleLabel->minimumWidth() < titleWidth)
        m_titleLabel->setMinimumWidth(titleWidth);
    m_titles.append(title);

    // The first page becomes current by itself. This has to come last, because showPage reads the
    // page list, the title and the list entry stored above.
    if (m_pages.size() == 1)
        showPage(0);
}

// An index out of range gives a null string; so does every index with tabs, which store no titles.
QString JanusWidget::pageTitle(int index) const
{
    return index >= 0 && index < m_titles.size() ? m_titles.at(index) : QString();
}

// Replaces the widget shown in the Swallow face; null empties it. Returns false for every other
// face.
bool JanusWidget::setSwallowedWidget(QWidget* widget)
{
    if (m_face != Swallow || !m_valid)
        return false;
    // A widget can hold just one layout, so the old one must go before the new grid is made.
    // Deleting a layout leaves the widgets it managed alive.
    delete m_swallowPage->layout();
    auto* grid = new QGridLayout(m_swallowPage);
    grid->setContentsMargins(0, 0, 0, 0);
    // Widgets swallowed earlier stay children of the page and are only hidden, not deleted. The
    // cast skips children that are not widgets, such as the grid itself.
    for (QObject* child : m_swallowPage->children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child))
            childWidget->hide();
    }
    if (widget) {
        // Reparenting hides a widget, which is one reason for the show call below; the other is
        // the loop above, which hides a widget that was already a child.
        if (widget->parentWidget() != m_swallowPage)
            widget->setParent(m_swallowPage);
        widget->move(0, 0);
        grid->addWidget(widget, 0, 0);
        widget->show();
        grid->activate();
        // The page takes over the widget's explicit minimum, and minimumSizeHint reports that
        // value for this face.
        m_swallowPage->setMinimumSize(widget->minimumSize());
    } else {
        grid->setColumnMinimumWidth(0, 100);
        grid->setRowMinimumHeight(0, 100);
        m_swallowPage->setMinimumSize(100, 100);
    }
    return true;
}

// Bad indexes, including the -1 of a failed lookup, are refused here and leave the current page as
// it is.
bool JanusWidget::showPage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return false;
    if (!showPage(m_pages.at(index)))
        return false;
    m_activePageIndex = index;
    return true;
}

bool JanusWidget::showPage(QWidget* page)
{
    if (!page || !m_valid)
        return false;
    if (m_face == Tabbed) {
        // The comparison keeps a repeated request for the current page from disabling and hiding
        // it first.
        if (m_activePage && m_activePage != page) {
            m_activePage->setEnabled(false);
            m_activePage->hide();
        }
        m_activePage = page;
        page->setEnabled(true);
        m_tabWidget->setCurrentWidget(page);
        page->show();
        return true;
    }
    if (m_face != TreeList && m_face != IconList)
        return false;
    // A page that was never added gives -1 and is refused before any state changes.
    const int index = static_cast<int>(m_pages.indexOf(page));
    if (index < 0)
        return false;
    m_pageStack->setCurrentWidget(page);
    m_activePage = page;
    m_activePageIndex = index;
    m_titleLabel->setText(m_titles.value(index));
    if (m_face == IconList) {
        // Changing the row here would emit itemSelectionChanged and run slotShowPage, which calls
        // back into showPage. The blocker stops that loop and ends with this branch.
        const QSignalBlocker blocker(m_iconList);
        m_iconList->setCurrentRow(index);
        // The repaint waits until control returns to the event loop. With the page as context
        // object, the call is dropped if the page is destroyed first.
        QTimer::singleShot(0, page, qOverload<>(&QWidget::update));
    } else if (index < m_treeItems.size()) {
        const QSignalBlocker blocker(m_treeList);
        m_treeList->setCurrentItem(m_treeItems.at(index));
    }
    return true;
}

// Tabs report -1 even though showPage(int) stores an index for them.
int JanusWidget::activePageIndex() const
{
    return (m_face == TreeList || m_face == IconList) ? m_activePageIndex : -1;
}

// The path from a user's selection to the page stack. A cleared tree selection keeps the current
// page, and an entry or row that cannot be found arrives as -1, which showPage refuses.
void JanusWidget::slotShowPage()
{
    if (m_face == TreeList) {
        const QList<QTreeWidgetItem*> selected = m_treeList->selectedItems();
        if (!selected.isEmpty())
            showPage(static_cast<int>(m_treeItems.indexOf(selected.first())));
    } else if (m_face == IconList) {
        showPage(m_iconList->currentRow());
    }
}

// The bold fonts must be set before measuring, and both caches dropped, since the update calls
// return early while their values count as valid. Each widget is tested because not every face
// makes it.
void JanusWidget::slotFontChanged()
{
    if (m_titleLabel)
        setBoldFont(m_titleLabel);
    if (m_iconList) {
        setBoldFont(m_iconList);
        m_iconList->invalidateHeight();
        m_iconList->invalidateWidth();
        m_iconList->updateMinimumHeight();
        m_iconList->updateWidth();
    }
}

void JanusWidget::setIconListAllVisible(bool on)
{
    if (m_face == IconList)
        m_iconList->setShowAll(on);
}

void JanusWidget::setTreeListAutoResize(bool on)
{
    if (m_face != TreeList)
        return;
    // Remembered as well as applied, because showEvent sets the stretch factor again from this
    // flag.
    m_treeListStretches = on;
    m_splitter->setStretchFactor(0, on ? 1 : 0);
}

void JanusWidget::setPageTitleVisible(bool on)
{
    if (m_face != TreeList && m_face != IconList)
        return;
    m_titleLabel->setVisible(on);
    m_titleSeparator->setVisible(on);
}

void JanusWidget::setFocus()
{
    switch (m_face) {
    case TreeList:
        m_treeList->setFocus();
        break;
    case Tabbed:
        m_tabWidget->setFocus();
        break;
    case Swallow:
        m_swallowPage->setFocus();
        break;
    case Plain:
        m_plainPage->setFocus();
        break;
    default:
        QWidget::setFocus();
        break;
    }
}

// Watches without consuming: the event goes on to the base class, so the scroll bar still handles
// its own show and hide.
bool JanusWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_iconList && watched == m_iconList->verticalScrollBar()) {
        if (event->type() == QEvent::Show)
            m_iconList->scrollBarShown(true);
        else if (event->type() == QEvent::Hide)
            m_iconList->scrollBarShown(false);
    }
    return QWidget::eventFilter(watched, event);
}

void JanusWidget::showEvent(QShowEvent* event)
{
    if (m_face == TreeList)
        m_splitter->setStretchFactor(0, m_treeListStretches ? 1 : 0);
    QWidget::showEvent(event);
}

QSize JanusWidget::sizeHint() const
{
    return minimumSizeHint();
}

// For the list faces, the width is the list plus the wider of title and page stack plus the gap;
// the height is title and stack plus two gaps. An icon list 92 wide, a title of 120 x 20, a
// separator minimum of 0 and a stack of 300 x 200 give 92 + 300 + 6 = 398 by 12 + 20 + 200 = 232.
QSize JanusWidget::minimumSizeHint() const
{
    if (m_face == TreeList || m_face == IconList) {
        QSize base(kSpacing, 2 * kSpacing);
        QSize list;
        if (m_face == TreeList) {
            base.rwidth() += m_splitter->handleWidth();
            list = m_treeList->minimumSize();
        } else {
            // These two calls set the minimum size read on the next line, so they must come first.
            // Their valid flags keep repeated size queries from measuring the items again.
            m_iconList->updateMinimumHeight();
            m_iconList->updateWidth();
            list = m_iconList->minimumSize();
        }
        QSize title;
        // Tests for an explicit hide and not for visibility, so a title switched on counts even
        // before the dialog is on screen.
        if (!m_titleLabel->isHidden())
            title = m_titleLabel->sizeHint() + QSize(0, m_titleSeparator->minimumSize().height());
        const QSize stack = m_pageStack->sizeHint();
        return QSize(list.width() + std::max(title.width(), stack.width()) + base.width(),
                     base.height() + title.height() + stack.height());
    }
    if (m_face == Tabbed)
        return m_tabWidget->sizeHint();
    if (m_face == Swallow)
        return m_swallowPage->minimumSize();
    if (m_face == Plain)
        return m_plainPage->sizeHint();
    return QSize(100, 100);
}
