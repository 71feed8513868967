// ui/prefs/NoTextCheckBox.h
// A check box without a label, for tables of options; its drawn indicator is shared through the pixmap cache.
#pragma once

#include <QAbstractButton>
#include <QString>

class QStyleOptionButton;

// A toggle button painted as the style's check box indicator, centred vertically, with a
// gutter around it. Boxes in the same state under the same style and palette share one
// cached picture of the indicator.
class NoTextCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit NoTextCheckBox(QWidget* parent = nullptr, const char* name = nullptr);
    ~NoTextCheckBox() override;

    QSize sizeHint() const override;
    // The key under which the indicator in the box's present state is cached.
    QString pixmapCacheKey() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int gutter() const;
    void indicatorOption(QStyleOptionButton& option) const;
    QRect indicatorRect() const;
};
