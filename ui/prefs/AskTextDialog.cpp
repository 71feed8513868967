// ui/prefs/AskTextDialog.cpp
// A one-line prompt: the security password (hidden, bounded) and short texts.
#include "ui/prefs/AskTextDialog.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace {

// Overwrites the characters of a text in place before it is let go.
void Overwrite(QString& text)
{
    text.fill(QLatin1Char('\0'));
    text.clear();
}

}  // namespace

AskTextDialog::AskTextDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, QString(), Help | Ok | Cancel, Ok, false)
{
    QWidget* body = makeMainWidget();
    auto* box = new QVBoxLayout(body);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacingHint());
    m_label = new QLabel(body);
    box->addWidget(m_label);
    m_edit = new QLineEdit(body);
    m_edit->setObjectName(QStringLiteral("text"));
    m_edit->setMinimumWidth(m_edit->fontMetrics().averageCharWidth() * 25);
    // The stretch gives this cell the spare height, while the alignment keeps the field directly
    // under its label.
    box->addWidget(m_edit, 10, Qt::AlignTop);
    m_label->setBuddy(m_edit);
    m_edit->setFocus();
}

AskTextDialog::~AskTextDialog()
{
    // The field still exists here: child widgets are deleted by the base class destructors, which
    // run after this body.
    wipe();
}

void AskTextDialog::wipe()
{
    QString held = m_edit->text();
    Overwrite(held);
    m_edit->setText(QString(m_edit->text().size(), QLatin1Char(' ')));
    m_edit->clear();
}

void AskTextDialog::slotHelp()
{
}

bool AskSecurityPassword(QWidget* parent, QString& text, int maxLength)
{
    AskTextDialog dialog(parent, "password", true);
    dialog.setWindowTitle(QObject::tr("Password"));
    dialog.label()->setText(QObject::tr("Please enter security password"));
    dialog.lineEdit()->setEchoMode(QLineEdit::Password);
    dialog.lineEdit()->setText(text);
    // Must follow setText; with the old text selected, the first key typed replaces it.
    dialog.lineEdit()->selectAll();
    bool accepted = false;
    if (dialog.exec() == QDialog::Accepted) {
        QString entered = dialog.lineEdit()->text();
        // The limit is exclusive: with maxLength 9, eight characters pass and nine are refused. An
        // empty entry passes whenever maxLength is above 0.
        if (entered.size() < maxLength) {
            Overwrite(text);
            text = entered;
            accepted = true;
        }
        // After the assignment text and entered share one buffer. Filling entered detaches it
        // first, so the caller's text keeps the new password.
        Overwrite(entered);
    }
    // Runs for OK, a refused entry and Cancel alike.
    dialog.wipe();
    return accepted;
}

bool AskText(QWidget* parent, const QString& caption, const QString& label, QString& text)
{
    AskTextDialog dialog(parent, "gettext", true);
    dialog.setWindowTitle(caption);
    dialog.label()->setText(label);
    dialog.lineEdit()->setText(text);
    dialog.lineEdit()->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Copied out before the dialog goes out of scope, since its destructor empties the field. No
    // length limit applies here.
    text = dialog.lineEdit()->text();
    return true;
}

void AskTextDialog::showEvent(QShowEvent* event)
{
    DialogBase::showEvent(event);
    m_edit->setFocus();
}
