// app/main.cpp
// Starts Tirel: the application, then the program's start (ProgramRun); runs the event loop; then saves and ends everything in order.
#include "app/ProgramRun.h"
#include "app/ProgramSignals.h"
#include "app/SeamReport.h"
#include "app/Trace.h"
#include "app/Globals.h"
#include "core/messages/DelayedMessageHandler.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    Trace::OpenFromEnvironment();
    // Before anything else, so that a termination signal during start-up is not lost.
    const bool signalsHandled = ProgramSignals::InstallTermination();

    // 2. The application, then its style (set once the application owns its styles: a style
    // set before would leak when a "-style" argument replaced it).
    Globals& g = TheGlobals();
    auto application = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tirel"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    g.application = application.get();
    Trace::Create("QApplication");

    ProgramRun run;
    std::string error;
    if (!run.Start(*application, argc, argv, ProgramSetup(), &error)) {
        std::fprintf(stderr, "tirel: %s\n", error.c_str());
        return 1;
    }

    // SIGTERM, SIGINT and SIGHUP end the loop as quitting does: the state is saved below.
    if (signalsHandled)
        // exit, not quit: quit would close the windows first, and the main window would ask.
        ProgramSignals::WatchTermination(application.get(), [] { QCoreApplication::exit(0); });

    // 21. The event loop, once every seam is installed.
    TraceSeams();
    Trace::Line("running");
    int status = application->exec();

    status = run.Finish(status);
    g.application = nullptr;
    application.reset();
    Trace::Destroy("QApplication");
    Trace::Line("exit " + std::to_string(status));
    Trace::Close();
    return status;
}
