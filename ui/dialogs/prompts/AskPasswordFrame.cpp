// ui/dialogs/prompts/AskPasswordFrame.cpp
// The small window that asks for a user name and password, run in a local event loop until answered.
#include "ui/dialogs/prompts/AskPasswordFrame.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The lock drawn at the top left: five colours, 32 x 32.
const char* const kLockImage[] = {
    "32 32 5 1",
    "  c None",
    ". c #000000",
    "g c #999999",
    "l c #cccccc",
    "w c #ffffff",
    "                                ",
    "                                ",
    "           ..........           ",
    "         ..gggggggggg..         ",
    "        .gg..........gg.        ",
    "       .g..          ..g.       ",
    "      .g.              .g.      ",
    "      .g.              .g.      ",
    "      .g.              .g.      ",
    "      .g.              .g.      ",
    "      .g.              .g.      ",
    "      .g.              .g.      ",
    "    ........................    ",
    "    .wwwwwwwwwwwwwwwwwwwwwwl.   ",
    "    .wllllllllllllllllllllgg.   ",
    "    .wllllllllllllllllllllgg.   ",
    "    .wllllllllll..lllllllllg.   ",
    "    .wlllllllll....llllllllg.   ",
    "    .wlllllllll....llllllllg.   ",
    "    .wllllllllll..lllllllllg.   ",
    "    .wllllllllll..lllllllllg.   ",
    "    .wllllllllll..lllllllllg.   ",
    "    .wllllllllllllllllllllgg.   ",
    "    .wllllllllllllllllllllgg.   ",
    "    .wllllllllllllllllllllgg.   ",
    "    .lgggggggggggggggggggggg.   ",
    "    ........................    ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};

// Works in place on a buffer that only this string holds. The fill must come before clear, because
// clear lets the buffer go with whatever is still in it. An empty string passes through both calls
// unchanged.
void Overwrite(QString& text)
{
    // Only this copy is touched: a shared one would detach first.
    if (!text.isEmpty() && !text.isDetached())
        return;
    text.fill(QChar(u'\0'));
    text.clear();
}

}  // namespace

AskPasswordFrame::AskPasswordFrame(QWidget* parent) : QWidget(parent, Qt::Window | Qt::Dialog)
{
    setObjectName(QStringLiteral("askpassword"));
    if (parent)
        setGeometry(parent->width() / 2 - 150, parent->height() / 2 - 50, 315, 215);
    else
        resize(315, 215);

    // Created in the order the Tab key follows: name, password, OK, Cancel, Help.
    m_userEdit = new QLineEdit(this);
    m_userEdit->setObjectName(QStringLiteral("user"));
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("password"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_okButton = new QPushButton(tr("OK"), this);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_helpButton = new QPushButton(tr("&Help"), this);
    m_messageBox = new QPlainTextEdit(this);
    m_messageBox->setObjectName(tr("Server message"));
    // Disabled, the box takes neither typing nor focus, so the Tab key passes over it.
    m_messageBox->setEnabled(false);

    placeWidgets();
    m_userEdit->setFocus();
    // The frame is a plain QWidget and not a QDialog, so this mainly gives OK its look; Return
    // itself is handled in keyPressEvent.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &AskPasswordFrame::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &AskPasswordFrame::cancelClicked);
}

AskPasswordFrame::~AskPasswordFrame()
{
    // The edits are child widgets, which the QWidget destructor deletes only after this body, so
    // they can still be read and emptied here.
    clearFields();
    // Going away while asked ends the local loop as a cancel.
    if (m_loop)
        m_loop->exit(0);
}

// Lays out from the bottom right corner upwards, each widget placed from one already placed, so
// the order of the calls matters. With a Cancel hint of 80 x 25 and fields 25 high, Help lands at
// x 225, y 180, Cancel at x 140 and OK at x 55; the password field is then at y 145 and the name
// field at y 115.
void AskPasswordFrame::placeWidgets()
{
    // The same 315 x 215 that the constructor gives the window; the two must change together.
    const int w = 315;
    const int h = 215;
    // Cancel's size hint serves all three buttons, so they come out equally large.
    const QSize c = m_cancelButton->sizeHint();
    m_helpButton->setGeometry(w - (c.width() + 10), h - (c.height() + 10), c.width(), c.height());
    m_cancelButton->setGeometry(m_helpButton->x() - 5 - c.width(), m_helpButton->y(), c.width(),
                                m_helpButton->height());
    m_okButton->setGeometry(m_cancelButton->x() - 5 - c.width(), m_helpButton->y(), c.width(), m_helpButton->height());
    const int fieldHeight = m_passwordEdit->sizeHint().height();
    m_passwordEdit->setGeometry(w - 200, m_okButton->y() - 10 - fieldHeight, 190, fieldHeight);
    const int userHeight = m_userEdit->sizeHint().height();
    m_userEdit->setGeometry(w - 200, m_passwordEdit->y() - 5 - userHeight, 190, userHeight);
    // With the name field at y 115 the box is 215 - 170 = 45 high and ends at y 105, inside the
    // frame that paintEvent draws from y 50 to 110.
    m_messageBox->setGeometry(45, 60, w - 60, h - (m_userEdit->y() + 55));
}

void AskPasswordFrame::setUserName(const QString& name)
{
    m_userEdit->setText(name);
}

void AskPasswordFrame::setPassword(const QString& password)
{
    m_passwordEdit->setText(password);
}

void AskPasswordFrame::setMessage(const QString& message)
{
    m_message = message;
    // A realm is outside text: shown as it is, never as rich text.
    m_messageBox->setPlainText(message);
}

void AskPasswordFrame::setTitle(const QString& title)
{
    m_title = title;
    setWindowTitle(title);
}

QString AskPasswordFrame::userName() const
{
    return m_userEdit->text();
}

QString AskPasswordFrame::password() const
{
    return m_passwordEdit->text();
}

// Compares UTF-16 units: U+00E9 passes, U+20AC does not, and characters stored as surrogate pairs
// fail because both halves lie above 0xFF. An empty text passes.
bool AskPasswordFrame::IsLatin1(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// Blocks the caller while events go on being handled, so the frame can be destroyed before this
// returns. The answer therefore travels as a property of the loop, which lives on this stack, and
// no member is read after the loop ends. A loop ended by the destructor has no such property,
// which reads as false. After a false result the caller can't take for granted that the frame
// still exists.
bool AskPasswordFrame::exec()
{
    m_accepted = false;
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    // The frame may be gone by now (its window closed); only then is m_loop not ours.
    return loop.property("accepted").toBool();
}

void AskPasswordFrame::finish(bool accepted)
{
    m_accepted = accepted;
    hide();
    if (m_loop) {
        // Set before the exit, since exec reads it as soon as the loop returns.
        m_loop->setProperty("accepted", accepted);
        m_loop->exit(0);
        // The loop dies with exec's stack frame, so the pointer is dropped here; a later close or
        // destruction then finds nothing to end.
        m_loop = nullptr;
    }
}

void AskPasswordFrame::okClicked()
{
    if (!IsLatin1(userName()) || !IsLatin1(password())) {
        auto* box =
            new QMessageBox(QMessageBox::Warning, tr("Password"),
                            tr("User names and passwords can hold only Latin-1 characters."), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("latin1"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        // open returns at once, unlike exec, so no further loop is nested. The box blocks this
        // window until dismissed and then deletes itself; finish was not called, so the frame's
        // own loop keeps waiting.
        box->open();
        return;
    }
    finish(true);
}

void AskPasswordFrame::cancelClicked()
{
    finish(false);
}

void AskPasswordFrame::clearFields()
{
    if (!m_passwordEdit)
        return;
    // QString shares its buffer, so the copy is taken first and the field emptied next; Overwrite
    // leaves the text alone if another holder still shares it.
    QString secret = m_passwordEdit->text();
    m_passwordEdit->clear();
    Overwrite(secret);
    m_userEdit->clear();
}

void AskPasswordFrame::closeEvent(QCloseEvent* event)
{
    // The window manager's close is a cancel.
    event->accept();
    // With no loop running nobody waits for an answer, and m_accepted keeps its last value.
    if (m_loop)
        finish(false);
}

void AskPasswordFrame::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A focused button takes Return; elsewhere OK, the default button, does.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : m_okButton)->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AskPasswordFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // Built at the first paint and kept for all frames, as a QPixmap needs the running GUI
    // application.
    static const QPixmap lock(kLockImage);
    painter.drawPixmap(5, 5, lock);
    painter.drawText(QRect(40, 5, w - 45, h - 5), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     tr("The document is locked. Please enter username and password to unlock."));
    // The labels are painted at the heights of the edits, so they follow whatever placeWidgets
    // worked out.
    const int userY = m_userEdit->y();
    painter.drawText(QRect(40, userY, w - 40, m_userEdit->height()), Qt::AlignLeft | Qt::AlignVCenter, tr("Username"));
    painter.drawText(QRect(40, m_passwordEdit->y(), w - 40, m_passwordEdit->height()), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("Password"));

    // An etched frame around the message box, as a group box looks.
    const QPalette& colours = palette();
    // Two light rectangles one pixel apart, then a dark one over them, give the etched look; the
    // dark one must come last. With the name field at y 115 in a 315 x 215 window, the outer light
    // one spans x 40 to 305 and y 50 to 110, the dark one stops a pixel short of both ends.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(colours.color(QPalette::Light));
    painter.drawRect(40, 50, w - 50, h - (userY + 40));
    painter.drawRect(41, 51, w - 51, h - (userY + 41));
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawRect(40, 50, w - 51, h - (userY + 41));

    const QString title = tr("Server message");
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(colours.color(QPalette::Window));
    painter.setBrush(colours.color(QPalette::Window));
    // Blanks the frame's top lines behind the title, two pixels wider on each side: a title 100
    // wide at x 47 gets a gap from 45 to 149. It has to follow the frame and precede the text.
    painter.drawRect(45, 50, metrics.horizontalAdvance(title) + 4, 2);
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawText(QRect(47, 50 - metrics.height() / 2, w - 47, 20), Qt::AlignLeft | Qt::AlignTop, title);
}
