// layout/engine/LevelFontMetrics.h
// A layout level's font metrics, with the heights every box of the level reads kept beside them.
#pragma once

#include <QFontMetrics>
#include <QString>

// Qt looks the font's engine up again for every question of its metrics, and a level asks for
// the ascent and descent of each box it makes. The heights are read once per font: taking the
// metrics of the same font again (every level of a text device does, and a recycled level
// keeps its last font) keeps them.
class LevelFontMetrics {
public:
    LevelFontMetrics() : m_metrics(QFont()) {}

    LevelFontMetrics& operator=(const QFontMetrics& metrics)
    {
        if (!(metrics == m_metrics)) {
            m_metrics = metrics;
            m_known = false;
        }
        return *this;
    }

    int ascent() const
    {
        Know();
        return m_ascent;
    }
    int descent() const
    {
        Know();
        return m_descent;
    }
    int height() const
    {
        Know();
        return m_height;
    }
    int maxWidth() const { return m_metrics.maxWidth(); }
    int horizontalAdvance(QChar c) const { return m_metrics.horizontalAdvance(c); }
    int horizontalAdvance(const QString& text) const { return m_metrics.horizontalAdvance(text); }
    const QFontMetrics& metrics() const { return m_metrics; }

private:
    void Know() const
    {
        if (m_known)
            return;
        m_ascent = m_metrics.ascent();
        m_descent = m_metrics.descent();
        m_height = m_metrics.height();
        m_known = true;
    }

    QFontMetrics m_metrics;
    mutable int m_ascent = 0;
    mutable int m_descent = 0;
    mutable int m_height = 0;
    mutable bool m_known = false;
};
