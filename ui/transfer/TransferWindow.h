// ui/transfer/TransferWindow.h
// The program's one list of downloads into files: a row per download and the selected one's details.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QTimer;
class QTreeWidgetItem;
class TransferItem;
class TransferWindowListView;
class Url;

// Made once on demand by the main window and kept for the run; it lives inside the workspace's
// "transfer" window while one is open, else hidden under the main window. Rows are never
// removed; the 500 ms timer refreshes those still running.
class TransferWindow : public QWidget {
    Q_OBJECT
public:
    // Makes the one window under the parent when there is none.
    static TransferWindow* create(QWidget* parent);
    // The one window, or null.
    static TransferWindow* instance();
    ~TransferWindow() override;

    // A row for a download of the address into the file; the window that started the load is
    // handed back its own document.
    TransferItem* addTransfer(const Url& url, const QString& fileName);

    // Sets the column widths from the list's font and viewport.
    void adjustColumns();

    TransferWindowListView* list() const { return m_list; }
    QLabel* sourceLabel() const { return m_sourceLabel; }
    QLabel* destinationLabel() const { return m_destinationLabel; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    QLabel* transferredLabel() const { return m_transferredLabel; }
    // The last right-button menu, or null.
    QMenu* popup() const;

public slots:
    void update();
    void rightButton(QTreeWidgetItem* item, const QPoint& global, int column);
    void slotSelectionChanged(QTreeWidgetItem* item);

signals:
    // Each refresh, after the rows changed.
    void refreshed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    explicit TransferWindow(QWidget* parent);
    void showDetails(TransferItem* item);

    QLabel* m_sourceLabel = nullptr;
    QLabel* m_destinationLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLabel* m_transferredLabel = nullptr;
    TransferWindowListView* m_list = nullptr;
    QPointer<QMenu> m_popup;
    QTimer* m_timer = nullptr;
};
