// tests/core/tst_SaveAsRequest.cpp
// The save-as request answered and cancelled through the real file dialog.
#include "core/SaveAsRequest.h"
#include "tests/support/EventLoop.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Waits (through the event loop) for the modal file dialog and then acts on it.
void WhenDialogShows(std::function<void(QFileDialog*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

TEST(SaveAsRequest, CancelGivesNoName)
{
    SaveAsRequest request(nullptr, "Save", "readme.jpg", 0, "*.jpg");
    request.EmptyHook();
    EXPECT_EQ(request.startName(), "readme.jpg");
    WhenDialogShows([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(request.Execute());
    EXPECT_TRUE(request.GetFileName().isEmpty());
}

TEST(SaveAsRequest, ChosenNameIsKeptAsLatin1)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QString::fromLatin1("caf\xE9.html"));
    SaveAsRequest request(nullptr, nullptr, dir.filePath("start.html").toLatin1().constData(), 7, nullptr);
    WhenDialogShows([target](QFileDialog* dialog) {
        dialog->selectFile(target);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_TRUE(request.Execute());
    EXPECT_EQ(request.GetFileName(), target.toLatin1());
    QString text = "x";
    SaveAsRequest::ReleaseString(text);
    EXPECT_TRUE(text.isEmpty());
}

}  // namespace
