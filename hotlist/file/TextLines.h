// hotlist/file/TextLines.h
// Walks a text line by line, each line without its line feed and trimmed, counting the lines read.
#pragma once

#include <QString>
#include <QStringView>

class TextLines {
public:
    explicit TextLines(const QString& text) : m_text(text) {}

    // The next line, trimmed and without its line feed; false at the end of the text.
    bool next(QStringView* line)
    {
        if (m_start >= m_text.size())
            return false;
        qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_start);
        if (end < 0)
            end = m_text.size();
        *line = QStringView(m_text).mid(m_start, end - m_start).trimmed();
        m_start = end + 1;
        ++m_lineNumber;
        return true;
    }

    // The number of the line last read (the first is 1).
    int lineNumber() const { return m_lineNumber; }

private:
    const QString& m_text;
    qsizetype m_start = 0;
    int m_lineNumber = 0;
};
