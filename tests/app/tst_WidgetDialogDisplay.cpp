// tests/app/tst_WidgetDialogDisplay.cpp
// The widget display shows the boxes and the save dialog that core's services ask for.
#include "app/WidgetDialogDisplay.h"
#include "core/dialogs/MessageBoxService.h"
#include "core/dialogs/SaveAsRequest.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sends the message boxes and save requests of core through the widget display, using Qt dialogs
// that a hook answers in place of a user. The fixture installs its display for the services to
// find and takes it out again before it is destroyed. A test sets the answer hook first; the hook
// copies what the dialog shows and ends it, which lets the service call return with a result to
// check.
class WidgetDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { DialogDisplay::Install(&display); }
    void TearDown() override { DialogDisplay::Install(nullptr); }

    WidgetDialogDisplay display;
};

TEST_F(WidgetDisplayTest, BoxShowsTheServiceTextsAndReportsTheButtonPressed)
{
    MessageBoxService service;
    QString caption, body;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    display.SetAnswerHook([&](QDialog& dialog) {
        // The cast is unchecked, so the hook must be set only for calls that show a message box.
        auto& box = static_cast<QMessageBox&>(dialog);
        caption = box.windowTitle();
        body = box.text();
        icon = box.icon();
        buttons = box.standardButtons();
        // The click ends the dialog, so everything the test wants to know is copied before it.
        box.button(QMessageBox::No)->click();
    });
    // Only the number and the caption are passed; the body text expected below is looked up by the
    // number.
    EXPECT_EQ(service.YesNoBox(nullptr, 20111, "Question"), MessageBoxService::ResultNo);
    EXPECT_EQ(caption, "Question");
    EXPECT_EQ(body, "This form is being submitted without encryption. Do you want to continue?");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST_F(WidgetDisplayTest, APagesTextIsShownAsPlainTextUntranslated)
{
    MessageBoxService service;
    QString body;
    Qt::TextFormat format = Qt::AutoText;
    display.SetAnswerHook([&](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        body = box.text();
        format = box.textFormat();
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(service.MessageBox(nullptr, 0, 0, 1 | MessageBoxService::kPlainTextBody, "<b>x</b> &amp;", "JavaScript"),
              MessageBoxService::ResultOk);
    // Tags and entities must come through letter for letter, neither rendered nor decoded.
    EXPECT_EQ(body, "<b>x</b> &amp;");
    EXPECT_EQ(format, Qt::PlainText);
    // Boxes of the program's own texts keep Qt's choice.
    service.MessageBox(nullptr, 0, 0, 0, "<b>own</b>", "Tirel");
    // The hook is still set and ran for the second box too, so format now holds that box's value.
    EXPECT_EQ(format, Qt::AutoText);
}

TEST_F(WidgetDisplayTest, BoxClosedWithoutAButtonIsCancel)
{
    MessageBoxService service;
    display.SetAnswerHook([](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(service.OkCancelBox(nullptr, 1, "Closed"), MessageBoxService::ResultCancel);
}

TEST_F(WidgetDisplayTest, SaveDialogCancelledGivesNoName)
{
    SaveAsRequest request(nullptr, "Save", "readme.jpg", 0, "*.jpg");
    QString startFile;
    display.SetAnswerHook([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        // value(0) gives an empty string when nothing is selected, where indexing an empty list
        // would be out of range.
        startFile = files.selectedFiles().value(0);
        files.reject();
    });
    EXPECT_FALSE(request.Execute());
    EXPECT_TRUE(request.GetFileName().isEmpty());
    EXPECT_TRUE(startFile.endsWith("readme.jpg")) << startFile.toStdString();
}

TEST_F(WidgetDisplayTest, SaveDialogChoiceIsKeptAsLatin1)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The accented letter is one byte in Latin-1 and two in UTF-8, so the final comparison tells
    // the two encodings apart. The escape ends at the dot, which is not a hex digit.
    const QString target = dir.filePath(QString::fromLatin1("caf\xE9.html"));
    SaveAsRequest request(nullptr, nullptr, dir.filePath("start.html").toLatin1().constData(), 7, nullptr);
    display.SetAnswerHook([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        files.selectFile(target);
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&files, "accept");
    });
    ASSERT_TRUE(request.Execute());
    EXPECT_EQ(request.GetFileName(), target.toLatin1());
}

}  // namespace
