// tools/tirel-fetch/ToolDialogs.h
// The dialogs of tirel-fetch: every question is answered as the command line says, and the answer printed.
#pragma once

#include "core/dialogs/DialogDisplay.h"

#include <string>

// Prints "box ID ANSWER" for every box and presses the button of the answer (yes, no or
// cancel) when the box has it; a box without that button is closed unanswered.
class ToolDialogs : public DialogDisplay {
public:
    explicit ToolDialogs(std::string answer) : m_answer(std::move(answer)) {}
    int ShowMessageBox(const MessageBox& box) override;
    QString AskSaveFileName(QWidget*, const QString&) override { return QString(); }

private:
    std::string m_answer;
};
