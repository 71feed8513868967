// tests/ui/tst_PrefsWidgets.cpp
// Tests of the general dialog widgets: label-less check boxes, colour buttons, the text and password prompts, the address dialog.
#include "PrefsPageFixture.h"

#include "tests/support/TestNames.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/prefs/AskTextDialog.h"
#include "ui/prefs/ColorButton.h"
#include "ui/prefs/NoTextCheckBox.h"
#include "ui/prefs/UrlDialog.h"

#include <QApplication>
#include <QMimeData>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace tirel::test {
namespace {

TEST(NoTextCheckBoxTest, BoxesInTheSameStateShareOneCachedPicture)
{
    // The pixmap cache is shared by the whole application, so it is emptied first; otherwise a
    // picture left by an earlier test could satisfy the lookups below.
    QPixmapCache::clear();
    QWidget parent;
    auto* first = new NoTextCheckBox(&parent);
    auto* second = new NoTextCheckBox(&parent);
    auto* other = new NoTextCheckBox(&parent);
    other->setChecked(true);
    first->move(0, 0);
    second->move(40, 0);
    other->move(80, 0);
    parent.resize(160, 40);
    parent.show();
    EXPECT_EQ(first->pixmapCacheKey(), second->pixmapCacheKey());
    EXPECT_NE(first->pixmapCacheKey(), other->pixmapCacheKey());
    EXPECT_TRUE(first->pixmapCacheKey().startsWith(QStringLiteral("$tirel_check_")));
    // Grabbing paints the parent and its children at once, without waiting for the event loop, so
    // both pictures are in the cache when they are looked up. The boxes stand 40 pixels apart
    // within the parent's 160, so none covers another.
    parent.grab();
    QPixmap shared;
    EXPECT_TRUE(QPixmapCache::find(first->pixmapCacheKey(), &shared));
    EXPECT_TRUE(QPixmapCache::find(other->pixmapCacheKey(), &shared));
    // The expected width is worked out from the running style's indicator, so the check holds
    // whichever style the test machine uses.
    const int indicator = first->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, first);
    EXPECT_EQ(first->sizeHint().width(), indicator + 6);
    EXPECT_EQ(first->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_TRUE(first->isCheckable());
    // The key follows the current state and not the widget: once ticked, the first box moves to
    // the key of the box that was ticked from the start.
    first->setChecked(true);
    EXPECT_EQ(first->pixmapCacheKey(), other->pixmapCacheKey());
}

// Counts the drags the button starts instead of running them.
class DragCountingButton : public ColorButton {
public:
    using ColorButton::ColorButton;
    int drags = 0;

protected:
    void startColorDrag() override { ++drags; }
};

// The pointer's offset from the press point, and whether a drag is expected with the start
// distance set to 6.
struct DragCase {
    const char* name;
    int dx;
    int dy;
    bool drags;
};

// The two offsets are added without their signs and the sum must exceed 6: 3+2=5 and 6+0=6 start
// nothing, 4+3=7 does in either direction. The straight-line length of (4, 3) is just 5, so these
// rows also tell the two ways of measuring apart.
const DragCase kDragCases[] = {
    {"ThreeRightTwoDown", 3, 2, false},
    {"FourRightThreeDown", 4, 3, true},
    {"SixStraightRight", 6, 0, false},
    {"SevenUpLeft", -4, -3, true},
};

class ColorButtonDragTest : public PrefsPageTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ColorButtonDragTest, DragStartsPastTheDistance)
{
    const DragCase& test = GetParam();
    // The start distance is an application-wide setting. It is fixed here so that the table does
    // not depend on the platform, and put back at the end for the tests that follow.
    const int saved = QApplication::startDragDistance();
    QApplication::setStartDragDistance(6);
    DragCountingButton button(nullptr, "colour");
    button.resize(60, 30);
    button.show();
    const QPoint start(30, 15);
    QTest::mousePress(&button, Qt::LeftButton, {}, start);
    // The move is built by hand to state that the left button is held. A move has no button of its
    // own, hence NoButton, while the held buttons go in the next argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(test.dx, test.dy)),
                     button.mapToGlobal(QPointF(start + QPoint(test.dx, test.dy))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
    EXPECT_EQ(button.drags, test.drags ? 1 : 0);
    if (test.drags) {
        // Starting a drag leaves the button raised, so the release below does not count as a
        // click.
        EXPECT_FALSE(button.isDown());
    }
    // Each offset in the table stays inside the 60 x 30 button, so a release without a drag
    // completes a click and asks for a colour once.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, start + QPoint(test.dx, test.dy));
    // A drag is no click: the chooser opens only after a press and release without one.
    EXPECT_EQ(choosers.coloursAsked, test.drags ? 0 : 1);
    QApplication::setStartDragDistance(saved);
}

INSTANTIATE_TEST_SUITE_P(Drags, ColorButtonDragTest, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(PrefsPageTest, ColorButtonClickChoosesAndDropsAreTakenWhenEnabled)
{
    ColorButton button(nullptr, "colour");
    button.resize(60, 30);
    button.setColor(QColor(1, 2, 3));
    QSignalSpy changed(&button, &ColorButton::changed);
    button.show();
    button.click();
    EXPECT_EQ(button.color(), QColor(1, 2, 3));
    EXPECT_EQ(changed.count(), 0);
    // The answer is set before the click because the chooser is done by the time click() returns,
    // and the new colour is checked right after it.
    choosers.nextColour = QColor(0x44, 0x55, 0x66);
    button.click();
    EXPECT_EQ(button.color(), QColor(0x44, 0x55, 0x66));
    ASSERT_EQ(changed.count(), 1);

    QMimeData carried;
    carried.setColorData(QColor(0xaa, 0xbb, 0xcc));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &carried, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &carried, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &drop);
    EXPECT_EQ(button.color(), QColor(0xaa, 0xbb, 0xcc));
    EXPECT_EQ(changed.count(), 2);

    // The word names a colour, but it travels as plain text and not as colour data, so the button
    // must turn it down.
    QMimeData text;
    text.setText(QStringLiteral("red"));
    QDragEnterEvent notColour(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &notColour);
    EXPECT_FALSE(notColour.isAccepted());

    button.setEnabled(false);
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &carried, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &refused);
    EXPECT_FALSE(refused.isAccepted());
    // Black differs from the button's present colour, so a drop wrongly taken would show both in
    // the colour and in the signal count.
    carried.setColorData(QColor(0, 0, 0));
    QDropEvent refusedDrop(QPointF(5, 5), Qt::CopyAction, &carried, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &refusedDrop);
    EXPECT_EQ(button.color(), QColor(0xaa, 0xbb, 0xcc));
    EXPECT_EQ(changed.count(), 2);
}

// Types the text into the open prompt and presses OK (or Cancel) once it is up.
void AnswerPrompt(const QString& typed, bool ok)
{
    // Call this before opening the prompt: the prompt blocks its caller, and the zero timer fires
    // inside the prompt's own event loop. The values are captured by copy because this function
    // has returned by then.
    QTimer::singleShot(0, [typed, ok] {
        auto* dialog = qobject_cast<AskTextDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The prompt starts with the old text in its field. Typing an empty string would leave
        // that text there, so it is cleared explicitly.
        dialog->lineEdit()->clear();
        QTest::keyClicks(dialog->lineEdit(), typed);
        dialog->actionButton(ok ? DialogBase::Ok : DialogBase::Cancel)->click();
    });
}

// The number of characters typed, the button pressed (OK or Cancel), and the result expected from
// the prompt.
struct PasswordCase {
    const char* name;
    int typed;
    bool ok;
    bool accepted;
};

// The limit of 32 is itself refused: 31 characters pass and 32 do not. An empty password is a
// valid answer, distinct from cancelling.
const PasswordCase kPasswordCases[] = {
    {"ThirtyOneTaken", 31, true, true}, {"ThirtyTwoRefused", 32, true, false}, {"FortyRefused", 40, true, false},
    {"EmptyTaken", 0, true, true},      {"CancelKeeps", 5, false, false},
};

class PasswordTest : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordTest, LimitOfThirtyTwo)
{
    const PasswordCase& test = GetParam();
    // The string is both the starting text and the result. It changes when the answer is accepted;
    // after a refusal or Cancel it still reads "old".
    QString text = QStringLiteral("old");
    AnswerPrompt(QString(test.typed, QLatin1Char('x')), test.ok);
    EXPECT_EQ(AskSecurityPassword(nullptr, text, 32), test.accepted);
    EXPECT_EQ(text, test.accepted ? QString(test.typed, QLatin1Char('x')) : QStringLiteral("old"));
}

INSTANTIATE_TEST_SUITE_P(Prompts, PasswordTest, ::testing::ValuesIn(kPasswordCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST(AskTextTest, PasswordPromptHidesAndTextPromptShows)
{
    QString password = QStringLiteral("secret");
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<AskTextDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("password"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Password"));
        EXPECT_EQ(dialog->label()->text(), QStringLiteral("Please enter security password"));
        EXPECT_EQ(dialog->lineEdit()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog->lineEdit()->selectedText(), QStringLiteral("secret"));
        dialog->actionButton(DialogBase::Cancel)->click();
    });
    EXPECT_FALSE(AskSecurityPassword(nullptr, password, 50));
    EXPECT_EQ(password, QStringLiteral("secret"));

    QString text = QStringLiteral("text/x-old");
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<AskTextDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("gettext"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New filetype"));
        EXPECT_EQ(dialog->lineEdit()->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(dialog->lineEdit()->selectedText(), QStringLiteral("text/x-old"));
        // The old text is selected, so the first key replaces it and no clearing is needed.
        QTest::keyClicks(dialog->lineEdit(), QStringLiteral("text/x-new"));
        dialog->actionButton(DialogBase::Ok)->click();
    });
    EXPECT_TRUE(AskText(nullptr, QStringLiteral("New filetype"), QStringLiteral("Enter filetype"), text));
    EXPECT_EQ(text, QStringLiteral("text/x-new"));
}

TEST(UrlDialogTest, EditableAddressComboWithFocus)
{
    UrlDialog dialog(nullptr, "url", true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Direct URL addressing"));
    EXPECT_EQ(dialog.comboBox()->objectName(), QStringLiteral("address"));
    EXPECT_TRUE(dialog.comboBox()->isEditable());
    EXPECT_EQ(dialog.comboBox()->count(), 0);
    QWidget* focus = dialog.focusWidget();
    // An editable combo box shares its focus with its inner line edit, so either of the two is a
    // correct answer.
    EXPECT_TRUE(focus == dialog.comboBox() || focus == dialog.comboBox()->lineEdit());
    dialog.comboBox()->setEditText(QStringLiteral("http://127.0.0.1/"));
    EXPECT_EQ(dialog.text(), QStringLiteral("http://127.0.0.1/"));
    // The mask is compared as a whole, so an extra button fails the test just as a missing one
    // does.
    EXPECT_EQ(dialog.buttonMask(), DialogBase::Help | DialogBase::Ok | DialogBase::Cancel);
}

}  // namespace
}  // namespace tirel::test
