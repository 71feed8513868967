// ui/linkbar/LinkButton.h
// One button of the link bar: a hot-list bookmark or folder, shortened to fit, moved with the middle button.
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>

class LinkManager;
class QMenu;

// Knows its item only by id. A bookmark opens on click; a folder pops up its menu on press.
// A middle press (or Shift with the left button) starts moving the button along the bar.
class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    LinkButton(const QPixmap& pixmap, const QString& text, bool folder, int id, QWidget* parent,
               const char* name = nullptr);
    ~LinkButton() override;

    void setText(const QString& text);
    QString text() const { return m_text; }
    QString shownText() const { return m_shownText; }
    void setPixmap(const QPixmap& pixmap);
    const QPixmap& pixmapRef() const { return m_pixmap; }
    void setShortenInCenter(bool center);
    bool shortenInCenter() const { return m_shortenInCenter; }
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }
    void setFlat(bool flat);
    bool isFlat() const { return m_flat; }
    bool isMoving() const { return m_moving; }
    bool isDropTarget() const { return m_dropTarget; }
    // Tool tips follow the preference; always: the full text whatever its width.
    void updateToolTip(bool enabled, bool always = false);
    void setToolTipsEnabled(bool enabled) { m_toolTips = enabled; }

    int itemId() const { return m_itemId; }
    bool isFolder() const { return m_folder; }
    QMenu* menu() const { return m_menu; }
    void setMenu(QMenu* menu) { m_menu = menu; }

    // The widest a button grows; the label takes up to 25 pixels less.
    static int maxLinkWidth() { return 125; }

    QSize sizeHint() const override;
    // The rectangle a move to the pointer's offset gives, kept inside the bar.
    QRect movedRect(const QPoint& offset) const;

signals:
    void activated(int id);
    void highlighted(int id);
    void dataDropped(LinkButton* button, QDropEvent* event);

public slots:
    void handlePress();
    void handleClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LinkManager* manager() const;
    void computeShownText();

    QPixmap m_pixmap;
    QString m_text;
    QString m_shownText;
    int m_itemId;
    bool m_folder;
    bool m_highlighted = false;
    bool m_flat = true;
    bool m_moving = false;
    bool m_shortenInCenter = false;
    bool m_dropTarget = false;
    bool m_toolTips = true;
    QPoint m_pressPos;
    QPointer<QMenu> m_menu;
};
