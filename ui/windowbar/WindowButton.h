// ui/windowbar/WindowButton.h
// One button of the window bar: a workspace window's icon and title, shortened to 125 pixels, drawn pressed and bold while its window is active.
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QString>

// The full title is the button's text; displayText is what is drawn. A left click on a
// button that is off asks for its window (showDocument(window, true)), on the button that is
// on asks to minimize it (false); the bar switches the others off once the main window
// reports the window active. Arrow keys walk the manager's buttons, wrapping at the ends.
class WindowButton : public QAbstractButton {
    Q_OBJECT
public:
    // Every window button is this wide, in either orientation.
    static constexpr int kWidth = 125;

    WindowButton(const QString& text, QWidget* window, QWidget* parent, const char* name = nullptr);
    ~WindowButton() override;

    QWidget* workspaceWindow() const { return m_window; }
    void setText(const QString& title);
    QString title() const { return text(); }
    const QString& displayText() const { return m_displayText; }
    void setPixmap(const QPixmap& pixmap);
    const QPixmap& pixmap() const { return m_icon; }
    void setActive(bool on);
    void setShortenInCenter(bool center);
    bool shortenInCenter() const { return m_shortenInCenter; }
    // The tool tip: the full title when tips are on and it does not fit.
    void updateToolTip(bool enabled);
    // Room for the title: the width less margins and the icon.
    int textSpace() const;
    bool isHover() const { return m_hover; }
    bool isDragOver() const { return m_dragOver; }
    // The icon drawn now: the window's, or its grey copy without hover and "Button Color".
    QPixmap shownIcon() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setDocumentDownloadIcon();
    void setDocumentReadyIcon();
    void handleClick() {}
    void handlePress() {}

signals:
    void clicked(WindowButton* button, bool on);
    void borderCrossed(const QString& text);
    // The window as its pointer value, as the manager passes it on.
    void showDocument(quintptr window, bool on);
    void urlDropped(const QString& url, QObject* target, bool control);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void computeDisplayText();
    void setDownAndOn(bool on);

    QPointer<QWidget> m_window;
    QPixmap m_icon;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_shortenInCenter = false;
    bool m_dragOver = false;
    bool m_toolTips = false;
    QString m_displayText;
};
