// ui/dialogs/prompts/ScriptErrorDialog.h
// The report of a failed page script: its message and source, and the choice to stop the page's scripts.
#pragma once

#include "ui/dialogs/DialogBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class ScriptErrorDialog : public DialogBase {
    Q_OBJECT
public:
    ScriptErrorDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~ScriptErrorDialog() override;

    // Outside text, shown as plain text.
    void setMessage(const QByteArray& message);
    void setSource(const QByteArray& source);
    void setMessage(const QString& message);
    void setSource(const QString& source);
    // True when "Stop executing scripts on this page" is checked.
    bool stopScripts() const;

    // Shows the report modally and answers whether the page's scripts are to stop.
    static bool Run(QWidget* parent, const QString& message, const QString& source);

private:
    QLabel* m_textLabel = nullptr;
    QLineEdit* m_messageEdit = nullptr;
    QPlainTextEdit* m_sourceEdit = nullptr;
    QCheckBox* m_stopBox = nullptr;
    QGroupBox* m_groupBox = nullptr;
};
