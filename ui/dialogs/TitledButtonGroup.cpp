// ui/dialogs/TitledButtonGroup.cpp
// What the three option groups share: a bold title, options in the plain font, a width that fits the title.
#include "ui/dialogs/TitledButtonGroup.h"

#include "ui/dialogs/DialogBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QChildEvent>
#include <QFontMetrics>
#include <QTimer>

TitledButtonGroup::TitledButtonGroup(const QString& title, QWidget* parent, const char* name)
    : QGroupBox(title, parent),
      m_outer(new QVBoxLayout(this)),
      m_buttons(new QButtonGroup(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_buttons->setExclusive(false);
    const int margin = DialogBase::spacingHint();
    m_outer->setContentsMargins(margin, margin, margin, margin);
    m_outer->addSpacing(QFontMetrics(font()).lineSpacing());
}

TitledButtonGroup::~TitledButtonGroup() = default;

void TitledButtonGroup::setFont(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    QGroupBox::setFont(bold);
    setChildrenFont(this, font);
}

void TitledButtonGroup::setChildrenFont(QWidget* widget, const QFont& font)
{
    // The weight is set on its own, so that the children keep it rather than inherit the
    // group's bold.
    QFont own = font;
    own.setWeight(font.weight());
    own.setItalic(font.italic());
    for (QObject* child : widget->children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child))
            childWidget->setFont(own);
    }
}

void TitledButtonGroup::childEvent(QChildEvent* event)
{
    QGroupBox::childEvent(event);
    // Options join the group's buttons once they are fully made.
    if (event->type() == QEvent::ChildPolished) {
        if (auto* button = qobject_cast<QAbstractButton*>(event->child())) {
            if (!m_buttons->buttons().contains(button))
                m_buttons->addButton(button);
        }
    }
}

void TitledButtonGroup::showEvent(QShowEvent* event)
{
    setFont(QApplication::font());
    const QFontMetrics metrics(font());
    const int titleWidth = metrics.horizontalAdvance(title()) + 6 * metrics.horizontalAdvance(QLatin1Char(' '));
    if (m_outer->sizeHint().width() < titleWidth)
        setMinimumWidth(titleWidth);
    QGroupBox::showEvent(event);
}
