// tools/tirel-ui/PrefsCommands.cpp
// The commands of the preference dialog and its small dialogs: `prefs PAGE` and `dialog CLASS [ARG]`.
#include "PrefsCommands.h"

#include "AnswerQueue.h"
#include "StepRunner.h"
#include "ToolDialogDisplay.h"
#include "ToolCertificateList.h"
#include "ToolPrefsServices.h"
#include "WidgetDump.h"

#include "core/prefs/Prefs.h"
#include "core/dialogs/MessageBoxService.h"
#include "core/prefs/PrefsFile.h"
#include "core/viewers/ViewerList.h"
#include "core/viewers/ViewerListHost.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLGlobals.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/main/MainWindow.h"
#include "ui/prefs/AskTextDialog.h"
#include "ui/prefs/ButtonStatusBarDialog.h"
#include "ui/prefs/HomePageDialog.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/PageWidget.h"
#include "ui/prefs/PreferenceDialog.h"
#include "ui/prefs/PreferenceTrace.h"
#include "ui/prefs/UrlDialog.h"
#include "ui/prefs/document/DocumentAppearanceDialog.h"
#include "ui/prefs/language/AddLanguageDialog.h"
#include "ui/prefs/apps/AssociateDialog.h"
#include "ui/prefs/cache/CacheDialog.h"
#include "ui/prefs/identity/PersonalInformationDialog.h"
#include "ui/prefs/media/MultimediaDialog.h"
#include "ui/prefs/network/AdvancedPreferencesDialog.h"
#include "ui/prefs/network/NameCompletionDialog.h"
#include "ui/prefs/network/ProxyServerConfigurationDialog.h"
#include "ui/prefs/privacy/ServerFilterDialog.h"
#include "ui/prefs/standalone/HotListDialog.h"
#include "ui/prefs/standalone/LanguagePreferencesDialog.h"
#include "ui/prefs/standalone/LinkPresentationDialog.h"
#include "ui/prefs/security/CertificatesDialog.h"
#include "ui/prefs/security/SSLConfigurationDialog.h"
#include "ui/prefs/security/SecuritySettingsDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Runs the preference dialog, or one of its small dialogs, under a list of scripted steps and
// prints what happens. Both commands first put up a PrefsSession, which installs the process-wide
// services the dialogs call, then a bare MainWindow as parent. RunPrefs feeds its steps from an
// event loop of its own, while RunDialog hands an opener to RunModal, which works inside the
// dialog's modal loop. Both end by committing pending preferences while the session is still
// installed. The exit code is 0 when the steps succeeded, 1 when one failed and 2 for bad
// arguments.
constexpr int kUsage = 2;
constexpr int kPasswordLimit = 50;

// The program-wide viewer list of a run: the default viewers, replaced by the file types page.
class ToolViewerList : public ViewerListHost {
public:
    // The list is allocated by the member initializer, so it exists by the time the constructor
    // body calls Init on it.
    ToolViewerList() { m_list->Init(); }
    ViewerList* Current() override { return m_list.get(); }
    // Takes ownership and destroys the former list, so a pointer got from Current() earlier must
    // not be used after a replacement.
    void Replace(std::unique_ptr<ViewerList> list) override { m_list = std::move(list); }

private:
    std::unique_ptr<ViewerList> m_list = std::make_unique<ViewerList>();
};

// Installs the tool's ends of the pages' outward calls for one command, and takes them away.
// The security store is the one of the preferences' user directory, as in the program.
class PrefsSession {
public:
    // What is installed here is reached through static calls and points into this object. The
    // session must therefore outlive the windows and dialogs that use it, and two sessions must
    // not overlap, because the first one destroyed would clear the hooks of the other.
    explicit PrefsSession(Prefs* prefs) : m_prefs(prefs)
    {
        PagePrefs::SetOverride(prefs);
        StandardDialogs::Install(&AnswerQueue::Instance());
        DialogDisplay::Install(&m_display);
        PreferenceTrace::SetListener([](const QString& line) { StepRunner::Print(line.toStdString()); });
        PrefsServices::Install(&m_services);
        ViewerListHost::Install(&m_viewers);
        // The result is kept so that the destructor tears the SSL globals down only if they were
        // set up.
        m_sslReady = InitSSLGlobals();
        SecurityPreferences::Set(prefs);
        if (prefs) {
            // The program's style records, made from the fonts read, so the pages can change them.
            if (!StyleManager::Instance()) {
                // Made only when no style manager exists yet. The session then owns both the
                // manager and the global style and drops them at its end.
                m_styles = std::make_unique<StyleManager>();
                m_globalStyle = CreateStartupStyles(*m_styles, *prefs);
            }
            // Prints a preference write when the store reports it. An accepted one reads "pref
            // SECTION|KEY=VALUE"; a refused one reads "refused SECTION|KEY", without the value.
            // The store belongs to the caller's Prefs and outlives the session, so the destructor
            // has to remove this observer.
            prefs->Store().SetWriteObserver(
                [](const char* section, const char* key, std::string_view value, bool accepted) {
                    std::string line = std::string(accepted ? "pref " : "refused ") + section + "|" + key;
                    if (accepted)
                        line += "=" + std::string(value);
                    StepRunner::Print(line);
                });
        }
    }
    // Undoes the constructor, mostly in reverse. The write observer goes first, so nothing done
    // during the teardown is printed as a preference write. The security manager and the random
    // pool go while the SSL preferences and globals are still set. The global style is released
    // before the manager it was created with.
    ~PrefsSession()
    {
        if (m_prefs)
            m_prefs->Store().SetWriteObserver(nullptr);
        PreferenceTrace::SetListener(nullptr);
        DestroySecurityManager();
        RandomPool::CloseRandomPool();
        SecurityPreferences::Set(nullptr);
        if (m_sslReady)
            DestroySSLGlobals();
        ViewerListHost::Install(nullptr);
        PrefsServices::Install(nullptr);
        DialogDisplay::Install(nullptr);
        StandardDialogs::Install(nullptr);
        PagePrefs::SetOverride(nullptr);
        m_globalStyle.reset();
        m_styles.reset();
    }

    // The program's exit writes what is pending; so does the tool, and nothing else.
    void CommitAtExit()
    {
        // Without preferences or pending changes nothing is printed, so a commit line in the
        // output means that there was something to write.
        if (!m_prefs || !m_prefs->Store().HasChanges())
            return;
        StepRunner::Print(m_prefs->Commit() ? "commit at exit" : "commit failed at exit");
    }

private:
    // Borrowed from the command context, and may be null; the constructor, the destructor and
    // CommitAtExit each test it before they touch the store.
    Prefs* m_prefs;
    ToolDialogDisplay m_display;
    ToolPrefsServices m_services;
    ToolViewerList m_viewers;
    MessageBoxService m_boxes;
    bool m_sslReady = false;
    std::unique_ptr<StyleManager> m_styles;
    std::unique_ptr<Style> m_globalStyle;
};

void SavePicture(QWidget* window, const QString& file)
{
    // An empty file name means that no picture was asked for. A failed save is told on stderr only
    // and leaves the exit code as it is.
    if (file.isEmpty() || !window)
        return;
    if (!window->grab().save(file))
        std::fprintf(stderr, "tirel-ui: cannot write %s\n", file.toLocal8Bit().constData());
}

std::string CreatedPages(const PreferenceDialog* dialog)
{
    std::string ids;
    // Page ids start at 1 and kLastPage is included. An id counts only when the dialog has a page
    // widget for it and that widget holds a page; with pages 1 and 4 made, the line reads "pages
    // created=1,4".
    for (unsigned id = 1; id <= PreferenceDialog::kLastPage; ++id) {
        const PageWidget* stand = dialog->pageWidget(id);
        if (stand && stand->page())
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    return "pages created=" + ids;
}

// Runs the opener, which runs its dialog modally; the dialog is dumped and the steps run in
// it once it is up. One still open after the steps is cancelled.
int RunModal(const CommandContext& context, const std::function<void()>& opener)
{
    int status = 0;
    // Queued before the opener is called, because the opener blocks in the dialog's exec(). The
    // timer then fires inside that modal loop, where the dialog can be dumped and driven, and the
    // status is set before the opener returns.
    QTimer::singleShot(0, [&] {
        // Gives the dialog 50 ms of event handling to be shown and laid out before it is looked up
        // and dumped.
        StepRunner::Spin(50);
        // A guarded pointer, since the steps may close the dialog and get it deleted; it then
        // turns null and the check after the steps skips it.
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (!context.size.isEmpty())
            modal->resize(context.size);
        std::fputs(DumpWidgetTree(modal).c_str(), stdout);
        std::fflush(stdout);
        SavePicture(modal, context.png);
        StepRunner runner(modal, context.prefs);
        // The session's write observer already prints the writes as they happen; without this the
        // runner would compare snapshots and print them a second time.
        runner.SetWritesPrinted(true);
        status = runner.Run(context.steps) ? 0 : 1;
        // Still open after the steps: the picture is saved again under the same name, replacing
        // the first, so the file ends up showing the state the steps left. Then reject() ends
        // exec(), without which the opener would not return.
        if (modal && modal->isVisible()) {
            SavePicture(modal, context.png);
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
        }
    });
    // Blocks until the dialog is closed, by a step or by the reject above.
    opener();
    return status;
}

}  // namespace

int PrefsCommands::RunPrefs(const std::string& page, const CommandContext& context)
{
    const QString text = QString::fromLocal8Bit(page.c_str());
    bool number = false;
    // A number is taken as the page id as it stands, while other text is looked up by name, where
    // 0 means that there is no such page. This is settled before the session is made, so a wrong
    // name installs nothing.
    int id = text.toInt(&number);
    if (!number) {
        id = static_cast<int>(PreferenceDialog::PageIdByName(text));
        if (!id) {
            std::fprintf(stderr, "tirel-ui: no page %s\n", page.c_str());
            return kUsage;
        }
    }
    // Declared before the main window so that it is destroyed after it: the window and its dialogs
    // still find the installed services while they go down.
    PrefsSession session(context.prefs);
    // The main window the simplest way: bare, with no document window and nothing loaded.
    MainWindow main(true);
    main.resize(800, 600);
    main.show();
    main.preferences(id);
    PreferenceDialog* dialog = main.preferenceDialog();
    // Deferred rather than printed at once, because the dialog finishes in the middle of a step.
    // The line comes out with that step's report, after its opened and closed lines.
    QObject::connect(dialog, &QDialog::finished,
                     [](int result) { StepRunner::Defer("result " + std::to_string(result)); });
    if (!context.size.isEmpty())
        dialog->resize(context.size);
    StepRunner::Spin(50);
    std::fputs(DumpWidgetTree(dialog).c_str(), stdout);
    StepRunner::Print(CreatedPages(dialog));
    SavePicture(dialog, context.png);

    StepRunner runner(&main, context.prefs);
    runner.SetWritesPrinted(true);
    // Asks the main window for its dialog each time instead of keeping a pointer. An active modal
    // dialog still comes before it in the runner's choice of front window.
    runner.SetFrontFinder([&main] { return static_cast<QWidget*>(main.preferenceDialog()); });
    // The return value says whether the verb is known here, and ok says whether it worked. "page
    // abc" returns true with ok false, which stops the run; an unknown verb returns false and the
    // runner reports it as no step.
    runner.SetExtraSteps([&main](const QString& verb, const QString& argument, bool& ok) {
        if (verb == QLatin1String("page")) {
            bool isNumber = false;
            const int wanted = argument.toInt(&isNumber);
            if (!isNumber) {
                StepRunner::Print("no page " + argument.toStdString());
                ok = false;
                return true;
            }
            main.preferences(wanted);
            return true;
        }
        if (verb == QLatin1String("reopen")) {
            // Hidden and asked for again; without an id the dialog keeps its folder and tab.
            main.preferenceDialog()->hide();
            // The argument is optional: "reopen 3" asks for page 3, a bare "reopen" passes 0.
            main.preferences(argument.isEmpty() ? 0 : argument.toInt());
            return true;
        }
        if (verb == QLatin1String("pages")) {
            StepRunner::Print(CreatedPages(main.preferenceDialog()));
            return true;
        }
        return false;
    });
    // The steps run from the event loop, so those after a click that opens a modal dialog (the
    // filters, the cipher lists) act in that dialog; one the steps leave open is cancelled.
    bool ok = true;
    bool finished = false;
    QEventLoop loop;
    // Returns at once; the steps run from timers once the loop below is entered. The runner, the
    // loop and the flags are locals captured by reference, so this function has to stay until the
    // callback has come.
    runner.RunQueued(context.steps, [&](bool good) {
        ok = good;
        finished = true;
        // A modal dialog left open runs a loop nested in the one below. It must be rejected so
        // that its exec() returns, otherwise the outer loop could not end even after quit().
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
        loop.quit();
    });
    // A quit() made before exec() would be lost and the loop would wait without end, so the loop
    // is entered only while the callback is still due.
    if (!finished)
        loop.exec();
    // Replaces the first picture with the state after the steps, but only while the dialog is
    // still open.
    if (dialog->isVisible())
        SavePicture(dialog, context.png);
    // Done before the session ends, so a write the store reports during the commit is still
    // printed by the observer.
    session.CommitAtExit();
    return ok ? 0 : 1;
}

bool PrefsCommands::IsDialog(const std::string& name)
{
    // Keep this list in step with the branches of RunDialog. A name accepted here without a branch
    // there would fall through to the last one and open the plain text question.
    return name == "HomePageDialog" || name == "UrlDialog" || name == "ButtonStatusBarDialog" ||
        name == "AskTextDialog" || name == "DocumentAppearanceDialog" || name == "AddLanguageDialog" ||
        name == "ServerFilterDialog" || name == "AssociateDialog" || name == "SecuritySettingsDialog" ||
        name == "CertificatesDialog" || name == "SSLConfigurationDialog" || name == "AdvancedPreferencesDialog" ||
        name == "NameCompletionDialog" || name == "HotListDialog" || name == "LanguagePreferencesDialog" ||
        name == "LinkPresentationDialog" || name == "CacheDialog" || name == "MultimediaDialog" ||
        name == "ProxyServerConfigurationDialog" || name == "PersonalInformationDialog";
}

int PrefsCommands::RunDialog(const std::string& name, const std::vector<std::string>& args,
                             const CommandContext& context)
{
    const std::string kind = args.empty() ? std::string() : args.front();
    const bool takesArgument =
        name == "AskTextDialog" || name == "CertificatesDialog" || name == "SSLConfigurationDialog";
    // The certificates dialog takes its mode as a number. atoi gives 0 for text that is no number,
    // and the check below refuses 0 and less.
    const int mode = name == "CertificatesDialog" ? std::atoi(kind.c_str()) : 0;
    // The first test refuses both a missing and a surplus argument: "UrlDialog x" compares false
    // with true, a bare "AskTextDialog" true with false. The others limit the count to one and
    // check the value for the three classes that take one. All this comes before the session, so a
    // refused call changes nothing.
    if (takesArgument != !kind.empty() || args.size() > 1 ||
        (name == "AskTextDialog" && kind != "gettext" && kind != "password") ||
        (name == "SSLConfigurationDialog" && kind != "v2" && kind != "v3") ||
        (name == "CertificatesDialog" && mode <= 0)) {
        std::fprintf(stderr, "tirel-ui: dialog %s %s: bad arguments\n", name.c_str(), kind.c_str());
        return kUsage;
    }
    PrefsSession session(context.prefs);
    // The dialogs' opener: a bare main window, not shown, with no document window.
    MainWindow main(true);
    int status = 0;
    if (name == "UrlDialog") {
        // The pattern of the branches below: the opener builds the dialog on its own stack with
        // the bare window as parent, exec() blocks while RunModal drives it, and the result is
        // printed after the dialog has closed.
        status = RunModal(context, [&main] {
            UrlDialog dialog(&main, "url", true);
            const int result = dialog.exec();
            StepRunner::Print("result " + std::to_string(result));
            // Spaces around the address are dropped. An accepted dialog with a blank address
            // prints its result but no openUrl line.
            const QString address = dialog.text().trimmed();
            if (result == QDialog::Accepted && !address.isEmpty())
                StepRunner::Print("call openUrl " + address.toStdString());
        });
    } else if (name == "HomePageDialog") {
        status = RunModal(context, [&main] {
            HomePageDialog dialog(&main, "homepage", true);
            StepRunner::Print("result " + std::to_string(dialog.exec()));
        });
    } else if (name == "DocumentAppearanceDialog") {
        status = RunModal(context, [&main] {
            DocumentAppearanceDialog dialog(&main, "appearance", true);
            StepRunner::Print("result " + std::to_string(dialog.exec()));
        });
    } else if (name == "AddLanguageDialog") {
        status = RunModal(context, [&main] {
            AddLanguageDialog dialog(&main, "addlanguage", true);
            // The signal has two overloads, an index and a code, so qOverload picks each by type.
            // Both are connected before exec(), so an answer given while the dialog runs is
            // printed ahead of the result line.
            QObject::connect(&dialog, qOverload<int>(&AddLanguageDialog::selectedLanguage),
                             [](int index) { StepRunner::Print("answer language " + std::to_string(index)); });
            QObject::connect(&dialog, qOverload<const QString&>(&AddLanguageDialog::selectedLanguage),
                             [](const QString& code) { StepRunner::Print("answer language " + DumpQuoted(code)); });
            StepRunner::Print("result " + std::to_string(dialog.exec()));
        });
    } else if (name == "ServerFilterDialog") {
        status = RunModal(context, [&main] {
            ServerFilterDialog dialog(&main, nullptr, true);
            StepRunner::Print("result " + std::to_string(dialog.exec()));
        });
    } else if (name == "AssociateDialog") {
        status = RunModal(context, [&main] {
            AssociateDialog dialog(&main, nullptr, true);
            StepRunner::Print("result " + std::to_string(dialog.exec()));
        });
    } else if (name == "AdvancedPreferencesDialog") {
        status = RunModal(context, [&main] {
            AdvancedPreferencesDialog dialog(&main, nullptr, true);
            StepRunner::Print("result " + std::to_string(dialog.exec()));
        });
    } else if (name == "NameCompletionDialog" || name == "HotListDialog" || name == "LanguagePreferencesDialog" ||
               name == "LinkPresentationDialog" || name == "CacheDialog" || name == "MultimediaDialog" ||
               name == "ProxyServerConfigurationDialog") {
        status = RunModal(context, [&main, name] {
            // These seven share the same constructor arguments, so one opener makes the chosen
            // class and runs it through the DialogBase pointer. The last else stands for
            // LinkPresentationDialog; a name added to the outer condition needs its own line here.
            std::unique_ptr<DialogBase> dialog;
            if (name == "NameCompletionDialog")
                dialog = std::make_unique<NameCompletionDialog>(&main, nullptr, true);
            else if (name == "HotListDialog")
                dialog = std::make_unique<HotListDialog>(&main, nullptr, true);
            else if (name == "LanguagePreferencesDialog")
                dialog = std::make_unique<LanguagePreferencesDialog>(&main, nullptr, true);
            else if (name == "CacheDialog")
                dialog = std::make_unique<CacheDialog>(&main, nullptr, true);
            else if (name == "MultimediaDialog")
                dialog = std::make_unique<MultimediaDialog>(&main, nullptr, true);
            else if (name == "ProxyServerConfigurationDialog")
                dialog = std::make_unique<ProxyServerConfigurationDialog>(&main, nullptr, true);
            else
                dialog = std::make_unique<LinkPresentationDialog>(&main, nullptr, true);
            StepRunner::Print("result " + std::to_string(dialog->exec()));
        });
    } else if (name == "PersonalInformationDialog") {
        // Stores nothing: what its caller would take is printed, one line per filled field.
        status = RunModal(context, [&main] {
            PersonalInformationDialog dialog(&main, nullptr, true);
            const int result = dialog.exec();
            StepRunner::Print("result " + std::to_string(result));
            // The result is part of the loop condition, so a cancelled dialog prints no fields.
            for (int index = 0; result == QDialog::Accepted && index < kPersonalInfoFields; ++index) {
                if (!dialog.field(index).isEmpty())
                    StepRunner::Print("answer field " + std::to_string(index) + " " + DumpQuoted(dialog.field(index)));
            }
        });
    } else if (name == "SecuritySettingsDialog") {
        status = RunModal(context, [&main] {
            SecuritySettingsDialog dialog(&main, nullptr, true);
            StepRunner::Print("result " + std::to_string(dialog.exec()));
        });
    } else if (name == "SSLConfigurationDialog") {
        // Over an editing copy made for the run; OK changes only the copy, which is dropped.
        status = RunModal(context, [&main, kind] {
            // A failed copy is only reported; the dialog is opened all the same and the exit code
            // still comes from the steps.
            if (!CreateSecurityEditCopy())
                StepRunner::Print("no editing copy");
            // The first argument is true for "v2" and false for "v3", the two values the argument
            // check lets through.
            SSLConfigurationDialog dialog(kind == "v2", &main, nullptr, true);
            StepRunner::Print("result " + std::to_string(dialog.exec()));
        });
    } else if (name == "CertificatesDialog") {
        status = RunModal(context, [&main, mode] {
            // An editing copy is made for these two modes only; with another mode the right side
            // of the test is not called.
            if ((mode == 10733 || mode == 10734) && !CreateSecurityEditCopy())
                StepRunner::Print("no editing copy");
            // Declared before the dialog that points to it, so the model is destroyed last.
            ToolCertificateList model(mode);
            CertificatesDialog dialog(&model, &main, nullptr, true);
            StepRunner::Print("result " + std::to_string(dialog.exec()));
        });
    } else if (name == "ButtonStatusBarDialog") {
        status = RunModal(context, [&main] {
            ButtonStatusBarDialog dialog(&main, "toolbars", true);
            StepRunner::Print("result " + std::to_string(dialog.exec()));
        });
    } else if (kind == "password") {
        status = RunModal(context, [&main] {
            QString password;
            // Prints the length and not the password itself: four characters typed give "answer
            // password=4".
            if (AskSecurityPassword(&main, password, kPasswordLimit))
                StepRunner::Print("answer password=" + std::to_string(password.size()));
            else
                StepRunner::Print("answer cancel");
            // Overwrites the characters with nulls after the answer is printed, before the string
            // goes out of scope.
            password.fill(QLatin1Char('\0'));
        });
    } else {
        // Reached for AskTextDialog with "gettext", the one kind left after the argument check. An
        // accepted text is printed in quotes, even when it is empty.
        status = RunModal(context, [&main] {
            QString text;
            if (AskText(&main, QObject::tr("New filetype"), QObject::tr("Enter filetype"), text))
                StepRunner::Print("answer text=" + DumpQuoted(text));
            else
                StepRunner::Print("answer cancel");
        });
    }
    // A failed commit shows in the printed line only; the returned status is the one the steps
    // gave.
    session.CommitAtExit();
    return status;
}
