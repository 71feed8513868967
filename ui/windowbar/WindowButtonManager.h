// ui/windowbar/WindowButtonManager.h
// The window bar's content: one WindowButton per workspace window, in one line or tiled rows, an overflow arrow, drops and the context menu.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class ToolArrowButton;
class WindowButton;

// The bar never watches the workspace: the main window adds, removes, retitles and marks the
// buttons, and hears of clicks through `clicked(window, on)`. Shortening in the centre and
// tiling are options of the context menu, never stored.
class WindowButtonManager : public QWidget {
    Q_OBJECT
public:
    explicit WindowButtonManager(QWidget* parent, const char* name = "manager");
    ~WindowButtonManager() override;

    void addButton(const QString& text, QWidget* window);
    void removeButton(QWidget* window);
    void removeAllButtons();
    void setActive(QWidget* window, bool on);
    void setButtonText(QWidget* window, const QString& title);
    // The tool tips again from "Popup Button Help"; repaints.
    void reconfigure();

    WindowButton* buttonOf(const QWidget* window) const;
    const QList<WindowButton*>& buttons() const { return m_buttons; }
    ToolArrowButton* arrow() const { return m_arrow; }
    int rows() const { return m_rows; }
    Qt::Orientation orientation() const { return m_orientation; }
    bool shortenInCenter() const { return m_shortenInCenter; }
    void setShortenInCenter(bool center);
    bool tileButtons() const { return m_tileButtons; }
    void setTileButtons(bool tile);
    // The focus to the previous or next button, wrapping; false when there is no other.
    bool moveFocus(WindowButton* from, bool forward);
    // The context menu for a right press on the button (or the bar, null), built anew: the
    // window's operation menu holding the bar menu, or the bar menu alone.
    QMenu* contextMenu(WindowButton* button);
    // The menu the last context menu popped up, while it exists.
    QMenu* lastContextMenu() const;
    // Drops as the bar takes them: every address opens anew.
    void dropOnBar(QDropEvent* event);

    QSize sizeHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void updateLayout();
    void setOrientation(Qt::Orientation orientation);
    void buttonStateChanged(WindowButton* button, bool on);
    void showDocument(quintptr window, bool on);
    void setupArrowMenu();
    void menuActivated(int index);

signals:
    void clicked(QWidget* window, bool on);
    void urlDropped(const QString& url, QObject* target, bool control);
    void buttonBorderCrossed(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void layoutButtons();
    void chainFocus();

    QList<WindowButton*> m_buttons;
    Qt::Orientation m_orientation = Qt::Horizontal;
    ToolArrowButton* m_arrow = nullptr;
    QPointer<QMenu> m_windowMenu;
    QPointer<QMenu> m_barMenu;
    bool m_overflowMenuDirty = true;
    bool m_shortenInCenter = false;
    bool m_tileButtons = false;
    int m_rows = 1;
    int m_maxRows = 100000;
    QSize m_laidOutHint;
};
