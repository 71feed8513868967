// ui/find/FindToolbar.cpp
// The find toolbar and its four small pictures, drawn at first use.
#include "ui/find/FindToolbar.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace {

// Builds a toolbar whose field and toggles hold the whole search state, and draws its icons in
// code instead of loading them. The find button and Return in the field both lead to slotFind(),
// which reads the widgets at that moment and emits the request. The case and whole-words toggles
// therefore need no work when clicked. The direction toggle is the exception, because its picture
// has to follow its state.
enum class FindIcon {
    Find,
    WholeWords,
    MatchCase,
    Up,
    Down
};

// 16 x 16 pictures: a magnifier, a bracketed word, "Aa", and two arrows.
QIcon MakeIcon(FindIcon kind)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it is cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1.5));
    switch (kind) {
    case FindIcon::Find:
        painter.drawEllipse(QRectF(2, 2, 8, 8));
        painter.setPen(QPen(Qt::black, 2.5));
        painter.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        break;
    case FindIcon::WholeWords: {
        painter.drawLine(QPointF(2, 4), QPointF(2, 12));
        painter.drawLine(QPointF(14, 4), QPointF(14, 12));
        QFont font = painter.font();
        font.setPixelSize(9);
        painter.setFont(font);
        painter.drawText(QRect(2, 2, 12, 12), Qt::AlignCenter, QStringLiteral("ab"));
        break;
    }
    case FindIcon::MatchCase: {
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("Aa"));
        break;
    }
    case FindIcon::Up:
    case FindIcon::Down: {
        const bool up = kind == FindIcon::Up;
        QPainterPath arrow;
        // For Up the tip is at (8, 2), the base runs along y = 8 from x = 13 to 3, and the shaft
        // goes on from 8 to 14. Down puts the tip at y = 14 and the shaft from 2 to 8.
        arrow.moveTo(8, up ? 2 : 14);
        arrow.lineTo(13, up ? 8 : 8);
        arrow.lineTo(3, 8);
        arrow.closeSubpath();
        painter.fillPath(arrow, Qt::black);
        painter.setPen(QPen(Qt::black, 2.5));
        painter.drawLine(QPointF(8, up ? 8 : 2), QPointF(8, up ? 14 : 8));
        break;
    }
    }
    // The painter has to let go of the pixmap before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

// The bar owns the button as its parent, but the button gets its place only through the caller's
// addWidget(), so the order of those calls is the order on the bar.
QToolButton* AddButton(FindToolbar* bar, FindIcon icon, const char* name, const QString& tip, bool toggle)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(MakeIcon(icon));
    button->setToolTip(tip);
    button->setCheckable(toggle);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

FindToolbar::FindToolbar(QMainWindow* window, const char* name) : QToolBar(window)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_find = AddButton(this, FindIcon::Find, "Find", tr("Search next"), false);
    connect(m_find, &QToolButton::clicked, this, &FindToolbar::slotFind);
    addWidget(m_find);
    m_label = new QLabel(QStringLiteral(" ") + tr("Find what:") + QStringLiteral(" "), this);
    addWidget(m_label);
    m_text = new QComboBox(this);
    m_text->setObjectName(QStringLiteral("findWhat"));
    // Must come before lineEdit() is used below: a combo box that is not editable has no line edit
    // and returns null.
    m_text->setEditable(true);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addWidget(m_text);
    // Return in the field is taken here: passed on, it would reach the combo box and the
    // window as well and search a second time.
    m_text->lineEdit()->installEventFilter(this);
    m_matchWhole = AddButton(this, FindIcon::WholeWords, "Match Whole", tr("Match whole words only"), true);
    connect(m_matchWhole, &QToolButton::clicked, this, &FindToolbar::slotMatchWhole);
    addWidget(m_matchWhole);
    m_matchCase = AddButton(this, FindIcon::MatchCase, "Match Case", tr("Match case"), true);
    connect(m_matchCase, &QToolButton::clicked, this, &FindToolbar::slotMatchCase);
    addWidget(m_matchCase);
    m_direction = AddButton(this, FindIcon::Down, "Direction", tr("Search direction"), true);
    connect(m_direction, &QToolButton::clicked, this, &FindToolbar::slotDirection);
    addWidget(m_direction);
    slotDirection();
    m_text->setFocus();
}

bool FindToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees all events of the line edit; anything but a press of Return or Enter goes on
    // to the base class and so reaches the field unchanged.
    if (watched == m_text->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            slotFind();
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

void FindToolbar::slotFind()
{
    const QString text = m_text->currentText();
    const bool forward = !m_direction->isChecked();
    // The same request goes out in both forms of the signal. A receiver connected to both would
    // act twice.
    emit search(text, forward, m_matchCase->isChecked(), m_matchWhole->isChecked(), true);
    emit search(SearchParameter(text, forward, m_matchCase->isChecked(), m_matchWhole->isChecked(), true));
}

void FindToolbar::slotDirection()
{
    m_direction->setIcon(MakeIcon(m_direction->isChecked() ? FindIcon::Up : FindIcon::Down));
}
