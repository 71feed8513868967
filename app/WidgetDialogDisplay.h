// app/WidgetDialogDisplay.h
// The message boxes and the save-file dialog that core asks for, shown with Qt widgets.
#pragma once

#include "core/dialogs/DialogDisplay.h"

#include <functional>

class QDialog;

class WidgetDialogDisplay : public DialogDisplay {
public:
    int ShowMessageBox(const MessageBox& box) override;
    QString AskSaveFileName(QWidget* parent, const QString& startName) override;

    // For tests: called with each dialog fully set up, instead of running it modally; the
    // hook answers it (accept, reject, a button's click) before it returns.
    using AnswerHook = std::function<void(QDialog& dialog)>;
    void SetAnswerHook(AnswerHook hook) { m_answerHook = std::move(hook); }

private:
    AnswerHook m_answerHook;
};
