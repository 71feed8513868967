// ui/prefs/cache/ListBox.h
// A list box whose wanted height is a given number of visible lines.
#pragma once

#include <QListWidget>

class ListBox : public QListWidget {
public:
    // Fewer than one line counts as one.
    ListBox(QWidget* parent, const char* name, int lines);
    ~ListBox() override;

    int visibleLines() const { return m_lines; }
    // With resize set, the minimum size becomes wide enough for the list and its viewport
    // and as high as the lines.
    void setVisibleLines(int lines, bool resize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int m_lines = 1;
};
