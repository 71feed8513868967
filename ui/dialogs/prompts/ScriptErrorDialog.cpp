// ui/dialogs/prompts/ScriptErrorDialog.cpp
// The report of a failed page script: its message and source, and the choice to stop the page's scripts.
#include "ui/dialogs/prompts/ScriptErrorDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

// Shows a script failure in two read-only fields and reports whether one check box was ticked. Run
// is the whole path: it builds the dialog, fills in message and source, blocks until the dialog
// closes and then reads the box. The byte-array setters convert their text and pass it to the
// QString setters, so text enters the fields in one place each.
ScriptErrorDialog::ScriptErrorDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, tr("Script execution error"), Ok | Cancel, Ok)
{
    QWidget* body = makeVBoxMainWidget();
    m_groupBox = new QGroupBox(tr("Scripting Error"), body);
    m_groupBox->setObjectName(QStringLiteral("group"));
    body->layout()->addWidget(m_groupBox);
    auto* inner = new QVBoxLayout(m_groupBox);
    inner->setContentsMargins(spacingHint(), spacingHint(), spacingHint(), spacingHint());
    inner->addSpacing(QFontMetrics(font()).lineSpacing());
    m_textLabel = new QLabel(tr("A script on this page failed to execute. This may keep the page from displaying or "
                                "functioning properly."),
                             m_groupBox);
    m_textLabel->setWordWrap(true);
    inner->addWidget(m_textLabel);
    m_messageEdit = new QLineEdit(m_groupBox);
    m_messageEdit->setObjectName(QStringLiteral("message"));
    // Disabled, so the user can neither edit the reported text nor move the focus into it; the
    // source field below is treated the same way.
    m_messageEdit->setEnabled(false);
    inner->addWidget(m_messageEdit);
    m_sourceEdit = new QPlainTextEdit(m_groupBox);
    m_sourceEdit->setObjectName(QStringLiteral("source"));
    m_sourceEdit->setEnabled(false);
    inner->addWidget(m_sourceEdit);
    m_stopBox = new QCheckBox(QStringLiteral("Stop executing scripts on this page"), m_groupBox);
    m_stopBox->setObjectName(QStringLiteral("stop"));
    inner->addWidget(m_stopBox);
}

ScriptErrorDialog::~ScriptErrorDialog() = default;

// Latin-1 turns each byte into one character, so bytes in any encoding give some text: byte 0xE9
// becomes "é", while a UTF-8 pair shows as two characters.
void ScriptErrorDialog::setMessage(const QByteArray& message)
{
    setMessage(QString::fromLatin1(message));
}

void ScriptErrorDialog::setSource(const QByteArray& source)
{
    setSource(QString::fromLatin1(source));
}

void ScriptErrorDialog::setMessage(const QString& message)
{
    if (m_messageEdit)
        m_messageEdit->setText(message);
}

void ScriptErrorDialog::setSource(const QString& source)
{
    // Plain text keeps tags in a page's source visible as typed instead of having them rendered.
    if (m_sourceEdit)
        m_sourceEdit->setPlainText(source);
}

bool ScriptErrorDialog::stopScripts() const
{
    return m_stopBox && m_stopBox->isChecked();
}

bool ScriptErrorDialog::Run(QWidget* parent, const QString& message, const QString& source)
{
    // The dialog lives on the stack and is destroyed on return, so the answer has to be taken from
    // it before that. The texts are set first because exec blocks until the user closes the
    // dialog.
    ScriptErrorDialog dialog(parent, "scripterror", true);
    dialog.setMessage(message);
    dialog.setSource(source);
    dialog.exec();
    // Whether OK or Cancel closed it does not matter: only the check box does.
    return dialog.stopScripts();
}
