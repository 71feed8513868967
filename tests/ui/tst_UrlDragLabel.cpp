// tests/ui/tst_UrlDragLabel.cpp
// The location label's drag threshold and payload, and what the four drag starters refuse.
#include "tests/support/TestNames.h"
#include "ui/dnd/DragStarters.h"
#include "ui/dnd/TirelDrag.h"
#include "ui/dnd/UrlDragLabel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tirel::test {
namespace {

// Takes every drag started instead of the platform.
class DragRecorder {
public:
    DragRecorder()
    {
        TirelDrag::setStarter([this](TirelDrag* drag) { drags.emplace_back(drag); });
    }
    ~DragRecorder() { TirelDrag::setStarter(nullptr); }
    std::vector<std::unique_ptr<TirelDrag>> drags;
};

struct MoveCase {
    const char* name;
    const char* url;
    int dx;
    int dy;
    size_t drags;
};

class LabelDrag : public ::testing::TestWithParam<MoveCase> {};

TEST_P(LabelDrag, StartsPastFivePixels)
{
    DragRecorder recorder;
    UrlDragLabel label(QStringLiteral("Location:"), nullptr, "location");
    label.resize(80, 20);
    label.setUrl(QString::fromLatin1(GetParam().url));
    label.setTitle(QStringLiteral("T"));
    const QPoint start(10, 10);
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, start);
    // Two moves there: a drag that started does not start again.
    for (int step = 1; step <= 2; ++step) {
        const QPointF at = QPointF(start + QPoint(GetParam().dx, GetParam().dy));
        QMouseEvent move(QEvent::MouseMove, at, label.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&label, &move);
    }
    QTest::mouseRelease(&label, Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_EQ(recorder.drags.size(), GetParam().drags);
}

INSTANTIATE_TEST_SUITE_P(Label, LabelDrag,
                         ::testing::Values(MoveCase {"sum_five_stays_a_press", "http://h/", 3, 2, 0},
                                           MoveCase {"sum_six_drags_once", "http://h/", 3, 3, 1},
                                           MoveCase {"up_left_six", "http://h/", -6, 0, 1},
                                           MoveCase {"no_address_no_drag", "", 40, 40, 0}),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST(LabelPayload, IsOneRecordOfNineLines)
{
    DragRecorder recorder;
    UrlDragLabel label(QStringLiteral("Location:"), nullptr, "location");
    label.setUrl(QStringLiteral("U"));
    label.setTitle(QStringLiteral("T"));
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    ASSERT_EQ(recorder.drags.size(), 1u);
    const TirelDrag& drag = *recorder.drags[0];
    EXPECT_EQ(drag.kind(), TirelDrag::RichUrlKind);
    EXPECT_EQ(drag.encodedData("application/tirel-hotlist"),
              "Tirel Hotlist version 2.0\n\n#URL\n\tNAME=T\n\tURL=U\n\tCREATED=0\n\tVISITED=0\n\tORDER=-1\n\n");
    EXPECT_EQ(drag.encodedData("text/uri-list"), "U\r\n");
}

TEST(LabelPayload, DescriptionAndNicknameHaveTheirPlaces)
{
    RichUrl record;
    record.url = QStringLiteral("http://h/");
    record.name = QStringLiteral("N");
    record.description = QStringLiteral("D");
    record.nickname = QStringLiteral("K");
    QByteArray bytes;
    UrlDragLabel::writeRichUrl(record, bytes);
    EXPECT_EQ(bytes,
              "Tirel Hotlist version 2.0\n\n#URL\n\tNAME=N\n\tURL=http://h/\n\tCREATED=0\n\tVISITED=0\n"
              "\tDESCRIPTION=D\n\tORDER=-1\n\tNICKNAME=K\n\n");
}

TEST(DragStarters, RefuseWhatIsMissing)
{
    DragRecorder recorder;
    QWidget source;
    StartUrlListDrag(nullptr, {"http://h/"});
    StartUrlListDrag(&source, {});
    StartUrlDrag(&source, "Tirel Hotlist version 2.0\n", QString(), {"http://h/"});
    StartNodeDrag(&source, QByteArray(), QStringLiteral("1/2"), {"http://h/"});
    StartRichUrlDrag(nullptr, RichUrl());
    EXPECT_TRUE(recorder.drags.empty());
    StartUrlListDrag(&source, {"http://h/a", "http://h/b"});
    StartUrlDrag(&source, "x", QStringLiteral("1"), {});
    StartNodeDrag(&source, "x", QStringLiteral("1/2"), {"http://h/"});
    ASSERT_EQ(recorder.drags.size(), 3u);
    EXPECT_EQ(recorder.drags[0]->kind(), TirelDrag::UrlListKind);
    EXPECT_EQ(recorder.drags[1]->kind(), TirelDrag::FolderKind);
    EXPECT_EQ(recorder.drags[2]->kind(), TirelDrag::NodeKind);
    EXPECT_EQ(recorder.drags[2]->encodedData("application/tirel-path"), QByteArray("1/2", 4));
}

}  // namespace
}  // namespace tirel::test
