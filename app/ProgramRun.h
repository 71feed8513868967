// app/ProgramRun.h
// The program's start (everything before the event loop) and its end (saving and ending in order), shared by main and the tools.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ConfigFolder;
class HotListViewMaker;
class QApplication;
class ImageFormats;
class WidgetAuthenticationPrompt;

// What a run reads besides the user's configuration folder: the global and fixed preference
// files, and changes applied in memory after the preferences are read ("Section|Key=Value").
struct ProgramSetup {
    std::string globalFile = "/etc/tirelrc";
    std::string fixedFile = "/etc/tirelrc.fixed";
    std::vector<std::string> changes;
};

// main() makes the application, then calls Start, runs the loop and calls Finish with its
// status. tirel-ui does the same with its own steps in place of the loop.
class ProgramRun {
public:
    ProgramRun();
    ~ProgramRun();

    // Builds the globals and the main window, opens the start page and shows the window;
    // false with the reason when a change of the setup is malformed.
    bool Start(QApplication& application, int argc, char** argv, const ProgramSetup& setup, std::string* error);
    // Saves the state and ends every global in order; the exit status.
    int Finish(int status);

private:
    std::unique_ptr<ConfigFolder> m_folder;
    std::unique_ptr<HotListViewMaker> m_hotListViews;
    std::unique_ptr<WidgetAuthenticationPrompt> m_passwordPrompt;
    std::unique_ptr<ImageFormats> m_imageFormats;
    bool m_started = false;
};
