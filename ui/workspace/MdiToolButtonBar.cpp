// ui/workspace/MdiToolButtonBar.cpp
// The minimize, restore and close controls the workspace puts into the menu bar while a window is maximized.
#include "ui/workspace/MdiToolButtonBar.h"

#include "ui/workspace/MDIChildTitleBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

// Splits the maximize controls into two sibling widgets: this one supplies the size hint and the
// position, and a raised frame holds the three buttons. Showing, hiding or moving the placeholder
// carries the frame along. Clicks are only passed on as signals, so whoever connects to them acts
// on the window.
MdiToolButtonBar::MdiToolButtonBar(QWidget* menuBar) : QWidget(menuBar)
{
    setObjectName(QStringLiteral("mditoolbar"));
    // The buttons' frame is the placeholder's sibling, so it may reach above the menu bar's line.
    m_frame = new QFrame(menuBar);
    m_frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* layout = new QHBoxLayout(m_frame);
    const int margin = m_frame->frameWidth();
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    QToolButton* minimize = MDIChildTitleBar::makeButton(m_frame, "minimize", MDIChildTitleBar::Image::Minimize);
    QToolButton* restore = MDIChildTitleBar::makeButton(m_frame, "restore", MDIChildTitleBar::Image::Restore);
    QToolButton* close = MDIChildTitleBar::makeButton(m_frame, "close", MDIChildTitleBar::Image::Close);
    layout->addWidget(minimize);
    layout->addWidget(restore);
    layout->addWidget(close);
    m_frame->setFixedSize(m_frame->sizeHint());
    connect(minimize, &QToolButton::clicked, this, &MdiToolButtonBar::minimizeWindow);
    connect(restore, &QToolButton::clicked, this, &MdiToolButtonBar::restoreWindow);
    connect(close, &QToolButton::clicked, this, &MdiToolButtonBar::closeWindow);
}

MdiToolButtonBar::~MdiToolButtonBar()
{
    // The frame is the menu bar's child, not this widget's, so it would otherwise stay behind.
    delete m_frame;
}

QSize MdiToolButtonBar::sizeHint() const
{
    const int height = fontMetrics().height();
    // While hidden it asks for one pixel of width; the height follows the font, not the taller
    // frame.
    return !isHidden() ? QSize(m_frame->sizeHint().width(), height) : QSize(1, height);
}

void MdiToolButtonBar::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // Qt does not pass visibility on to a sibling, so the frame is switched here.
    m_frame->setVisible(visible);
    m_frame->move(pos() - QPoint(0, 2));
    m_frame->raise();
    // The size hint depends on visibility, so the layout must ask again.
    updateGeometry();
}

void MdiToolButtonBar::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_frame->move(pos() - QPoint(0, 2));
    m_frame->raise();
}
