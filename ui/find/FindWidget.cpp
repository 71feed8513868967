// ui/find/FindWidget.cpp
// The find dialog's body: a grid of the text row, the options and the direction.
#include "ui/find/FindWidget.h"

#include "ui/dialogs/VerticalButtonGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// Lays out the search options and offers their current state through plain getters, keeping no
// copy of its own. Edits in the field are passed on as textChanged(), and Return is caught by an
// event filter and passed on as returnPressed(), so the owner decides what a search is. The two
// check boxes are independent of each other, while the two directions exclude one another.
FindWidget::FindWidget(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    grid->setRowStretch(1, 1);
    // Spare height goes to the row of options and spare width to the direction column; the text
    // row spans both columns.
    grid->setColumnStretch(1, 1);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* label = new QLabel(tr("Find what:"), this);
    m_text = new QComboBox(this);
    m_text->setObjectName(QStringLiteral("findWhat"));
    // Creates the line edit on which the event filter is installed below; without it lineEdit()
    // would be null.
    m_text->setEditable(true);
    m_text->setInsertPolicy(QComboBox::InsertAtTop);
    m_text->setMinimumWidth(15 * fontMetrics().maxWidth());
    label->setBuddy(m_text);
    row->addWidget(label);
    row->addWidget(m_text, 1);
    grid->addLayout(row, 0, 0, 1, 2);

    auto* options = new VerticalButtonGroup(QString(), this);
    m_wholeWords = new QCheckBox(tr("Match whole &words only"), options);
    m_matchCase = new QCheckBox(tr("Match &case"), options);
    options->layout()->addWidget(m_wholeWords);
    options->layout()->addWidget(m_matchCase);
    grid->addWidget(options, 1, 0);

    auto* direction = new VerticalButtonGroup(tr("Direction"), this);
    m_up = new QRadioButton(tr("&Up"), direction);
    m_down = new QRadioButton(tr("&Down"), direction);
    direction->layout()->addWidget(m_up);
    direction->layout()->addWidget(m_down);
    // One direction at a time (the group itself lets its options go independently).
    direction->buttonGroup()->setExclusive(true);
    // Sets the starting direction. In an exclusive group one button stays checked from here on,
    // which is why searchDown() needs to ask only this one.
    m_down->setChecked(true);
    grid->addWidget(direction, 1, 1);

    connect(m_text, &QComboBox::editTextChanged, this, &FindWidget::textChanged);
    // Return in the field is taken here, so that the dialog's default button does not search
    // a second time.
    m_text->lineEdit()->installEventFilter(this);
    m_text->setFocus();
}

bool FindWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Emitted before the event is swallowed, so a directly connected slot has already run
            // when the key press ends here.
            emit returnPressed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString FindWidget::text() const
{
    return m_text->currentText();
}

bool FindWidget::searchDown() const
{
    return m_down->isChecked();
}

bool FindWidget::matchCase() const
{
    return m_matchCase->isChecked();
}

bool FindWidget::wholeWords() const
{
    return m_wholeWords->isChecked();
}
