// ui/transfer/TransferWindow.cpp
// The program's one list of downloads into files: a row per download and the selected one's details.
#include "ui/transfer/TransferWindow.h"

#include "core/messages/MessageHandler.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/transfer/TransferItem.h"
#include "ui/transfer/TransferPictures.h"
#include "ui/transfer/TransferWindowListView.h"
#include "url/registry/UrlRecord.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A QPointer turns null when the window is destroyed, for instance along with its parent, so
// instance() then returns null and create() makes a new window instead of handing out a dead
// pointer.
QPointer<TransferWindow> g_instance;

constexpr int kRefreshMs = 500;

// The window that started the load gets its own document back: the download goes on alone.
void ReleaseWindow(const Url& url)
{
    // The empty check comes first because the record is dereferenced. Despite its name,
    // GetLoadHandlerCount yields a handler pointer here. A handler whose owner is not a Window
    // ends the function with nothing changed.
    MessageHandler* handler = url.IsEmpty() ? nullptr : url.GetRep()->GetLoadHandlerCount();
    auto* window = handler ? dynamic_cast<Window*>(handler->GetOwner()) : nullptr;
    if (!window)
        return;
    window->ResetProgress();
    window->SetState(Window::kIdle);
    if (DocumentManager* manager = window->GetDocManager0()) {
        manager->SetReloading(false);
        manager->SetViewerAction(DocumentManager::kViewerListDecides);
        // The manager's address goes back to that of the document still on show, or to an empty
        // Url when there is none.
        Document* document = manager->GetCurrentDoc();
        manager->SetCurrentURL(document ? document->GetURL() : Url());
    }
}

}  // namespace

// The parent matters only to the call that makes the window; later calls return the existing one
// and leave its parent as it is.
TransferWindow* TransferWindow::create(QWidget* parent)
{
    if (!g_instance)
        g_instance = new TransferWindow(parent);
    return g_instance;
}

TransferWindow* TransferWindow::instance()
{
    return g_instance;
}

TransferWindow::TransferWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("transferwindow"));
    setWindowTitle(tr("Transfer window"));
    setWindowIcon(TransferPictures::WindowIcon());

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(DialogBase::marginHint(), DialogBase::marginHint(), DialogBase::marginHint(),
                            DialogBase::marginHint());
    box->setSpacing(6);

    m_list = new TransferWindowListView(this);
    m_list->setMinimumHeight(100);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({tr("Status"), tr("Name"), tr("Progress"), tr("Time remaining"), tr("Transfer speed")});
    // The last column must not take the spare width by itself, since adjustColumns gives it to the
    // progress column.
    m_list->header()->setStretchLastSection(false);
    // One size has to fit both kinds of picture: the bar is the widest at 41 pixels and the row
    // state the tallest at 17.
    m_list->setIconSize(QSize(41, 17));
    // Without this policy the list does not emit customContextMenuRequested, and rightButton would
    // not be reached from the mouse.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    box->addWidget(m_list, 10);

    auto* grid = new QGridLayout;
    // Spare height in the details goes to row 1, the destination.
    grid->setRowStretch(1, 10);
    // Builds one caption and value pair in the given grid row and returns the value label for the
    // caller to keep. Plain text keeps markup characters in an address or file name from being
    // interpreted, and the buddy makes the ampersand in the caption a shortcut mark instead of a
    // printed character.
    const auto detail = [this, grid](int row, const QString& caption) {
        auto* value = new QLabel(this);
        value->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        value->setTextFormat(Qt::PlainText);
        auto* title = new QLabel(caption, this);
        title->setBuddy(value);
        grid->addWidget(title, row, 0);
        grid->addWidget(value, row, 1);
        return value;
    };
    m_sourceLabel = detail(0, tr("&Source"));
    m_sourceLabel->setObjectName(QStringLiteral("source"));
    m_destinationLabel = detail(1, tr("&Destination"));
    m_destinationLabel->setObjectName(QStringLiteral("destination"));
    m_sizeLabel = detail(2, tr("Si&ze"));
    m_sizeLabel->setObjectName(QStringLiteral("size"));
    m_transferredLabel = detail(3, tr("&Transferred"));
    m_transferredLabel->setObjectName(QStringLiteral("transferred"));
    grid->setColumnStretch(1, 1);
    box->addLayout(grid);

    // Shown and never read: the window has one way of showing.
    auto* checks = new QHBoxLayout;
    auto* mdiView = new QCheckBox(tr("&MDI View"), this);
    auto* activate = new QCheckBox(tr("&Activate window on new transfer"), this);
    mdiView->setEnabled(false);
    activate->setEnabled(false);
    checks->addWidget(mdiView);
    checks->addWidget(activate);
    checks->addStretch(1);
    box->addLayout(checks);

    // The point arrives in viewport coordinates, which itemAt and columnAt expect; the menu needs
    // it in global ones. A click below the rows gives a null item and column -1.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        QTreeWidgetItem* item = m_list->itemAt(point);
        rightButton(item, m_list->viewport()->mapToGlobal(point), item ? m_list->columnAt(point.x()) : -1);
    });
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { slotSelectionChanged(current); });
    m_timer = new QTimer(this);
    // This update() hides QWidget's repaint functions of the same name, so calling it on a
    // TransferWindow refreshes the rows and does not by itself ask for a repaint.
    connect(m_timer, &QTimer::timeout, this, &TransferWindow::update);
    m_timer->start(kRefreshMs);
}

TransferWindow::~TransferWindow()
{
    // The menu is also a child of this window; the QPointer is null if it has already gone, and
    // deleting null does nothing.
    delete m_popup;
}

TransferItem* TransferWindow::addTransfer(const Url& url, const QString& fileName)
{
    auto* item = new TransferItem(m_list, url, fileName);
    ReleaseWindow(url);
    return item;
}

void TransferWindow::update()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        // The cast is unchecked, so the list may hold nothing but TransferItem objects at its top
        // level.
        auto* item = static_cast<TransferItem*>(m_list->topLevelItem(i));
        // The item is refreshed before its details are read, so the labels show the same state as
        // the row.
        item->update();
        if (item->isSelected())
            showDetails(item);
    }
    // Emitted once per pass, after the loop, so a listener finds each row already refreshed.
    emit refreshed();
}

QMenu* TransferWindow::popup() const
{
    return m_popup;
}

void TransferWindow::rightButton(QTreeWidgetItem* item, const QPoint& global, int)
{
    if (!item)
        return;
    // The previous menu is deleted first, so the window keeps at most one.
    delete m_popup;
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("transfermenu"));
    // What a row's menu offers is still open; the menu marks the place.
    m_popup->addAction(tr("No actions"))->setEnabled(false);
    // popup() returns at once while the menu stays open, so the menu has to live in a member and
    // not on the stack.
    m_popup->popup(global);
}

void TransferWindow::slotSelectionChanged(QTreeWidgetItem* item)
{
    // The current item can be null or not selected; the labels then keep their last texts.
    if (item && item->isSelected())
        showDetails(static_cast<TransferItem*>(item));
}

void TransferWindow::showDetails(TransferItem* item)
{
    m_sourceLabel->setText(item->sourceText());
    m_destinationLabel->setText(item->destinationText());
    m_sizeLabel->setText(item->sizeText());
    m_transferredLabel->setText(item->transferredText());
}

void TransferWindow::adjustColumns()
{
    const QFontMetrics metrics(m_list->font());
    // Room for the widest character plus 30 pixels. Bearings are negative where glyphs overhang,
    // so subtracting them widens the column: a width of 20 with bearings -2 and -3 gives 20 + 30 +
    // 2 + 3 = 55, to which each column adds its header text.
    const int base = metrics.maxWidth() + 30 - metrics.minLeftBearing() - metrics.minRightBearing();
    QTreeWidgetItem* header = m_list->headerItem();
    const int columns = m_list->columnCount();
    std::vector<int> widths;
    int sum = 0;
    for (int column = 0; column < columns; ++column) {
        widths.push_back(base + metrics.horizontalAdvance(header->text(column)));
        sum += widths.back();
    }
    const int room = m_list->viewport()->width();
    // Columns adding up to 400 in a viewport of 520 leave 120 more for the progress column. When
    // the sum is larger than the viewport nothing is shrunk, and the list scrolls sideways.
    if (sum < room)
        widths[TransferItem::ProgressColumn] += room - sum;
    for (int column = 0; column < columns; ++column)
        m_list->setColumnWidth(column, widths[static_cast<size_t>(column)]);
}

void TransferWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    adjustColumns();
}

void TransferWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising.
    // Those leave the widths alone, so columns the user has dragged are not reset by them.
    if (!event->spontaneous())
        adjustColumns();
}
