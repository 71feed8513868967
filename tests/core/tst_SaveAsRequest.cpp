// tests/core/tst_SaveAsRequest.cpp
// The save-as request asks the installed dialog display for a name, and gives none without one.
#include "core/dialogs/DialogDisplay.h"
#include "core/dialogs/SaveAsRequest.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the dialog: it records what it was asked and gives back a prepared answer. Execute
// passes the start name and parent to whichever display is installed, and the answer is then read
// as bytes from GetFileName. The installed display is one pointer for the whole process, so each
// test has to leave it null for the next.
class AnsweringDisplay : public DialogDisplay {
public:
    int ShowMessageBox(const MessageBox&) override { return NoButton; }
    QString AskSaveFileName(QWidget* parent, const QString& startName) override
    {
        askedParent = parent;
        askedStart = startName;
        return answer;
    }
    // A non-null start value, never dereferenced, so that finding null later proves the call
    // stored its argument.
    QWidget* askedParent = reinterpret_cast<QWidget*>(1);
    QString askedStart;
    QString answer;
};

TEST(SaveAsRequest, AsksTheDisplayFromTheStartName)
{
    AnsweringDisplay display;
    DialogDisplay::Install(&display);
    display.answer = QString::fromLatin1("/tmp/caf\xE9.html");
    SaveAsRequest request(nullptr, "Save", "readme.jpg", 0, "*.jpg");
    request.EmptyHook();
    EXPECT_EQ(request.GetStartName(), "readme.jpg");
    ASSERT_TRUE(request.Execute());
    EXPECT_EQ(display.askedStart, "readme.jpg");
    EXPECT_EQ(display.askedParent, nullptr);
    // The name comes back as Latin-1, with the single byte E9; UTF-8 would have given C3 A9.
    EXPECT_EQ(request.GetFileName(), QByteArray("/tmp/caf\xE9.html"));

    // An empty answer counts as no choice: Execute fails and the name from the earlier run is
    // cleared too.
    display.answer.clear();
    EXPECT_FALSE(request.Execute());
    EXPECT_TRUE(request.GetFileName().isEmpty());
    DialogDisplay::Install(nullptr);
}

TEST(SaveAsRequest, NoDisplayGivesNoName)
{
    ASSERT_EQ(DialogDisplay::Installed(), nullptr);
    SaveAsRequest request(nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(request.GetStartName(), "");
    EXPECT_FALSE(request.Execute());
    EXPECT_TRUE(request.GetFileName().isEmpty());

    QString text = "x";
    SaveAsRequest::ReleaseString(text);
    EXPECT_TRUE(text.isEmpty());
}

TEST(SaveAsRequest, DestroyedDisplayUninstallsItself)
{
    {
        AnsweringDisplay display;
        DialogDisplay::Install(&display);
    }
    EXPECT_EQ(DialogDisplay::Installed(), nullptr);
}

}  // namespace
