// ui/prefs/ColorButton.h
// A push button showing a colour: a click opens the colour chooser, and colours drag off and drop on it.
#pragma once

#include <QColor>
#include <QPoint>
#include <QPushButton>

// The colour is set by the page that uses the button (no signal then); changed() tells of
// the user's choice in the chooser or of a dropped colour.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent = nullptr, const char* name = nullptr);
    ~ColorButton() override;

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void changed(const QColor& color);

private slots:
    void chooseColor();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Runs the drag of the colour; tests replace it to see that a drag started.
    virtual void startColorDrag();

private:
    QColor m_color;
    QPoint m_pressPosition;
    bool m_dragged = false;
};
