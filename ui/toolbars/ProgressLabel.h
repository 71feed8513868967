// ui/toolbars/ProgressLabel.h
// A sunken one-line label of the address bar's progress row, sized by a number of its widest characters.
#pragma once

#include <QLabel>

// Images, bytes, speed, elapsed time and the status message of a load are such labels; their
// texts are plain text (pages supply the status message) and never widen the bar. Widest
// characters 0 means the label takes the space that is left.
class ProgressLabel : public QLabel {
    Q_OBJECT
public:
    ProgressLabel(QWidget* parent, const char* name, int widestCharacters, Qt::Alignment alignment);

    // One line of the text, whatever it holds.
    void setLine(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int m_widest;
};
