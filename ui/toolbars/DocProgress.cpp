// ui/toolbars/DocProgress.cpp
// The document progress of the address bar: a bar of the bytes loaded against the total.
#include "ui/toolbars/DocProgress.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QProgressBar>

namespace {

// A progress bar counts in int: large counts are scaled to a thousand steps.
constexpr int kScaledSteps = 1000;

}  // namespace

DocProgress::DocProgress(QWidget* parent, const char* name) : QFrame(parent)
{
    setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    layout->setSpacing(0);
    m_bar = new QProgressBar(this);
    m_bar->setAlignment(Qt::AlignCenter);
    m_bar->setFixedWidth(4 * QFontMetrics(font()).maxWidth());
    layout->addWidget(m_bar, 1);
    layout->addSpacing(1);
    reset();
}

void DocProgress::reset()
{
    setProgress(0, 0);
}

void DocProgress::setProgress(qint64 done, qint64 total)
{
    m_done = std::max<qint64>(done, 0);
    m_total = std::max<qint64>(total, 0);
    if (m_total <= 0) {
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
        return;
    }
    const qint64 shown = std::min(m_done, m_total);
    if (m_total <= INT_MAX) {
        m_bar->setRange(0, static_cast<int>(m_total));
        m_bar->setValue(static_cast<int>(shown));
    } else {
        m_bar->setRange(0, kScaledSteps);
        m_bar->setValue(static_cast<int>(shown * kScaledSteps / m_total));
    }
}

QSize DocProgress::sizeHint() const
{
    const int height = QFontMetrics(font()).height() + 8;
    return QSize(layout()->sizeHint().width() + 2 * frameWidth(), height);
}
