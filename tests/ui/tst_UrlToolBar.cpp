// tests/ui/tst_UrlToolBar.cpp
// The address toolbar and its progress widgets: zoom texts, counters past their totals, progress messages, security levels, texts of bytes, speed and the clock.
#include "tests/ui/UiFixture.h"
#include "core/prefs/Prefs.h"
#include "ui/toolbars/ClockLabel.h"
#include "ui/toolbars/DocProgress.h"
#include "ui/toolbars/ImageStateButton.h"
#include "ui/toolbars/ProgressLabel.h"
#include "ui/toolbars/ToolBarButton.h"
#include "ui/toolbars/UrlToolBar.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace tirel::test {
namespace {

class UrlToolBarTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        owner = std::make_unique<QMainWindow>();
        toolbar = new UrlToolBar(owner.get(), nullptr, "URL toolbar");
        owner->addToolBar(Qt::BottomToolBarArea, toolbar);
        owner->resize(1200, 200);
        owner->show();
    }
    void TearDown() override
    {
        owner.reset();
        UiFixture::TearDown();
    }
    QString Text(const char* name) const { return toolbar->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    DocProgress* Progress() const { return toolbar->findChild<DocProgress*>(); }

    std::unique_ptr<QMainWindow> owner;
    UrlToolBar* toolbar = nullptr;
};

struct ZoomCase {
    const char* name;
    QString text;
    std::optional<int> percent;
};

class ZoomTest : public UrlToolBarTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, ReturnInTheFieldAsksForTheFactorOrNothing)
{
    QSignalSpy zoom(toolbar, &UrlToolBar::newZoomFactor);
    QLineEdit* line = toolbar->zoomField()->lineEdit();
    line->clear();
    QTest::keyClicks(line, GetParam().text);
    QTest::keyClick(line, Qt::Key_Return);
    if (GetParam().percent) {
        ASSERT_EQ(zoom.count(), 1);
        EXPECT_EQ(zoom.first().first().toInt(), *GetParam().percent);
    } else {
        EXPECT_EQ(zoom.count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ZoomTest,
                         ::testing::Values(ZoomCase {"number", QStringLiteral("135"), 135},
                                           ZoomCase {"percent", QStringLiteral("135%"), 135},
                                           ZoomCase {"listed", QStringLiteral("200%"), 200},
                                           ZoomCase {"letters", QStringLiteral("abc"), std::nullopt},
                                           ZoomCase {"lone_percent", QStringLiteral("%"), std::nullopt},
                                           ZoomCase {"empty", QString(), std::nullopt},
                                           ZoomCase {"two_percents", QStringLiteral("5%%"), std::nullopt},
                                           ZoomCase {"too_big", QStringLiteral("99999999999"), std::nullopt}),
                         [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST_F(UrlToolBarTest, ZoomFieldHoldsItsTextsAndStartsAtAHundred)
{
    EXPECT_EQ(toolbar->zoomField()->count(), 21);
    EXPECT_EQ(toolbar->zoomField()->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(UrlToolBar::zoomTexts().first(), QStringLiteral("20%"));
    EXPECT_EQ(UrlToolBar::zoomTexts().last(), QStringLiteral("1000%"));
}

TEST_F(UrlToolBarTest, CountersNeverShowMoreThanTheyHave)
{
    toolbar->startLoading();
    EXPECT_TRUE(toolbar->isLoading());
    EXPECT_EQ(Text("images progress"), QStringLiteral("0:0"));
    EXPECT_EQ(Text("time passed"), QStringLiteral("00:00"));
    // Bytes above the total raise it to bytes + 1: never complete before the end.
    toolbar->setTotalData(3000);
    toolbar->setProgress(5000);
    EXPECT_EQ(toolbar->totalData(), 5001);
    EXPECT_EQ(Progress()->progress(), 5000);
    EXPECT_EQ(Progress()->total(), 5001);
    EXPECT_EQ(Text("byte progress"), QStringLiteral("4 kB"));
    // 64-bit counts.
    toolbar->setProgress(5000000000LL);
    EXPECT_EQ(toolbar->bytesLoaded(), 5000000000LL);
    EXPECT_EQ(Text("byte progress"), QStringLiteral("4882812 kB"));
    // A total of 0 is unknown.
    toolbar->setTotalData(0);
    EXPECT_EQ(Progress()->total(), 0);
    // More pending than there are images: none loaded, never below 0.
    toolbar->setImagesCount(3);
    toolbar->setImagesPending(5);
    EXPECT_EQ(Text("images progress"), QStringLiteral("0:3"));
    toolbar->setImagesPending(1);
    EXPECT_EQ(Text("images progress"), QStringLiteral("2:3"));
    toolbar->stopLoading();
    EXPECT_FALSE(toolbar->isLoading());
    EXPECT_EQ(Progress()->progress(), 0);
}

TEST_F(UrlToolBarTest, LongAndMultiLineMessagesStayOneLineAndDoNotWidenTheBar)
{
    toolbar->startLoading();
    const int width = toolbar->sizeHint().width();
    toolbar->setProgressMessage(QString(100000, QLatin1Char('x')) + QStringLiteral("\nsecond <b>line</b>"));
    EXPECT_FALSE(Text("status").contains(QLatin1Char('\n')));
    EXPECT_EQ(toolbar->findChild<QLabel*>(QStringLiteral("status"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(toolbar->sizeHint().width(), width);
}

struct MessageCase {
    const char* name;
    const char* message;
    bool intoHistory;
};

class ProgressMessageTest : public UrlToolBarTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ProgressMessageTest, OnlyHttpAndHttpsAddressesEnterTheHistory)
{
    toolbar->setProgressMessage(QString::fromLatin1(GetParam().message));
    EXPECT_EQ(toolbar->historyField()->count(), GetParam().intoHistory ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Messages, ProgressMessageTest,
                         ::testing::Values(MessageCase {"http", "http://a.example/", true},
                                           MessageCase {"secure_capitals", "HTTPS://a.example/", true},
                                           MessageCase {"secure_one_slash", "https:/a.example", false},
                                           MessageCase {"words", "Loading page", false}),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(UrlToolBarTest, SecurityLevelsMapToFourStates)
{
    QSignalSpy states(toolbar, &UrlToolBar::setToolbarSecurityState);
    for (int level : {0, 1, 2, 3, 4, 5, 6, 7, -1})
        toolbar->slotSetSecurityLevel(level, QStringLiteral("t"));
    std::vector<int> got;
    for (const QList<QVariant>& call : states)
        got.push_back(call.first().toInt());
    EXPECT_EQ(got, (std::vector<int> {0, 1, 1, 2, 2, 3, 3, 0, 0}));
}

TEST_F(UrlToolBarTest, LayoutsShowAndHideTheirParts)
{
    QLabel* location = toolbar->findChild<QLabel*>(QStringLiteral("location"));
    toolbar->setButtonLayout(0);
    EXPECT_FALSE(location->isVisibleTo(toolbar));
    EXPECT_TRUE(toolbar->zoomField()->isVisibleTo(toolbar));
    toolbar->setButtonLayout(1);
    EXPECT_TRUE(location->isVisibleTo(toolbar));
    EXPECT_FALSE(toolbar->zoomField()->isVisibleTo(toolbar));
    EXPECT_FALSE(toolbar->findChild<QWidget*>(QStringLiteral("security"))->isVisibleTo(toolbar));
    // Another value changes only the heights.
    toolbar->setButtonLayout(7);
    EXPECT_EQ(toolbar->buttonLayout(), 1);
    toolbar->setButtonLayout(2);
    EXPECT_TRUE(location->isVisibleTo(toolbar));
    EXPECT_TRUE(toolbar->findChild<QWidget*>(QStringLiteral("security"))->isVisibleTo(toolbar));
}

struct ButtonTypeCase {
    const char* name;
    int type;
    int look;
};

class ButtonTypeTest : public UrlToolBarTest, public ::testing::WithParamInterface<ButtonTypeCase> {};

TEST_P(ButtonTypeTest, ProgressButtonTypeGivesTheLook)
{
    prefs->SetProgressButtonType(GetParam().type);
    toolbar->reconfigure();
    for (ToolBarButton* button : toolbar->findChildren<ToolBarButton*>())
        EXPECT_EQ(button->look(), GetParam().look) << button->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Types, ButtonTypeTest,
                         ::testing::Values(ButtonTypeCase {"images", 0, 1}, ButtonTypeCase {"text", 1, 2},
                                           ButtonTypeCase {"both", 2, 3}, ButtonTypeCase {"other", -1, 3},
                                           ButtonTypeCase {"large", 9, 3}),
                         [](const ::testing::TestParamInfo<ButtonTypeCase>& info) {
                             return std::string(info.param.name);
                         });

// The four buttons of the toolbar (security, image, document, stop) after reconfigure with
// "Progress Button Type", "Button Border" and "Button Width Type".
struct LookCase {
    const char* name;
    int type;
    int border;
    int widthType;
    bool bordered;
    bool equalWidths;
};

class ReconfigureTest : public UrlToolBarTest, public ::testing::WithParamInterface<LookCase> {
protected:
    QList<ToolBarButton*> Buttons() const
    {
        QList<ToolBarButton*> buttons;
        for (const char* name : {"security", "imageloading", "document", "stop loading"})
            buttons.append(toolbar->findChild<ToolBarButton*>(QString::fromLatin1(name)));
        return buttons;
    }
};

TEST_P(ReconfigureTest, BordersAndWidthsFollowThePreferences)
{
    const LookCase& c = GetParam();
    prefs->SetProgressButtonType(c.type);
    prefs->SetButtonBorder(c.border);
    prefs->SetButtonWidthType(c.widthType);
    toolbar->reconfigure();
    int widest = 0;
    for (ToolBarButton* button : Buttons()) {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->hasBorder(), c.bordered) << button->objectName().toStdString();
        widest = std::max(widest, button->sizeHint().width());
    }
    for (ToolBarButton* button : Buttons()) {
        if (c.equalWidths) {
            EXPECT_EQ(button->minimumWidth(), widest) << button->objectName().toStdString();
            EXPECT_EQ(button->maximumWidth(), widest) << button->objectName().toStdString();
        } else {
            EXPECT_EQ(button->minimumWidth(), 0) << button->objectName().toStdString();
            EXPECT_EQ(button->maximumWidth(), QWIDGETSIZE_MAX) << button->objectName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ReconfigureTest,
                         ::testing::Values(LookCase {"borderless_natural", 2, 0, 0, false, false},
                                           LookCase {"bordered_equal", 2, 1, 1, true, true},
                                           LookCase {"text_borderless_equal", 1, 0, 1, false, true},
                                           // Images alone keep their own widths whatever the type.
                                           LookCase {"images_stay_natural", 0, 1, 1, true, false},
                                           LookCase {"other_width_type_is_equal", 2, 1, 7, true, true}),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

// A second reconfigure undoes the first's fixed widths, and keeps the layout chosen meanwhile.
TEST_F(UrlToolBarTest, ReconfigureAgainReturnsToNaturalWidthsAndKeepsTheLayout)
{
    prefs->SetProgressButtonType(2);
    prefs->SetButtonWidthType(1);
    toolbar->reconfigure();
    auto* security = toolbar->findChild<ToolBarButton*>(QStringLiteral("security"));
    ASSERT_NE(security, nullptr);
    EXPECT_EQ(security->minimumWidth(), security->maximumWidth());
    toolbar->setButtonLayout(1);
    prefs->SetButtonWidthType(0);
    toolbar->reconfigure();
    EXPECT_EQ(security->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(toolbar->buttonLayout(), 1);
    EXPECT_FALSE(toolbar->zoomField()->isVisibleTo(toolbar));
    EXPECT_TRUE(toolbar->findChild<QLabel*>(QStringLiteral("location"))->isVisibleTo(toolbar));
    // The layout chosen last is the start of later toolbars: back to the usual one.
    toolbar->setButtonLayout(2);
}

// The right press opens the toolbar's own menu; the context-menu event that follows on the
// same widgets opens nothing else (the window's list of bars would open over it).
TEST_F(UrlToolBarTest, TheContextMenuEventAfterTheRightPressOpensNoOtherMenu)
{
    for (const char* name : {"location", "security", "imageloading", "document"}) {
        auto* target = toolbar->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(target, nullptr) << name;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), target->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(target, &event);
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr) << name;
        if (popup)
            popup->close();
    }
}

TEST(ProgressTextsTest, BytesSpeedAndClock)
{
    EXPECT_EQ(UrlToolBar::ByteText(1023), QStringLiteral("1023 B"));
    EXPECT_EQ(UrlToolBar::ByteText(1024), QStringLiteral("1 kB"));
    EXPECT_EQ(UrlToolBar::ByteText(1048575), QStringLiteral("1023 kB"));
    EXPECT_EQ(UrlToolBar::SpeedText(2048, 1), QStringLiteral("  2.0 kB/s"));
    EXPECT_EQ(UrlToolBar::SpeedText(500, 2), QStringLiteral("250 B/s"));
    EXPECT_EQ(UrlToolBar::SpeedText(500, 0), QString());
    EXPECT_EQ(UrlToolBar::SpeedText(0, 5), QString());
    EXPECT_EQ(ClockLabel::TimeText(QTime(0, 5), false), QStringLiteral("12:05 AM"));
    EXPECT_EQ(ClockLabel::TimeText(QTime(12, 30), false), QStringLiteral("12:30 PM"));
    EXPECT_EQ(ClockLabel::TimeText(QTime(13, 7), false), QStringLiteral("01:07 PM"));
    EXPECT_EQ(ClockLabel::TimeText(QTime(0, 5), true), QStringLiteral("00:05"));
    EXPECT_EQ(ClockLabel::TimeText(QTime(12, 30), true), QStringLiteral("12:30"));
    EXPECT_EQ(ClockLabel::TimeText(QTime(13, 7), true), QStringLiteral("13:07"));
}

TEST_F(UrlToolBarTest, ImageButtonCyclesOffShowLoad)
{
    ImageStateButton* button = toolbar->findChild<ImageStateButton*>();
    ASSERT_NE(button, nullptr);
    button->setState(ImageStateButton::Off);
    QSignalSpy changed(toolbar, &UrlToolBar::imageStateChanged);
    button->click();
    button->click();
    button->click();
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed[0].first().toInt(), 1);
    EXPECT_EQ(changed[1].first().toInt(), 2);
    EXPECT_EQ(changed[2].first().toInt(), 0);
}

}  // namespace
}  // namespace tirel::test
