// tools/tirel-window/FormCommands.h
// tirel-window's form commands: the controls of the shown pages, user actions on their widgets, and each submission.
#pragma once

#include "windows/forms/FormSubmitWatch.h"

#include <functional>
#include <string>

class Window;

// Controls are numbered from 1 in document order, "F.N" in frame F's page. Every line goes
// through the printer with the window it is about.
class FormCommands : public FormSubmitWatch {
public:
    using Printer = std::function<void(const Window*, const std::string&)>;

    explicit FormCommands(Printer printer);
    ~FormCommands() override;

    // Whether the word is one of the form commands.
    static bool IsFormCommand(const std::string& word);
    // How many argument words the command takes at least and at most (press: 1 or 2).
    static void ArgumentCount(const std::string& command, int* least, int* most);
    // Runs the command; false with a message when its arguments are wrong.
    bool Run(Window& window, const std::string& command, const char* first, const char* second, std::string* error);

    void FormSubmitted(FramesDocument* document, const Url& url) override;

private:
    void ListControls(Window& window);

    Printer m_print;
};
