// ui/toolbars/ProgressLabel.cpp
// A sunken one-line label of the address bar's progress row, sized by a number of its widest characters.
#include "ui/toolbars/ProgressLabel.h"

#include <QFontMetrics>

// Builds a sunken plain-text label whose requested size comes from the font and a character count,
// never from the text, so a new line from setLine leaves the layout alone.
ProgressLabel::ProgressLabel(QWidget* parent, const char* name, int widestCharacters, Qt::Alignment alignment)
    : QLabel(parent),
      m_widest(widestCharacters)
{
    setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setAlignment(alignment);
    setWordWrap(false);
    // A count of 0 makes the layout disregard the hint's width of 1.
    if (!m_widest)
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ProgressLabel::setLine(const QString& text)
{
    QString line = text;
    // Each break becomes one blank, so "a\r\nb" shows two blanks.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    setText(line);
}

QSize ProgressLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int height = metrics.height() + (frameWidth() ? 8 : 4);
    // 10 characters of at most 12 pixels with a frame of 2 ask for 124.
    const int width = m_widest ? m_widest * metrics.maxWidth() + 2 * frameWidth() : 1;
    return QSize(width, height);
}
