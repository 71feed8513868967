// tests/app/tst_WidgetPasswordPrompt.cpp
// Tests of the program's security password prompt: a masked, empty dialog whose entry reaches the secret output.
#include "app/WidgetPasswordPrompt.h"
#include "ssl/vectors/SSLByteVector.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/prefs/AskTextDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

// Answers the prompt once it is up: the text typed, then OK or Cancel.
void Answer(const QString& typed, bool ok)
{
    QTimer::singleShot(0, [typed, ok] {
        auto* dialog = qobject_cast<AskTextDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("password"));
        EXPECT_EQ(dialog->lineEdit()->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(dialog->lineEdit()->text().isEmpty());
        EXPECT_EQ(dialog->label()->text(), QStringLiteral("Please enter a security password"));
        dialog->lineEdit()->setText(typed);
        dialog->actionButton(ok ? DialogBase::Ok : DialogBase::Cancel)->click();
    });
}

TEST(WidgetPasswordPromptTest, OkGivesTheEntryCancelGivesNothing)
{
    WidgetPasswordPrompt prompt;
    SSLByteVector out;
    Answer(QStringLiteral("s3cret"), true);
    EXPECT_TRUE(prompt.AskPassword(21320, "Please enter a security password", out));
    EXPECT_TRUE(out.IsSecret());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Bytes()), out.Length()), "s3cret");

    SSLByteVector cancelled;
    Answer(QStringLiteral("typed"), false);
    EXPECT_FALSE(prompt.AskPassword(21320, "Please enter a security password", cancelled));
    EXPECT_EQ(cancelled.Length(), 0u);
}

}  // namespace
