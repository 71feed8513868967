// ui/prefs/cache/ListBox.cpp
// A list box whose wanted height is a given number of visible lines.
#include "ui/prefs/cache/ListBox.h"

#include <algorithm>

ListBox::ListBox(QWidget* parent, const char* name, int lines) : QListWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setVisibleLines(lines, true);
}

ListBox::~ListBox() = default;

void ListBox::setVisibleLines(int lines, bool resize)
{
    m_lines = std::max(lines, 1);
    if (resize) {
        const QSize hint = sizeHint();
        setMinimumSize(hint.width() + viewport()->sizeHint().width() + 2 * frameWidth(), hint.height());
    }
}

QSize ListBox::sizeHint() const
{
    // Each line is the font height made even, plus one pixel between lines.
    int height = fontMetrics().height();
    height += height % 2;
    return QSize(QListWidget::sizeHint().width(), 2 * frameWidth() + m_lines * (height + 1));
}

QSize ListBox::minimumSizeHint() const
{
    return sizeHint();
}
