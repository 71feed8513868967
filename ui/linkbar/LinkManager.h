// ui/linkbar/LinkManager.h
// The link bar's content: one button per item of the link folder, laid out with an overflow arrow and folder menus.
#pragma once

#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QWidget>

class LinkBarHotList;
class LinkButton;
class QToolButton;
struct LinkBarEntry;

// The bar never changes the hot list: it reports what the user asked for by its signals and
// the hot list then calls the item operations. Drops are handed straight to the hot list.
class LinkManager : public QWidget {
    Q_OBJECT
public:
    explicit LinkManager(QWidget* parent = nullptr, const char* name = "manager");
    ~LinkManager() override;

    void setHotList(LinkBarHotList* hotList) { m_hotList = hotList; }
    LinkBarHotList* hotList() const { return m_hotList; }

    // Item operations by hot-list item.
    void setLinkFolder(int folderId);
    int linkFolder() const { return m_linkFolder; }
    void addItem(const LinkBarEntry& entry);
    void removeItem(int id);
    void updateItem(int id);
    void updateItemText(int id, const QString& name);
    void clear();
    void sortButtons();
    void setSortMode(int column, int mode);
    // From the preferences: flat buttons unless "Button Border" is on, tool tips per
    // "Popup Button Help".
    void reconfigure();
    // Along the bar: rows of buttons, or columns when vertical.
    Qt::Orientation orientation() const { return m_orientation; }

    const QList<LinkButton*>& buttons() const { return m_buttons; }
    QToolButton* arrow() const { return m_arrow; }
    QMenu* arrowMenu() const;
    QMenu* folderMenu(int folderId) const;
    int lines() const { return m_lines; }
    bool tileButtons() const { return m_tileButtons; }
    void setTileButtons(bool tile);
    bool shortenInCenter() const { return m_shortenInCenter; }
    void setShortenInCenter(bool center);
    QRect dropMarker() const { return m_dropMarker; }
    // The widest button's size-hint width, at least 20 (kept until the buttons change).
    int maxButtonWidth() const;
    // Lays out now, hidden or not (tests and tools).
    void flushLayout();

    void setDropMarker(const QRect& rect);
    void moveButton(LinkButton* button, const QRect& rect);
    bool moveFocus(LinkButton* button, int key);
    void startDrag(LinkButton* button);
    // The context menu for the button (or the bar), built afresh; shown at the point when set.
    QMenu* contextMenu(LinkButton* button);
    // A drop on the button (or the bar, none).
    void dropOn(LinkButton* button, QDropEvent* event);

    QSize sizeHint() const override;

signals:
    void linkActivated(int id);
    void addCurrentPageActivated(int folderId, int positionId);
    void removeItemActivated(int id);
    void moveButtonActivated(int folderId, int id, int targetId);

public slots:
    void updateLayout();
    void setOrientation(Qt::Orientation orientation);
    void setupArrowMenu();
    void buildMenuPage(QMenu* menu, int folderId);
    void reportLinkActivation(int id);
    void reportLinkHighlighted(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void scheduleLayout();
    void layoutPass();
    QMenu* makeFolderMenu(int folderId, QWidget* parent);
    void wipeMenu(int folderId);
    void popupActivated(int id);

    LinkBarHotList* m_hotList = nullptr;
    QList<LinkButton*> m_buttons;
    QToolButton* m_arrow = nullptr;
    QPointer<QMenu> m_popup;
    bool m_arrowMenuDirty = false;
    bool m_shortenInCenter = false;
    bool m_tileButtons = false;
    bool m_layoutPending = false;
    int m_lines = 1;
    int m_maxLines = 100000;
    mutable bool m_widthValid = false;
    mutable int m_widest = 20;
    int m_linkFolder = -1;
    QRect m_dropMarker;
    QWidget* m_markerOverlay = nullptr;
    QPointer<LinkButton> m_marked;
    QHash<int, QPointer<QMenu>> m_menus;
    int m_sortColumn = 0;
    int m_sortMode = 0;
    QPointer<LinkButton> m_contextButton;
    bool m_buttonBorder = false;
    bool m_toolTips = true;
    Qt::Orientation m_orientation = Qt::Horizontal;
};
