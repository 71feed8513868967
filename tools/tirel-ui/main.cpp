// tools/tirel-ui/main.cpp
// tirel-ui: builds a dialog of the program, dumps it, runs --do steps on it and prints their effects.
#include "BarSteps.h"
#include "DndSteps.h"
#include "HotListSteps.h"
#include "ImageCommands.h"
#include "MainSteps.h"
#include "PrefsCommands.h"
#include "SignalRecorder.h"
#include "StepRunner.h"
#include "TransferSteps.h"
#include "WidgetDump.h"
#include "WorkspaceSteps.h"

#include "app/Globals.h"
#include "app/ProgramRun.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "tools/ToolPreferences.h"
#include "ui/document/DocumentWindow.h"
#include "ui/find/FindDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/workspace/MDIManager.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/JanusWidget.h"
#include "ui/dialogs/prompts/AskPasswordFrame.h"
#include "ui/dialogs/prompts/ExitDialog.h"
#include "ui/dialogs/prompts/ExitWidget.h"
#include "ui/dialogs/prompts/ScriptErrorDialog.h"
#include "ui/dialogs/prompts/SelectUnknownDocDialog.h"
#include "ui/dialogs/prompts/WidgetAuthenticationPrompt.h"
#include "url/auth/AuthEntry.h"
#include "url/registry/ServerEntry.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QLabel>
#include <QTimer>
#include <QEventLoop>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Exit status for a command line that cannot be used. A run whose steps worked ends with 0 and one
// with a failed step with 1, so 2 stays apart from both. DndSteps::RunDragObject hands back the
// same value to ask main() for the usage text.
constexpr int kUsage = 2;

// Does not return, which lets callers use it in the middle of parsing with no return value or
// clean-up of their own. It leaves through std::exit, so destructors of the callers' local objects
// do not run.
[[noreturn]] void Usage(const std::string& why)
{
    std::fprintf(stderr, "tirel-ui: %s\n", why.c_str());
    std::fprintf(
        stderr,
        "usage: tirel-ui [--home DIR] [--global FILE] [--fixed FILE] [--set 'Section|Key=Value']... "
        "[--screen] [--size WxH] [--png FILE] [--do 'STEP']... COMMAND [ARG...]\n"
        "commands: main [URL] | menus [URL] | find URL | findbar URL\n"
        "          dialog base MASK DEFAULT [--style N] [--vertical] [--separator] [--ync ESCAPE] "
        "[--user1|--user2|--user3 TEXT] [--make plain|vbox|hbox|grid]...\n"
        "          dialog paged FACE [--page ITEM[|HEADER]]... [--titles] [--make KIND]\n"
        "          dialog unknown MIMETYPE | dialog script-error MESSAGE SOURCE | dialog exit | dialog find\n"
        "          dialog auth URL [--realm TEXT] [--proxy] [--user NAME] [--proxy-user NAME]\n"
        "          hotlist (the main window's hot list, loaded from --home; steps on tree|list [ID|none])\n"
        "          dialog HomePageDialog|UrlDialog|ButtonStatusBarDialog\n"
        "          dialog DocumentAppearanceDialog|AddLanguageDialog\n"
        "          dialog AskTextDialog gettext|password\n"
        "          dialog ServerFilterDialog|AssociateDialog|SecuritySettingsDialog|AdvancedPreferencesDialog\n"
        "          dialog NameCompletionDialog|HotListDialog|LanguagePreferencesDialog|LinkPresentationDialog\n"
        "          dialog CacheDialog|MultimediaDialog|ProxyServerConfigurationDialog|PersonalInformationDialog\n"
        "          dialog CertificatesDialog MODE | dialog SSLConfigurationDialog v2|v3\n"
        "          prefs PAGE (an id or a page name)\n"
        "          workspace [--area WxH] [--main] [--no-menubar] [--window 'TITLE|WxH|FLAGS']... [N]\n"
        "          linkbar [--width PX] (the bookmark bar of that hot list; steps on link ID|bar)\n"
        "          icon KIND INDEX | gray FILE [X,Y]...\n"
        "          buttonbar [--width PX] [--vertical] [URL] | windowbar [--width PX] [--vertical] [TITLE...]\n"
        "          dragobject KIND [ADDRESS]... [--path TEXT] [--hotlist TEXT] [--ask TYPE]...\n"
        "          transfer URL FILE (a download into FILE; the transfer window at each refresh)\n");
    std::exit(kUsage);
}

// The options every command takes; what is left are the command's words and options.
struct Options {
    std::string home;
    std::string globalFile = "/etc/tirelrc";
    std::string fixedFile = "/etc/tirelrc.fixed";
    // Kept in command-line order, one 'Section|Key=Value' text for each --set. They are passed on
    // unparsed, to ToolPreferences::Read and, for the main window commands, to ProgramSetup.
    std::vector<std::string> changes;
    bool screen = false;
    // A default QSize counts as empty, so isEmpty() is the test for "no --size given".
    // ParseOptions refuses zero and negative sides, so a given size cannot be mistaken for a
    // missing one.
    QSize size;
    QString png;
    QStringList steps;
    std::vector<std::string> words;
};

// Takes the general options out wherever they stand, before or after the command, and leaves the
// rest in order. `dialog base 3 1 --do STEP --vertical` gives one step and the words dialog, base,
// 3, 1, --vertical. An unknown option is no error here: it lands in the words, and the command
// that reads them has to refuse it.
Options ParseOptions(int argc, char** argv)
{
    Options options;
    // Takes the index by reference and moves it on, so the loop does not see the value as a word
    // of its own. The next word is taken as it is, even when it begins with dashes.
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc)
            Usage(std::string(argv[i]) + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--home")
            options.home = value(i);
        else if (word == "--global")
            options.globalFile = value(i);
        else if (word == "--fixed")
            options.fixedFile = value(i);
        else if (word == "--set")
            options.changes.push_back(value(i));
        else if (word == "--screen")
            options.screen = true;
        else if (word == "--png")
            options.png = QString::fromLocal8Bit(value(i).c_str());
        else if (word == "--do")
            options.steps.append(QString::fromLocal8Bit(value(i).c_str()));
        else if (word == "--size") {
            const std::string text = value(i);
            int w = 0;
            int h = 0;
            // sscanf returns the number of fields it filled, so "640x480" gives 2 while "640"
            // gives 1 and is refused. Zero and negative sides are refused as well, which keeps an
            // empty size free to mean "not given".
            if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
                Usage("bad size " + text);
            options.size = QSize(w, h);
        } else {
            options.words.push_back(word);
        }
    }
    return options;
}

// The command's words: positional arguments and its own options, in order.
class Words {
public:
    explicit Words(std::vector<std::string> words) : m_words(std::move(words)) {}

    // The cursor only moves forward, so a command is done with its line once this is true.
    // Commands with a fixed number of arguments test it after their last one to refuse extra
    // words.
    bool empty() const { return m_next >= m_words.size(); }
    // Ends the program when no word is left, with `what` naming the missing one in the message.
    // For an optional word, ask empty() first.
    std::string Next(const char* what)
    {
        if (empty())
            Usage(std::string("missing ") + what);
        return m_words[m_next++];
    }
    // The whole word must be a decimal number: strtol leaves `end` at the first character it did
    // not use, so "12x" stops at 'x' and is refused. An empty word needs its own test, because
    // there `end` already points at the closing zero. Negative numbers pass, and callers that
    // cannot use them check for themselves.
    int NextNumber(const char* what)
    {
        const std::string text = Next(what);
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end)
            Usage(std::string("bad ") + what + " " + text);
        return static_cast<int>(number);
    }

private:
    std::vector<std::string> m_words;
    size_t m_next = 0;
};

// Command-line words arrive in the encoding of the locale, hence fromLocal8Bit for whatever is
// shown in a window.
QString Text(const std::string& text)
{
    return QString::fromLocal8Bit(text.c_str());
}

// Runs once for each --make, in the order given, on a dialog that is already built. An unknown
// kind is found only here, after the other options have been read, and ends the program.
void MakeBody(DialogBase& dialog, const std::string& kind)
{
    if (kind == "plain")
        dialog.makeMainWidget();
    else if (kind == "vbox")
        dialog.makeVBoxMainWidget();
    else if (kind == "hbox")
        dialog.makeHBoxMainWidget();
    else if (kind == "grid")
        dialog.makeGridMainWidget(2, Qt::Horizontal);
    else
        Usage("bad body kind " + kind);
}

// Reads every option before it builds anything, because --ync decides which of the two DialogBase
// constructors is used. The box orientation, button style and bodies are then applied to the
// finished dialog in a fixed order, whatever their order on the command line.
std::unique_ptr<DialogBase> BaseDialog(Words& words)
{
    const int mask = words.NextNumber("MASK");
    const int defaultButton = words.NextNumber("DEFAULT");
    // Optional rather than a plain number, so that a style of 0 can be told from no --style at
    // all. The same holds for the escape button of --ync.
    std::optional<int> style;
    bool vertical = false;
    bool separator = false;
    std::optional<int> yesNoCancel;
    QString users[3];
    std::vector<std::string> bodies;
    while (!words.empty()) {
        const std::string option = words.Next("option");
        if (option == "--style")
            style = words.NextNumber("style");
        else if (option == "--vertical")
            vertical = true;
        else if (option == "--separator")
            separator = true;
        else if (option == "--ync")
            yesNoCancel = words.NextNumber("escape button");
        else if (option == "--user1" || option == "--user2" || option == "--user3")
            users[option[6] - '1'] = Text(words.Next("text"));
        else if (option == "--make")
            bodies.push_back(words.Next("body kind"));
        else
            Usage("unknown option " + option);
    }
    std::unique_ptr<DialogBase> dialog;
    // The two constructors take the texts in different orders. With --ync the text of --user2 goes
    // first, then that of --user1, and --user3 is not used; without it the three go in their own
    // order.
    if (yesNoCancel)
        dialog = std::make_unique<DialogBase>(QString(), mask, defaultButton, *yesNoCancel, nullptr, nullptr, true,
                                              separator, users[1], users[0], QString());
    else
        dialog = std::make_unique<DialogBase>(nullptr, nullptr, true, QString(), mask, defaultButton, separator,
                                              users[0], users[1], users[2]);
    if (vertical)
        dialog->setButtonBoxOrientation(Qt::Vertical);
    if (style)
        dialog->setButtonStyle(*style);
    for (const std::string& kind : bodies)
        MakeBody(*dialog, kind);
    return dialog;
}

std::unique_ptr<DialogBase> PagedDialog(Words& words)
{
    const int face = words.NextNumber("FACE");
    std::vector<std::string> pages;
    bool titles = false;
    std::vector<std::string> bodies;
    while (!words.empty()) {
        const std::string option = words.Next("option");
        if (option == "--page")
            pages.push_back(words.Next("page"));
        else if (option == "--titles")
            titles = true;
        else if (option == "--make")
            bodies.push_back(words.Next("body kind"));
        else
            Usage("unknown option " + option);
    }
    auto dialog = std::make_unique<DialogBase>(face, QString(), DialogBase::Ok | DialogBase::Cancel, DialogBase::Ok);
    if (titles)
        dialog->janusWidget()->setPageTitleVisible(true);
    for (const std::string& page : pages) {
        // Only the first bar splits, so "Fonts|Sizes|More" gives the item "Fonts" and the header
        // "Sizes|More". Without a bar, find gives npos, substr(0, npos) is the whole text, and the
        // header stays a null string.
        const size_t bar = page.find('|');
        const QString item = Text(page.substr(0, bar));
        const QString header = bar == std::string::npos ? QString() : Text(page.substr(bar + 1));
        // The label repeats the item's name inside the page, so the dump shows which page is
        // which. The page becomes the label's parent and deletes it.
        if (QWidget* made = dialog->addVBoxPage(item, header))
            new QLabel(item, made);
    }
    for (const std::string& kind : bodies)
        MakeBody(*dialog, kind);
    return dialog;
}

// Does nothing without a file name or a window, so callers pass options.png and a possibly null
// window without asking first. A picture that cannot be written gives a line on the error stream
// and leaves the exit status alone.
void SavePicture(QWidget* window, const QString& file)
{
    if (file.isEmpty() || !window)
        return;
    if (!window->grab().save(file))
        std::fprintf(stderr, "tirel-ui: cannot write %s\n", file.toLocal8Bit().constData());
}

// Shows the dialog, dumps it, runs the steps; its answers print as they come.
int RunDialog(DialogBase* dialog, const Options& options, Prefs* prefs, std::function<void(int)> finished)
{
    SignalRecorder::WatchSignals(dialog, DialogBase::staticMetaObject, StepRunner::Print);
    // Connected before the dialog opens, so a result that comes during the first spin is printed
    // too. `finished` may be empty, as it is for the dialogs that have nothing more to say about
    // their result.
    QObject::connect(dialog, &QDialog::finished, [finished](int result) {
        StepRunner::Print("result " + std::to_string(result));
        if (finished)
            finished(result);
    });
    if (!options.size.isEmpty())
        dialog->resize(options.size);
    // open() shows the dialog and returns at once, where exec() would stay in a loop of its own
    // until the dialog closed. This function can therefore go on to dump the dialog and drive it.
    // The spin in between gives the event loop time to show and lay it out.
    dialog->open();
    dialog->activateWindow();
    StepRunner::Spin(50);
    std::fputs(DumpWidgetTree(dialog).c_str(), stdout);
    std::fflush(stdout);
    // The picture shows the dialog as the steps left it, or as it opened when they closed it.
    SavePicture(dialog, options.png);
    // A step may close the dialog, but the object stays alive because the caller owns it through a
    // unique_ptr. That is why isVisible() can still be asked after the run.
    StepRunner runner(dialog, prefs);
    const bool ok = runner.Run(options.steps);
    SavePicture(dialog->isVisible() ? static_cast<QWidget*>(dialog) : nullptr, options.png);
    return ok ? 0 : 1;
}

int RunAuth(Words& words, const Options& options, Prefs* prefs)
{
    const std::string address = words.Next("URL");
    std::string realm;
    bool proxy = false;
    std::optional<std::string> user;
    std::optional<std::string> proxyUser;
    while (!words.empty()) {
        const std::string option = words.Next("option");
        if (option == "--realm")
            realm = words.Next("realm");
        else if (option == "--proxy")
            proxy = true;
        else if (option == "--user")
            user = words.Next("name");
        else if (option == "--proxy-user")
            proxyUser = words.Next("name");
        else
            Usage("unknown option " + option);
    }
    QUrl url(Text(address), QUrl::StrictMode);
    // Strict parsing refuses an address with characters that are not allowed instead of repairing
    // it. The host must be there because the ServerEntry below is made for it; a bare word such as
    // "example" parses as a path and has none.
    if (!url.isValid() || url.host().isEmpty())
        Usage("bad address " + address);
    const std::string host = url.host().toStdString();
    // The caption never shows a password.
    if (!url.password().isEmpty())
        url.setPassword(QStringLiteral("*****"));
    ServerEntry server(host.c_str());
    // The names go into the server entry before the block is filled, since the suggested user is
    // read back from that entry further down.
    if (user)
        server.SetUserName(user->c_str());
    if (proxyUser)
        server.SetProxyUserName(proxyUser->c_str());

    AuthPromptBlock block;
    const bool ftp = address.rfind("ftp:", 0) == 0;
    block.kind = (ftp ? AUTH_FTP_LOGIN : AUTH_BASIC) | (proxy ? AUTH_PROXY : 0);
    block.proxy = proxy;
    block.server = &server;
    block.realm = realm;
    block.address = url.toString().toStdString();
    // With --proxy the name comes from the proxy side of the entry, otherwise from the server
    // side. It can be null, and a std::string must not be built from a null pointer, hence the
    // test on the next line.
    const char* last = proxy ? server.GetProxyUserName() : server.GetUserName();
    block.suggestedUser = last ? last : "";

    WidgetAuthenticationPrompt prompt;
    int status = 0;
    bool quiet = false;
    // The prompt hands its frame over here, and the dump and steps are only queued on it. They run
    // from the event loop during ShowAuthenticationPrompt below, while this function waits for the
    // answer. Results come back through `status` and `quiet`, which are captured by reference.
    prompt.setFrameWatcher([&](AskPasswordFrame* frame) {
        // Copied into the queued lambda, because this variable is gone by the time the timer
        // fires. It turns null when the frame is deleted, which can happen during the spin or in
        // any of the steps, so it is tested again after both.
        QPointer<AskPasswordFrame> guarded = frame;
        if (!options.size.isEmpty())
            frame->resize(options.size);
        // The frame is the timer's context object, so Qt drops the call if the frame is deleted
        // before it fires.
        QTimer::singleShot(0, frame, [&, guarded] {
            StepRunner::Spin(50);
            if (!guarded)
                return;
            std::fputs(DumpWidgetTree(guarded).c_str(), stdout);
            std::fflush(stdout);
            SavePicture(guarded, options.png);
            StepRunner runner(guarded, prefs);
            status = runner.Run(options.steps) ? 0 : 1;
            if (guarded && guarded->isVisible()) {
                SavePicture(guarded, options.png);
                // Steps are over: the prompt still open is dropped without a report.
                quiet = true;
                // Set `quiet` first: cancelling ends the prompt, and the code after
                // ShowAuthenticationPrompt then uses the flag to tell this clean-up from a cancel
                // made by a step, which is printed as an answer.
                guarded->cancelClicked();
            }
        });
    });
    std::string userName = block.suggestedUser;
    SecretText password;
    const bool accepted = prompt.ShowAuthenticationPrompt(block, userName, password);
    if (quiet)
        return status;
    // The password is shown by its length alone, so a run's output can be kept and compared
    // without holding it.
    if (accepted)
        StepRunner::Print("answer user=" + DumpQuoted(Text(userName)) + " password=" + std::to_string(password.Size()));
    else
        StepRunner::Print("answer cancel");
    // Done after a cancel as well, with whatever name userName then holds. The name is read back
    // from the server entry rather than printed from the variable, so the line shows what was
    // really kept.
    block.RememberUserName(userName);
    const char* stored = proxy ? server.GetProxyUserName() : server.GetUserName();
    StepRunner::Print(std::string(proxy ? "stored-proxy-user " : "stored-user ") + host + " " +
                      DumpQuoted(Text(stored ? stored : "")));
    return status;
}

// The program's main window with one document window, the address loaded (the home page
// without one); the steps act on it. The run's preference changes are never written back.
// Debug lines of the program are effects; the rest of its messages go to the error stream.
void PrintDebugLines(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg)
        StepRunner::Print("debug " + text.toStdString());
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// What the main window shows once started: itself, its menus too, the find dialog open, or the
// document windows' find toolbars.
enum class MainShows {
    Window,
    Menus,
    FindDialog,
    FindToolBar,
    // Takes a path of its own in RunMain: no dump and no --do steps, as TransferSteps does the
    // printing and ends the loop.
    Transfer,
    ButtonBar,
    WindowBar
};

// The bar commands' own words: the manager's width, the bar at the left, then the address
// (button bar) or the windows' titles (window bar).
struct BarWords {
    // The bar commands accept a width of 0 and refuse only negative ones; `linkbar` has its own
    // check in main() and wants at least 1.
    int width = 800;
    bool vertical = false;
    std::vector<std::string> rest;
};

// Uses up all the words, so nothing is left for RunMain to refuse. A word it does not know, a
// mistyped option included, goes to `rest` and becomes an address or a window title.
BarWords ParseBarWords(Words& words)
{
    BarWords parsed;
    while (!words.empty()) {
        const std::string word = words.Next("argument");
        if (word == "--width") {
            parsed.width = words.NextNumber("width");
            if (parsed.width < 0)
                Usage("bad width");
        } else if (word == "--vertical") {
            parsed.vertical = true;
        } else {
            parsed.rest.push_back(word);
        }
    }
    return parsed;
}

// Starts the program as its own main() does, the address given (none: its home page); its
// main window.
MainWindow* StartProgram(const Options& options, char* program, const std::string& address, ProgramRun& run)
{
    QApplication::setApplicationName(QStringLiteral("Tirel"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The options are turned into the program's own command line, so the start goes through its
    // normal argument handling. A size of 640x480 becomes "-geom=0,0,640,480".
    std::vector<std::string> arguments {program};
    if (!address.empty())
        arguments.push_back("-page=" + address);
    if (!options.size.isEmpty())
        arguments.push_back("-geom=0,0," + std::to_string(options.size.width()) + "," +
                            std::to_string(options.size.height()));
    // Built only once `arguments` is complete: the pointers lead into its strings, and a later
    // push_back could move them. The closing null follows the convention for argv and is not
    // counted in the argument count given to Start.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    Globals& g = TheGlobals();
    g.application = qApp;
    ProgramSetup setup;
    setup.globalFile = options.globalFile;
    setup.fixedFile = options.fixedFile;
    setup.changes = options.changes;
    std::string error;
    if (!run.Start(*qApp, static_cast<int>(arguments.size()), argv.data(), setup, &error))
        Usage(error);
    // The pointer is borrowed, as the globals own the window. Callers must be done with it before
    // FinishProgram ends the run.
    MainWindow* window = g.mainWindow.get();
    window->activateWindow();
    return window;
}

// Ends a run StartProgram began; its preference changes are never written back.
void FinishProgram(ProgramRun& run)
{
    // The order matters: the changes are dropped while the preferences still exist and before
    // Finish ends the run. The application pointer is cleared last, so it still holds during
    // Finish.
    Globals& g = TheGlobals();
    g.prefs->Store().DropChanges();
    run.Finish(0);
    g.application = nullptr;
}

// Starts the program, connects the step handlers, then queues the dump and the steps and waits in
// a local event loop. The loop ends when the steps or the transfer report back, or when the
// program quits by itself. The exit status is 1 only if one of them reported failure.
int RunMain(Words& words, const Options& options, char* program, MainShows shows)
{
    const bool menus = shows == MainShows::Menus;
    const bool bars = shows == MainShows::ButtonBar || shows == MainShows::WindowBar;
    std::string address;
    std::string download;
    std::string downloadFile;
    BarWords barWords;
    if (bars) {
        barWords = ParseBarWords(words);
        // The button bar takes at most one word, its address, while the window bar takes any
        // number of titles.
        if (shows == MainShows::ButtonBar && barWords.rest.size() > 1)
            Usage("too many arguments");
        if (shows == MainShows::ButtonBar && !barWords.rest.empty())
            address = barWords.rest.front();
    }
    if (shows == MainShows::Transfer) {
        download = words.Next("URL");
        downloadFile = words.Next("FILE");
    } else if (!bars && !words.empty()) {
        address = words.Next("URL");
    }
    if (!words.empty())
        Usage("too many arguments");
    Globals& g = TheGlobals();
    ProgramRun run;
    MainWindow* window = StartProgram(options, program, address, run);
    // These helpers hold pointers to the window and to each other: the drag and bar steps both use
    // mainSteps, which is therefore declared before them and destroyed after them.
    StepRunner runner(window, g.prefs.get());
    MainSteps mainSteps(window);
    // The steps of `find` go to the find dialog while it shows.
    if (shows == MainShows::FindDialog)
        runner.SetFrontFinder([window]() -> QWidget* {
            // Looked up at each call, because the dialog may not exist yet when this is set and
            // can be closed and shown again by the steps. While it is missing or hidden, steps go
            // to the main window.
            QDialog* dialog = window->findDialog();
            return dialog && dialog->isVisible() ? static_cast<QWidget*>(dialog) : window;
        });
    DndSteps dndSteps(window, &mainSteps);
    std::unique_ptr<BarSteps> barSteps;
    if (bars)
        barSteps = std::make_unique<BarSteps>(
            window, &mainSteps, shows == MainShows::ButtonBar ? BarSteps::Kind::Buttons : BarSteps::Kind::Windows);
    runner.SetExtraSteps(
        [&](const QString& verb, const QString& argument, bool* good, int* delay) {
            // The first handler that returns true takes the step and the rest are not asked, so
            // the order settles who gets a verb that several know: bar, then drag and drop, then
            // main window. barSteps is null except for the two bar commands.
            return (barSteps && barSteps->Step(verb, argument, good, delay)) ||
                dndSteps.Step(verb, argument, good, delay) || mainSteps.Step(verb, argument, good, delay);
        },
        [&] { mainSteps.Report(); });
    // Set only after the start, so messages from starting up do not appear among the effects. Qt's
    // default handler is put back before the program is finished.
    qInstallMessageHandler(PrintDebugLines);
    bool ok = true;
    bool finished = false;
    QEventLoop loop;
    std::unique_ptr<TransferSteps> transfer;
    // The dump and the steps run from the event loop: a box the start opened (a failed load)
    // runs its own loop, and they run inside it.
    QTimer::singleShot(300, qApp, [&] {
        // The find command as the main window's Find... runs it, or the toolbar as its entry shows it.
        if (shows == MainShows::FindDialog)
            window->find();
        else if (shows == MainShows::FindToolBar && window->activeDocumentWindow())
            window->activeDocumentWindow()->slotShowFindToolBar(true);
        StepRunner::Spin(50);
        if (shows == MainShows::Transfer) {
            // Held outside the lambda, because the transfer goes on after the lambda has returned.
            // The callback stores the outcome and ends the loop.
            transfer = std::make_unique<TransferSteps>(window, Text(download), Text(downloadFile));
            transfer->Start([&](bool good) {
                ok = good;
                finished = true;
                loop.quit();
            });
            return;
        }
        if (shows == MainShows::WindowBar) {
            // One empty window per title in place of the start window, whose page would
            // retitle it whenever it loads.
            const QList<DocumentWindow*> start = window->documentWindows();
            for (const std::string& text : barWords.rest) {
                DocumentWindow* made = window->newDocWindow();
                const QString title = Text(text);
                made->setWindowTitle(title);
                // This two-argument signal belongs to DocumentWindow, not to QWidget, whose own
                // signal carries only the title. It is emitted by hand so that its listeners get
                // the new title together with the window.
                emit made->windowTitleChanged(made, title);
            }
            // Guarded pointers turn null once a window is really deleted, and that is what the
            // loop below waits for. Without titles the list stays empty and the start window is
            // kept; all_of is true for an empty list, so the wait ends after one round.
            QList<QPointer<DocumentWindow>> closing;
            if (!barWords.rest.empty()) {
                for (DocumentWindow* old : start) {
                    closing.append(old);
                    window->mdiManager()->closeWindow(old);
                }
            }
            // The start window is gone before the dump, so no step reports its closing.
            for (int round = 0; round < 100; ++round) {
                StepRunner::Spin(20);
                // Objects given to deleteLater() normally wait until control is back in the loop
                // that was running when they were marked. Asking for this event type delivers
                // those deletions now, inside the running lambda. The wait is bounded at 100
                // rounds of 20 ms, about two seconds, and then the run goes on regardless.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (std::all_of(closing.begin(), closing.end(), [](const auto& old) { return old.isNull(); }))
                    break;
            }
        }
        if (barSteps) {
            // The bar gets its width and side before the dump, so the dump shows the layout the
            // steps start from.
            barSteps->Place(barWords.width, barWords.vertical);
            std::fputs(barSteps->Dump().c_str(), stdout);
        } else {
            std::fputs(DumpWidgetTree(window, true).c_str(), stdout);
        }
        if (shows == MainShows::FindDialog && window->findDialog())
            std::fputs(DumpWidgetTree(window->findDialog()).c_str(), stdout);
        std::fflush(stdout);
        if (menus)
            mainSteps.PrintAllMenus();
        mainSteps.Remember();
        runner.RunQueued(options.steps, [&](bool good) {
            ok = good;
            finished = true;
            // Dialogs still open after the last step are dropped; the loop ends once they have.
            while (QWidget* modal = QApplication::activeModalWidget()) {
                // close() returns false when the dialog refuses, and without the break the same
                // dialog would come up here for ever. Handling events between rounds lets one
                // dialog finish closing before the next is looked up.
                if (!modal->close())
                    break;
                QApplication::processEvents();
            }
            loop.quit();
        });
    });
    // Quitting the program (its window closed) ends this loop too.
    loop.exec();
    // Still false when the program quit before the steps had reported their end. Their last
    // changes have not been printed then, so it is done here; `ok` keeps its starting value and
    // the run counts as good.
    if (!finished)
        runner.ReportChanges();
    SavePicture(window, options.png);
    qInstallMessageHandler(nullptr);
    FinishProgram(run);
    return ok ? 0 : 1;
}

// A top-level with a "&Window" menu around a workspace holding N windows and the --window ones.
int RunWorkspace(Words& words, const Options& options, char* program)
{
    // The default size is for the top-level made here. Under --main the workspace keeps the size
    // the main window gave it unless --area was given, which is why areaGiven is tracked
    // separately.
    QSize area(800, 600);
    bool areaGiven = false;
    bool main = false;
    bool menuBar = true;
    int count = 0;
    std::vector<WorkspaceSteps::Spec> specs;
    while (!words.empty()) {
        const std::string option = words.Next("option");
        if (option == "--area") {
            const std::string text = words.Next("area");
            int w = 0;
            int h = 0;
            if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
                Usage("bad area " + text);
            area = QSize(w, h);
            areaGiven = true;
        } else if (option == "--main") {
            main = true;
        } else if (option == "--no-menubar") {
            menuBar = false;
        } else if (option == "--window") {
            WorkspaceSteps::Spec spec;
            if (!WorkspaceSteps::ParseSpec(Text(words.Next("window")), spec))
                Usage("bad window " + option);
            specs.push_back(spec);
        } else {
            char* end = nullptr;
            // Any word that is not a known option is read as the count, so a mistyped "--windw"
            // ends as a bad count. If several counts are given, the last one holds.
            count = static_cast<int>(std::strtol(option.c_str(), &end, 10));
            if (option.empty() || *end || count < 0)
                Usage("bad count " + option);
        }
    }
    if (main) {
        // The program's main window as `main` makes it; its document windows come first.
        if (!menuBar)
            Usage("--main keeps the menu bar");
        ProgramRun run;
        MainWindow* window = StartProgram(options, program, std::string(), run);
        // Boxes are printed and answered, outside programs printed, as under `main`.
        MainSteps mainSteps(window);
        StepRunner::Spin(300);
        QMenu* windowMenu = nullptr;
        // Menu titles keep the ampersand that marks the shortcut letter, so it is part of the text
        // compared. The pointer stays null when no menu has that title.
        for (QMenu* menu : window->menus()) {
            if (menu->title() == QLatin1String("&Window"))
                windowMenu = menu;
        }
        int status = 0;
        {
            // The inner block destroys this object before FinishProgram runs, because it works on
            // a window, a workspace and a menu that belong to the program.
            WorkspaceSteps workspace(window, window->mdiManager(), windowMenu);
            if (areaGiven)
                workspace.SetArea(area);
            // The numbered windows come after those the program already has, and the --window ones
            // after them. With one start window and a count of 2, "Window 1" is w2, "Window 2" is
            // w3 and the first --window is w4.
            for (int i = 1; i <= count; ++i) {
                WorkspaceSteps::Spec spec;
                spec.title = QStringLiteral("Window %1").arg(i);
                spec.size = QSize(300, 200);
                workspace.Add(spec);
            }
            for (const WorkspaceSteps::Spec& spec : specs)
                workspace.Add(spec);
            status = workspace.Run(options.steps, options.png);
        }
        FinishProgram(run);
        return status;
    }
    // Without --main nothing of the program is started: the object makes and owns its top-level,
    // so there is no run to finish afterwards.
    WorkspaceSteps workspace(area, menuBar);
    for (int i = 1; i <= count; ++i) {
        WorkspaceSteps::Spec spec;
        spec.title = QStringLiteral("Window %1").arg(i);
        spec.size = QSize(300, 200);
        workspace.Add(spec);
    }
    for (const WorkspaceSteps::Spec& spec : specs)
        workspace.Add(spec);
    return workspace.Run(options.steps, options.png);
}

}  // namespace

int main(int argc, char** argv)
{
    Options options = ParseOptions(argc, argv);
    // Must be set before the QApplication is made, since Qt chooses its platform plugin there. The
    // last argument makes it replace a value already in the environment, so only --screen gives
    // real windows.
    if (!options.screen)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt sees none of the words: its own options (-style, -platform) are not ours.
    int qtArgc = 1;
    // QApplication keeps references to the argument count and list, so both must live as long as
    // it does; here they are locals and parameters of main(). A count of 1 leaves it just the
    // program's name.
    QApplication application(qtArgc, argv);
    std::string error;
    ToolPreferences::Pointer prefs =
        ToolPreferences::Read(options.home, options.globalFile, options.fixedFile, options.changes, &error);
    // A null result means the preferences could not be read, and `error` then holds the reason. It
    // is treated like a bad command line and ends with the usage text.
    if (!prefs)
        Usage(error);

    Words words(options.words);
    const std::string command = words.Next("COMMAND");
    if (command == "hotlist") {
        if (!words.empty())
            Usage("too many arguments");
        HotListSteps hotList(prefs.get(), QDir::homePath());
        return hotList.Run(options.steps, options.png);
    }
    if (command == "linkbar") {
        int width = 800;
        while (!words.empty()) {
            if (words.Next("option") != "--width")
                Usage("linkbar takes only --width PX");
            width = words.NextNumber("width");
            if (width <= 0)
                Usage("bad width");
        }
        HotListSteps hotList(prefs.get(), QDir::homePath());
        return hotList.RunLinkBar(options.steps, options.png, width);
    }
    if (command == "main" || command == "menus" || command == "find" || command == "findbar" || command == "transfer" ||
        command == "buttonbar" || command == "windowbar") {
        // The program reads its own preferences from the same home.
        prefs.reset();
        // `main` has no entry of its own and falls through to the last value. The condition above
        // has already limited the command to these seven names.
        const MainShows shows = command == "menus" ? MainShows::Menus
            : command == "find"                    ? MainShows::FindDialog
            : command == "findbar"                 ? MainShows::FindToolBar
            : command == "transfer"                ? MainShows::Transfer
            : command == "buttonbar"               ? MainShows::ButtonBar
            : command == "windowbar"               ? MainShows::WindowBar
                                                   : MainShows::Window;
        return RunMain(words, options, argv[0], shows);
    }
    // Holds a plain pointer to the preferences, not a share in them. It must not be used once
    // `prefs` is reset, as `workspace --main` does below; that branch returns without touching it.
    const CommandContext context {options.steps, options.png, options.size, prefs.get()};
    if (command == "prefs") {
        const std::string page = words.Next("PAGE");
        if (!words.empty())
            Usage("too many arguments");
        return PrefsCommands::RunPrefs(page, context);
    }
    if (command == "workspace") {
        // Looks ahead in the full list, because `words` can only give out a word by using it up
        // and RunWorkspace still needs them all. With --main the program reads preferences of its
        // own, so this copy is let go first.
        if (std::find(options.words.begin(), options.words.end(), "--main") != options.words.end())
            prefs.reset();
        return RunWorkspace(words, options, argv[0]);
    }
    if (command == "dragobject") {
        std::vector<std::string> rest;
        while (!words.empty())
            rest.push_back(words.Next("argument"));
        // A status of kUsage comes with its reason in `error` and leads to the usage text; other
        // values become the exit status as they are.
        const int status = DndSteps::RunDragObject(rest, &error);
        if (status == kUsage)
            Usage(error);
        return status;
    }
    if (command == "icon") {
        const int kind = words.NextNumber("KIND");
        const int index = words.NextNumber("INDEX");
        if (!words.empty())
            Usage("too many arguments");
        return ImageCommands::RunIcon(kind, index, prefs.get());
    }
    if (command == "gray") {
        const std::string file = words.Next("FILE");
        std::vector<std::string> points;
        while (!words.empty())
            points.push_back(words.Next("point"));
        return ImageCommands::RunGray(file, points);
    }
    if (command != "dialog")
        Usage("unknown command " + command);
    const std::string which = words.Next("dialog kind");
    // Asked before the kinds below, so a name that PrefsCommands knows goes there first. The
    // remaining words are passed on unread, and checking them is left to that command.
    if (PrefsCommands::IsDialog(which)) {
        std::vector<std::string> rest;
        while (!words.empty())
            rest.push_back(words.Next("argument"));
        return PrefsCommands::RunDialog(which, rest, context);
    }
    if (which == "base") {
        // RunDialog only borrows the dialog. Keeping the unique_ptr here holds it through the
        // dump, the steps and the last picture; it has no parent widget that would delete it.
        std::unique_ptr<DialogBase> dialog = BaseDialog(words);
        return RunDialog(dialog.get(), options, prefs.get(), nullptr);
    }
    if (which == "paged") {
        std::unique_ptr<DialogBase> dialog = PagedDialog(words);
        return RunDialog(dialog.get(), options, prefs.get(), nullptr);
    }
    if (which == "unknown") {
        const std::string type = words.Next("MIMETYPE");
        if (!words.empty())
            Usage("too many arguments");
        auto dialog = std::make_unique<SelectUnknownDocDialog>(nullptr);
        dialog->setTypeText(Text(type));
        return RunDialog(dialog.get(), options, prefs.get(), nullptr);
    }
    if (which == "script-error") {
        const std::string message = words.Next("MESSAGE");
        const std::string source = words.Next("SOURCE");
        if (!words.empty())
            Usage("too many arguments");
        auto dialog = std::make_unique<ScriptErrorDialog>(nullptr, "scripterror", true);
        dialog->setMessage(Text(message));
        dialog->setSource(Text(source));
        // The callback is stored in a std::function, which has to be copyable, so it cannot take
        // the unique_ptr itself. The plain pointer holds because the dialog lives until after
        // RunDialog returns.
        ScriptErrorDialog* shown = dialog.get();
        return RunDialog(dialog.get(), options, prefs.get(), [shown](int) {
            StepRunner::Print(std::string("stop ") + (shown->stopScripts() ? "1" : "0"));
        });
    }
    if (which == "exit") {
        if (!words.empty())
            Usage("too many arguments");
        auto dialog = std::make_unique<ExitDialog>(nullptr, "exit", true);
        dialog->exitWidget()->setPrefs(prefs.get());
        return RunDialog(dialog.get(), options, prefs.get(), nullptr);
    }
    if (which == "auth")
        return RunAuth(words, options, prefs.get());
    if (which == "find") {
        if (!words.empty())
            Usage("too many arguments");
        auto dialog = std::make_unique<FindDialog>(nullptr, "find", false);
        // Each search the dialog asks for is printed with its flags as 1 or 0, and nothing is
        // searched, as there is no document here.
        QObject::connect(dialog.get(), &FindDialog::search, [](const SearchParameter& p) {
            StepRunner::Print("search " + DumpQuoted(p.text) + " forward=" + (p.forward ? "1" : "0") +
                              " case=" + (p.matchCase ? "1" : "0") + " words=" + (p.wholeWords ? "1" : "0") +
                              " request=" + (p.userRequest ? "1" : "0"));
        });
        return RunDialog(dialog.get(), options, prefs.get(), nullptr);
    }
    // Usage ends the program, so a kind matched by none of the branches above exits with status 2.
    Usage("unknown dialog " + which);
}
