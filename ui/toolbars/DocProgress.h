// ui/toolbars/DocProgress.h
// The document progress of the address bar: a bar of the bytes loaded against the total.
#pragma once

#include <QFrame>

class QProgressBar;

class DocProgress : public QFrame {
    Q_OBJECT
public:
    explicit DocProgress(QWidget* parent, const char* name = "document progress");

    // A total of 0 (unknown) shows an empty bar of 100 steps.
    void setProgress(qint64 done, qint64 total);
    void reset();
    qint64 progress() const { return m_done; }
    qint64 total() const { return m_total; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QProgressBar* m_bar;
    qint64 m_done = 0;
    qint64 m_total = 0;
};
