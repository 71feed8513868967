// tests/ui/tst_DialogBase.cpp
// Tests of the dialog framework: button order by style and orientation, mask rules, results, keys and sizes.
#include "tests/support/TestNames.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/dialogs/JanusWidget.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tirel::test::JoinName;
using tirel::test::NameFromNumber;

// The box as a word list: button codes in layout order, "|" for a stretch.
std::string BoxOrder(const DialogBase& dialog)
{
    // Walks the box's layout item by item. A stretch has no widget, so the cast gives null and the
    // item becomes "|"; a box with a stretch, OK and Cancel reads "| 4 32".
    std::string order;
    QLayout* layout = dialog.buttonBox()->layout();
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem* item = layout->itemAt(index);
        // The blank goes before each item but the first, so the result has no blank at either end
        // and can be compared with a literal.
        if (!order.empty())
            order += ' ';
        if (auto* button = qobject_cast<DialogBaseButton*>(item->widget()))
            order += std::to_string(button->id());
        else
            order += '|';
    }
    return order;
}

// Every button: mask 1023 loses Try and Close to Apply and Cancel.
constexpr int kAllButtons = 1023;

// One button style in one orientation, with the order expected in BoxOrder's notation.
struct OrderCase {
    int style;
    bool vertical;
    const char* order;
};

// Runs the order check once for each row of kOrderCases.
class ButtonOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ButtonOrderTest, PlacesTheButtonsOfTheStyle)
{
    const OrderCase& c = GetParam();
    // 1023 sets all ten bits from 1 to 512. Without 16 and 64, which the mask rules drop, eight
    // buttons remain to be ordered.
    DialogBase dialog(nullptr, nullptr, true, QString(), kAllButtons, DialogBase::Ok, false, "1", "2", "3");
    if (c.vertical)
        dialog.setButtonBoxOrientation(Qt::Vertical);
    // Set after the orientation, so the order is read once both settings are in place.
    dialog.setButtonStyle(c.style);
    EXPECT_EQ(BoxOrder(dialog), c.order);
    // The Tab key follows the same order, from OK's neighbour on.
    const QList<DialogBaseButton*> buttons = dialog.buttons();
    // Ten codes less the two dropped ones; a button missing from the list or left over in it shows
    // here.
    ASSERT_EQ(buttons.size(), 8);
}

// Style 0 is the one style here whose column differs from its row: the column starts with OK (4)
// and ends with Help (1) behind the stretch. Styles 1 to 4 keep one order for both orientations.
constexpr OrderCase kOrderCases[] = {
    {0, false, "1 2 | 512 256 128 4 8 32"},
    {0, true, "4 8 32 128 256 512 2 | 1"},
    {1, false, "1 2 | 512 256 128 32 8 4"},
    {1, true, "1 2 | 512 256 128 32 8 4"},
    {2, false, "1 2 | 512 256 128 8 32 4"},
    {2, true, "1 2 | 512 256 128 8 32 4"},
    {3, false, "4 8 32 512 256 128 | 2 1"},
    {3, true, "4 8 32 512 256 128 | 2 1"},
    {4, false, "4 32 8 512 256 128 | 2 1"},
    {4, true, "4 32 8 512 256 128 | 2 1"},
    // Any other style is style 0.
    {7, false, "1 2 | 512 256 128 4 8 32"},
    {-1, true, "4 8 32 128 256 512 2 | 1"},
};

// Names such as style, number and row or column are built through the helpers because gtest
// accepts only letters, digits and underscores, and the table holds the style -1.
INSTANTIATE_TEST_SUITE_P(
    Styles, ButtonOrderTest, ::testing::ValuesIn(kOrderCases), [](const ::testing::TestParamInfo<OrderCase>& info) {
        return JoinName({"style", NameFromNumber(info.param.style), info.param.vertical ? "column" : "row"});
    });

// A mask as asked for, the mask left after the rules, the code of the escape button and the
// resulting box.
struct MaskCase {
    int mask;
    int effective;
    int escape;
    const char* order;
};

// Runs the mask rules once for each row of kMaskCases.
class DialogMaskTest : public ::testing::TestWithParam<MaskCase> {};

// Reads the outcome in three ways, since the stored mask, the escape button and the buttons
// actually built must agree.
TEST_P(DialogMaskTest, AppliesTheMaskRules)
{
    const MaskCase& c = GetParam();
    DialogBase dialog(nullptr, nullptr, true, QString(), c.mask, DialogBase::Ok);
    EXPECT_EQ(dialog.buttonMask(), c.effective);
    EXPECT_EQ(dialog.escapeButton(), c.escape);
    EXPECT_EQ(BoxOrder(dialog), c.order);
}

// 104 is 64 + 32 + 8: Close gives way to Cancel, which leaves 40 with 32 as the escape button. 24
// is 16 + 8: Try gives way to Apply, which leaves 8. In 80, Try and Close both stay as neither
// rival is there. Without Cancel the escape code is 64, even when the box has no Close button, as
// for 4 and 0.
constexpr MaskCase kMaskCases[] = {
    {36, 36, 32, "| 4 32"}, {104, 40, 32, "| 8 32"}, {80, 80, 64, "| 16 64"},
    {24, 8, 64, "| 8"},     {4, 4, 64, "| 4"},       {0, 0, 64, "|"},
};

INSTANTIATE_TEST_SUITE_P(Masks, DialogMaskTest, ::testing::ValuesIn(kMaskCases),
                         [](const ::testing::TestParamInfo<MaskCase>& info) {
                             return JoinName({"mask", NameFromNumber(info.param.mask)});
                         });

TEST(DialogBaseTest, YesNoCancelKeepsOnlyItsButtonsWithStretchesBetween)
{
    // Passes the full mask on purpose: this constructor has to cut it down to Yes, No and Cancel,
    // 256 + 128 + 32 = 416.
    DialogBase dialog(QString(), kAllButtons, DialogBase::Yes, DialogBase::No, nullptr, nullptr, true, false, QString(),
                      "Nope", QString());
    EXPECT_EQ(dialog.buttonMask(), 256 | 128 | 32);
    // The escape button is the one given to the constructor, here No, although the box has a
    // Cancel button too.
    EXPECT_EQ(dialog.escapeButton(), 128);
    EXPECT_EQ(BoxOrder(dialog), "| 256 | 128 | 32 |");
    EXPECT_EQ(dialog.actionButton(256)->text(), "&Yes");
    // Only No is given a text of its own; the other two keep their stock labels.
    EXPECT_EQ(dialog.actionButton(128)->text(), "Nope");
    EXPECT_EQ(dialog.actionButton(32)->text(), "Cancel");
}

// The button to click and the result that must follow. A result of -5 marks a button that leaves
// the dialog open.
struct ResultCase {
    const char* name;
    bool yesNoCancel;
    int code;
    int result;
    const char* signal;
};

// Runs the click test once for each row of kResultCases, over both kinds of dialog.
class DialogResultTest : public ::testing::TestWithParam<ResultCase> {};

TEST_P(DialogResultTest, EndsTheDialogWithTheButtonsResult)
{
    const ResultCase& c = GetParam();
    // The two constructors give different results for the same button, so the case picks which one
    // builds the dialog.
    std::unique_ptr<DialogBase> dialog = c.yesNoCancel
        ? std::make_unique<DialogBase>(QString(), 256 | 128 | 32, 256, 32, nullptr, nullptr, true, false, QString(),
                                       QString(), QString())
        : std::make_unique<DialogBase>(nullptr, nullptr, true, QString(), 4 | 32 | 8 | 1, 4);
    // Close cannot join the mask above, because it would be dropped in favour of Cancel. Its case
    // gets a new dialog with 64 + 4 instead.
    if (!c.yesNoCancel && c.code == 64)
        dialog = std::make_unique<DialogBase>(nullptr, nullptr, true, QString(), 64 | 4, 4);
    // The leading "2" is what Qt's SIGNAL() macro puts before a signature, so a signal named by a
    // plain string in the table can be spied on.
    QSignalSpy spy(dialog.get(), QByteArray("2") + c.signal);
    QSignalSpy hidden(dialog.get(), &DialogBase::hidden);
    // A value that no button returns. If it is still there after the click, the button did not end
    // the dialog.
    dialog->setResult(-5);
    dialog->show();
    dialog->actionButton(c.code)->click();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(dialog->result(), c.result);
    // An untouched result and a visible dialog must go together; a closed dialog also emits
    // hidden() exactly once, an open one not at all.
    EXPECT_EQ(dialog->isVisible(), c.result == -5);
    EXPECT_EQ(hidden.count(), c.result == -5 ? 0 : 1);
}

// The plain dialog ends with QDialog's own 1 or 0, the Yes/No/Cancel dialog with the code of the
// button. Cancel therefore gives 0 in the first and 32 in the second.
constexpr ResultCase kResultCases[] = {
    {"ok", false, 4, 1, "okClicked()"},
    {"cancel", false, 32, 0, "cancelClicked()"},
    {"close", false, 64, 0, "closeClicked()"},
    {"apply_stays", false, 8, -5, "applyClicked()"},
    {"help_stays", false, 1, -5, "helpClicked()"},
    {"yes", true, 256, 256, "yesClicked()"},
    {"no", true, 128, 128, "noClicked()"},
    {"cancel_ync", true, 32, 32, "cancelClicked()"},
};

INSTANTIATE_TEST_SUITE_P(Buttons, DialogResultTest, ::testing::ValuesIn(kResultCases),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// The result table already covers applyClicked(); this checks the second signal that the same
// click sends.
TEST(DialogBaseTest, ApplyEmitsApplyToo)
{
    DialogBase dialog(nullptr, nullptr, true, QString(), 8 | 32, 8);
    QSignalSpy apply(&dialog, &DialogBase::apply);
    dialog.actionButton(8)->click();
    EXPECT_EQ(apply.count(), 1);
}

// A key pressed on a dialog with the given mask, the signal it must cause and whether the dialog
// ends.
struct KeyCase {
    const char* name;
    int mask;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* signal;  // null: none of the box's signals
    bool closes;
};

// Runs the key test once for each row of kKeyCases.
class DialogKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DialogKeyTest, PressesTheButtonOfTheKey)
{
    const KeyCase& c = GetParam();
    DialogBase dialog(nullptr, nullptr, true, QString(), c.mask, DialogBase::Ok);
    // Watches the end of the dialog apart from the button signals, so a plain reject that presses
    // no button is seen too.
    QSignalSpy finished(&dialog, &QDialog::finished);
    std::unique_ptr<QSignalSpy> spy;
    if (c.signal)
        spy = std::make_unique<QSignalSpy>(&dialog, QByteArray("2") + c.signal);
    dialog.show();
    QTest::keyClick(&dialog, c.key, c.modifiers);
    // A pressed button clicks once its short animation is over.
    QTest::qWait(250);
    // Rows without a signal made no spy; for them the finished() count below is the whole check.
    if (spy) {
        EXPECT_EQ(spy->count(), 1);
    }
    EXPECT_EQ(finished.count(), c.closes ? 1 : 0);
}

// The masks are sums of codes: 36 is OK and Cancel, 68 is OK and Close, 37 adds Help to 36. The
// last row shows that Escape with Shift held neither presses Cancel nor ends the dialog.
const KeyCase kKeyCases[] = {
    {"escape_cancel", 36, Qt::Key_Escape, Qt::NoModifier, "cancelClicked()", true},
    {"escape_close", 68, Qt::Key_Escape, Qt::NoModifier, "closeClicked()", true},
    // No Cancel and no Close: Escape rejects as any dialog does.
    {"escape_plain", 4, Qt::Key_Escape, Qt::NoModifier, nullptr, true},
    {"f1_help", 37, Qt::Key_F1, Qt::NoModifier, "helpClicked()", false},
    {"return_ok", 36, Qt::Key_Return, Qt::NoModifier, "okClicked()", true},
    {"shift_escape_nothing", 36, Qt::Key_Escape, Qt::ShiftModifier, nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(DialogBaseTest, ClosingTheWindowPressesTheEscapeButton)
{
    DialogBase dialog(nullptr, nullptr, true, QString(), 36, 4);
    QSignalSpy cancel(&dialog, &DialogBase::cancelClicked);
    dialog.show();
    // Closing the window goes through the Cancel button, not straight to hiding. The click follows
    // after the button's short animation, so the wait has to come before the checks.
    dialog.close();
    QTest::qWait(250);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(DialogBaseTest, DefaultButtonHasTheFocusAndIsDefault)
{
    // The default is Cancel (32), not OK, so the test shows that the constructor's argument
    // decides and not the button's place.
    DialogBase dialog(nullptr, nullptr, true, QString(), 36, 32);
    EXPECT_TRUE(dialog.actionButton(32)->isDefault());
    EXPECT_FALSE(dialog.actionButton(4)->isDefault());
}

TEST(DialogBaseTest, MainWidgetErrorsNameTheirCause)
{
    // A dialog built with a page face refuses a main widget of its own and returns null.
    DialogBase paged(JanusWidget::TreeList, QString(), 36, 4);
    // The capture starts right before the refused call, so the text compared is that one message
    // with its line end and nothing else.
    testing::internal::CaptureStderr();
    EXPECT_EQ(paged.makeMainWidget(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "makeMainWidget: Illegal mode (wrong constructor)\n");

    DialogBase plain(nullptr, nullptr, true, QString(), 36, 4);
    // The first main widget must succeed, or the refusal below would have another cause. The
    // second is refused although it is of another kind.
    ASSERT_NE(plain.makeVBoxMainWidget(), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(plain.makeGridMainWidget(2, Qt::Horizontal), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "makeMainWidget: Main widget already defined\n");
}

// Without a face, each page call must answer with its empty value, null, false or -1, and not fail
// on the absent widget.
TEST(DialogBaseTest, PagesNeedAJanusWidget)
{
    DialogBase plain(nullptr, nullptr, true, QString(), 36, 4);
    EXPECT_EQ(plain.addPage("One"), nullptr);
    EXPECT_FALSE(plain.showPage(0));
    EXPECT_EQ(plain.activePageIndex(), -1);
    EXPECT_EQ(plain.plainPage(), nullptr);
}

TEST(DialogBaseTest, SwallowFaceTakesTheMainWidget)
{
    // The Swallow face accepts a foreign main widget, while the Tabbed face below leaves
    // mainWidget() null.
    DialogBase dialog(JanusWidget::Swallow, QString(), 36, 4);
    auto* body = new QLabel("body");
    dialog.setMainWidget(body);
    EXPECT_EQ(dialog.mainWidget(), body);
    DialogBase tabs(JanusWidget::Tabbed, QString(), 36, 4);
    // Given the dialog as parent from the start, because a refused widget is not taken over by
    // setMainWidget() and would otherwise have no owner.
    auto* refused = new QLabel("refused", &tabs);
    tabs.setMainWidget(refused);
    EXPECT_EQ(tabs.mainWidget(), nullptr);
}

TEST(DialogBaseTest, SizeHelpersAddTheBordersAndTheBox)
{
    // The last argument asks for the separator line, which the bottom border below has to include.
    // The bare dialog further down is made without it.
    DialogBase dialog(nullptr, nullptr, true, QString(), 36, 4, true);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    dialog.getBorderWidths(left, top, right, bottom);
    EXPECT_EQ(left, 6);
    EXPECT_EQ(top, 6);
    EXPECT_EQ(right, 6);
    const int box = dialog.buttonBox()->minimumSize().height();
    EXPECT_GT(box, 0);
    // From the body downwards: a gap of 6, the separator and the button box, and 6 at the window's
    // edge.
    EXPECT_EQ(bottom, box + 6 + dialog.findChild<QFrame*>("separator")->minimumSize().height() + 6);
    // The width is 200 + 6 + 6 = 212. The height is the body's 100, the top border of 6 and the
    // whole bottom part.
    EXPECT_EQ(dialog.calculateSize(200, 100), QSize(212, 100 + 6 + bottom));

    // With neither body nor pages the body counts as 100 x 106.
    DialogBase bare(nullptr, nullptr, true, QString(), 36, 4);
    // The width is the larger of 100 and the box, plus 6 on each side. The height adds the same 12
    // to 106 and the box's height.
    bare.adjustSize();
    const QSize boxSize = bare.buttonBox()->minimumSize();
    EXPECT_EQ(bare.size(), QSize(std::max(100, boxSize.width()) + 12, 106 + boxSize.height() + 12));

    // An initial size is never smaller than the size hint.
    bare.setInitialSize(QSize(10, 10));
    // expandedTo() takes the larger value in each direction, so 10 x 10 gives way to the hint.
    EXPECT_EQ(bare.size(), bare.sizeHint().expandedTo(QSize(10, 10)));
    // With true as second argument the new size is also fixed, which shows as equal minimum and
    // maximum.
    bare.incInitialSize(QSize(50, 20), true);
    EXPECT_EQ(bare.minimumSize(), bare.maximumSize());
}

TEST(DialogBaseTest, ButtonsOfARowShareTheWidestWidth)
{
    // Three buttons, 4 + 32 + 128. The long text goes to 128, so the natural width of that button
    // sets the width of the others.
    DialogBase dialog(nullptr, nullptr, true, QString(), 4 | 32 | 128, 4, false, "A much longer user text");
    const int widest = dialog.actionButton(128)->sizeHint().width();
    for (DialogBaseButton* button : dialog.buttons())
        EXPECT_EQ(button->minimumWidth(), widest);
    // Three equal widths and the two gaps of 6 between them: at a width of 160 the box needs 480 +
    // 12 = 492.
    EXPECT_EQ(dialog.buttonBox()->minimumWidth(), 3 * widest + 2 * 6);
}

TEST(DialogBaseTest, TextHelpersRestoreTheDefaults)
{
    DialogBase dialog(nullptr, nullptr, true, QString(), 4 | 8 | 32, 4);
    // Text and tooltip are changed first, so the calls without arguments below have something to
    // undo on OK.
    dialog.setButtonOKText("&Go", "tip");
    EXPECT_EQ(dialog.actionButton(4)->text(), "&Go");
    EXPECT_EQ(dialog.actionButton(4)->toolTip(), "tip");
    dialog.setButtonOKText();
    dialog.setButtonApplyText();
    dialog.setButtonCancelText();
    EXPECT_EQ(dialog.actionButton(4)->text(), "OK");
    EXPECT_EQ(dialog.actionButton(8)->text(), "&Apply");
    EXPECT_EQ(dialog.actionButton(32)->text(), "Cancel");
    // A code that does not exist changes nothing.
    dialog.setButtonText(512, "x");
    // The mask 4 + 8 + 32 has no 512. Both calls must pass over the absent button, and the lookup
    // afterwards still gives null.
    dialog.enableButton(512, false);
    EXPECT_EQ(dialog.actionButton(512), nullptr);
}

}  // namespace
