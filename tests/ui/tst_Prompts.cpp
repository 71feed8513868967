// tests/ui/tst_Prompts.cpp
// Tests of the password prompt and of the exit and script-error dialogs.
#include "core/prefs/Prefs.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/dialogs/prompts/AskPasswordFrame.h"
#include "ui/dialogs/prompts/ExitDialog.h"
#include "ui/dialogs/prompts/ExitWidget.h"
#include "ui/dialogs/prompts/ScriptErrorDialog.h"
#include "ui/dialogs/prompts/SelectUnknownDocDialog.h"
#include "ui/dialogs/prompts/WidgetAuthenticationPrompt.h"
#include "url/auth/AuthEntry.h"
#include "url/registry/ServerEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// A prompt whose frame is driven by a step once it is open.
struct PromptRun {
    bool accepted = false;
    std::string userName;
    SecretText password;
    QString shownUser;
    QString caption;
    QString message;
};

PromptRun RunPrompt(AuthPromptBlock& block, const std::function<void(AskPasswordFrame*)>& answer)
{
    WidgetAuthenticationPrompt prompt;
    PromptRun run;
    prompt.setFrameWatcher([&](AskPasswordFrame* frame) {
        run.shownUser = frame->userName();
        run.caption = frame->windowTitle();
        run.message = frame->findChild<QPlainTextEdit*>()->toPlainText();
        QTimer::singleShot(0, frame, [frame, answer] { answer(frame); });
    });
    run.userName = block.suggestedUser;
    run.accepted = prompt.ShowAuthenticationPrompt(block, run.userName, run.password);
    return run;
}

struct PrefillCase {
    const char* name;
    int kind;
    bool proxy;
    const char* shown;
    const char* storedUser;
    const char* storedProxyUser;
};

class PrefillTest : public ::testing::TestWithParam<PrefillCase> {};

TEST_P(PrefillTest, FillsAndStoresTheNameOfItsKind)
{
    const PrefillCase& c = GetParam();
    ServerEntry server("example.test");
    server.SetUserName("server-user");
    server.SetProxyUserName("proxy-user");
    AuthPromptBlock block;
    block.kind = c.kind;
    block.proxy = c.proxy;
    block.server = &server;
    block.suggestedUser = c.proxy ? "proxy-user" : "server-user";
    // Cancel after typing: the name is still handed back and filed.
    PromptRun run = RunPrompt(block, [](AskPasswordFrame* frame) {
        QTest::keyClicks(frame->userEdit(), "2");
        frame->cancelButton()->click();
    });
    EXPECT_FALSE(run.accepted);
    EXPECT_EQ(run.shownUser, c.shown);
    EXPECT_EQ(run.password.Size(), 0u);
    block.RememberUserName(run.userName);
    EXPECT_STREQ(server.GetUserName(), c.storedUser);
    EXPECT_STREQ(server.GetProxyUserName(), c.storedProxyUser);
}

constexpr PrefillCase kPrefillCases[] = {
    {"server", AUTH_BASIC, false, "server-user", "server-user2", "proxy-user"},
    {"proxy", AUTH_BASIC | AUTH_PROXY, true, "proxy-user", "server-user", "proxy-user2"},
    {"ftp_never_filled", AUTH_FTP_LOGIN, false, "", "2", "proxy-user"},
};

INSTANTIATE_TEST_SUITE_P(Names, PrefillTest, ::testing::ValuesIn(kPrefillCases),
                         [](const ::testing::TestParamInfo<PrefillCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PasswordPromptTest, ReturnAcceptsWithNameAndPassword)
{
    ServerEntry server("example.test");
    AuthPromptBlock block;
    block.kind = AUTH_BASIC;
    block.server = &server;
    block.address = "http://u:*****@example.test/";
    block.realm = std::string(1024, 'r');
    PromptRun run = RunPrompt(block, [](AskPasswordFrame* frame) {
        QTest::keyClicks(frame->userEdit(), "alice");
        QTest::keyClick(frame->userEdit(), Qt::Key_Tab);
        QTest::keyClicks(frame->passwordEdit(), "s3cret");
        QTest::keyClick(frame->passwordEdit(), Qt::Key_Return);
    });
    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(run.userName, "alice");
    EXPECT_EQ(std::string(run.password.View()), "s3cret");
    EXPECT_EQ(run.caption, "http://u:*****@example.test/");
    // A realm at the queue's limit shows whole, as plain text.
    EXPECT_EQ(run.message.size(), 1024);
}

TEST(PasswordPromptTest, TabFollowsTheOrderOfCreation)
{
    AskPasswordFrame frame(nullptr);
    frame.show();
    QApplication::setActiveWindow(&frame);
    QTest::qWait(20);
    std::vector<QWidget*> order;
    QWidget* widget = frame.userEdit();
    for (int i = 0; i < 5; ++i) {
        order.push_back(widget);
        widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled())
            widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(order,
              (std::vector<QWidget*> {frame.userEdit(), frame.passwordEdit(), frame.okButton(), frame.cancelButton(),
                                      frame.helpButton()}));
}

TEST(PasswordPromptTest, WindowManagerCloseIsACancel)
{
    AuthPromptBlock block;
    PromptRun run = RunPrompt(block, [](AskPasswordFrame* frame) { frame->close(); });
    EXPECT_FALSE(run.accepted);
}

TEST(PasswordPromptTest, ParentGoingEndsTheLoopAsCancel)
{
    // The frame belongs to the main window when the load has no window; here it gets one.
    auto* parent = new QWidget;
    parent->resize(400, 300);
    parent->show();
    AskPasswordFrame* seen = nullptr;
    WidgetAuthenticationPrompt prompt;
    prompt.setFrameWatcher([&](AskPasswordFrame* frame) {
        seen = frame;
        frame->setParent(parent, frame->windowFlags());
        QTimer::singleShot(0, parent, [parent] { delete parent; });
    });
    AuthPromptBlock block;
    std::string name = "kept";
    SecretText password;
    EXPECT_FALSE(prompt.ShowAuthenticationPrompt(block, name, password));
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(name, "kept");
}

TEST(PasswordPromptTest, NonLatin1NameIsRefusedAndThePromptStays)
{
    AuthPromptBlock block;
    bool stillOpen = false;
    bool warned = false;
    PromptRun run = RunPrompt(block, [&](AskPasswordFrame* frame) {
        frame->setUserName(QString::fromUtf8("\xe5\xa4\xaa\xe9\x83\x8e"));
        frame->setPassword("pw");
        frame->okButton()->click();
        QTest::qWait(20);
        stillOpen = frame->isVisible();
        auto* box = frame->findChild<QMessageBox*>("latin1");
        warned = box != nullptr;
        if (box)
            box->accept();
        // A Latin-1 name then goes through.
        frame->setUserName(QString::fromLatin1("J\xfcrgen"));
        frame->okButton()->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(warned);
    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(run.userName, "J\xfcrgen");
}

TEST(PasswordPromptTest, FieldsAreEmptiedAfterwards)
{
    AskPasswordFrame frame(nullptr);
    frame.setUserName("u");
    frame.setPassword("p");
    frame.clearFields();
    EXPECT_TRUE(frame.userName().isEmpty());
    EXPECT_TRUE(frame.password().isEmpty());
}

class ExitDialogTest : public ::testing::TestWithParam<std::tuple<bool, bool>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        const std::string file = home.filePath("tirel.ini").toStdString();
        prefs = std::make_unique<Prefs>(file.c_str(), nullptr, nullptr);
        prefs->ReadAll();
        prefs->SetSaveWindows(1);
        prefs->SetShowExitDialog(1);
    }
    QTemporaryDir home;
    std::unique_ptr<Prefs> prefs;
};

TEST_P(ExitDialogTest, OkStoresTheBoxesAndCancelNothing)
{
    const auto [dontShow, confirm] = GetParam();
    ExitDialog dialog(nullptr, "exit", true);
    dialog.exitWidget()->setPrefs(prefs.get());
    QTimer::singleShot(0, &dialog, [&, dontShow = dontShow, confirm = confirm] {
        EXPECT_FALSE(dialog.exitWidget()->saveWindowsBox()->isEnabled());
        EXPECT_FALSE(dialog.exitWidget()->saveWindowsBox()->isChecked());
        dialog.exitWidget()->dontShowBox()->setChecked(dontShow);
        dialog.actionButton(confirm ? 4 : 32)->click();
    });
    EXPECT_EQ(dialog.exec(), confirm ? 1 : 0);
    EXPECT_EQ(prefs->GetSaveWindows(), confirm ? 0 : 1);
    EXPECT_EQ(prefs->GetShowExitDialog(), confirm && dontShow ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, ExitDialogTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<1>(info.param) ? "ok" : "cancel") +
                                 (std::get<0>(info.param) ? "_dont_show" : "_show");
                         });

class ScriptErrorTest : public ::testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(ScriptErrorTest, StopsOnlyWhenChecked)
{
    const auto [checked, button] = GetParam();
    QTimer::singleShot(0, [checked = checked, button = button] {
        auto* dialog = qobject_cast<ScriptErrorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Script execution error");
        EXPECT_EQ(dialog->findChild<QLineEdit*>("message")->text(), "<b>x</b> is not defined");
        dialog->findChild<QCheckBox*>("stop")->setChecked(checked);
        dialog->actionButton(button)->click();
    });
    EXPECT_EQ(ScriptErrorDialog::Run(nullptr, "<b>x</b> is not defined", "x();"), checked);
}

INSTANTIATE_TEST_SUITE_P(Answers, ScriptErrorTest, ::testing::Combine(::testing::Bool(), ::testing::Values(4, 32)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             return std::string(std::get<0>(info.param) ? "checked" : "unchecked") +
                                 (std::get<1>(info.param) == 4 ? "_ok" : "_cancel");
                         });

TEST(UnknownDocDialogTest, HasNoDefaultAndEscapePressesCancel)
{
    SelectUnknownDocDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Unknown type");
    EXPECT_EQ(dialog.buttonMask(), 899);
    EXPECT_EQ(dialog.escapeButton(), 2);
    EXPECT_EQ(dialog.actionButton(2)->text(), "Cancel");
    for (DialogBaseButton* button : dialog.buttons())
        EXPECT_FALSE(button->isDefault()) << button->id();
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::qWait(250);
    EXPECT_FALSE(dialog.isVisible());
    // Without a window the buttons only close it.
    dialog.show();
    dialog.actionButton(128)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 1);
}

}  // namespace
