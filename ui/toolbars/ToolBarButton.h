// ui/toolbars/ToolBarButton.h
// A bar button with three looks (image, text, both), an optional border and a fixed or natural width.
#pragma once

#include <QStringList>
#include <QToolButton>

// Looks: 1 image only, 2 text only, 3 image and text. Borderless buttons show their frame
// only under the pointer. The labels list names every text the button may show, so its
// natural width fits the widest.
class ToolBarButton : public QToolButton {
    Q_OBJECT
public:
    explicit ToolBarButton(QWidget* parent, const char* name = nullptr);

    int look() const { return m_look; }
    void setLook(int look);
    void setBorder(bool on) { setAutoRaise(!on); }
    bool hasBorder() const { return !autoRaise(); }
    void setLabels(const QStringList& labels)
    {
        m_labels = labels;
        updateGeometry();
    }
    // The natural width back (no fixed width).
    void setNaturalWidth();
    QSize sizeHint() const override;

private:
    int m_look = 3;
    QStringList m_labels;
};
