// tests/hotlist/HotListWindowFixture.h
// Test fixture of the hot-list window: a temporary home with a hot-list file, real preferences, a recording link bar.
#pragma once

#include "core/prefs/Prefs.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/window/HotListDirView.h"
#include "hotlist/window/HotListDrag.h"
#include "hotlist/window/HotListEntryView.h"
#include "hotlist/window/HotListLinkBar.h"
#include "hotlist/window/HotListView.h"
#include "hotlist/window/HotListViewItem.h"
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace tirel::test {

// Records what the window asks of its link bar, as "call id" lines.
class RecordingLinkBar : public HotListLinkBar {
public:
    // Null is a legal folder here: linkFolder() then answers null and the line reads
    // "setLinkFolder -".
    void setLinkFolder(HotListItem* folder) override
    {
        m_folder = folder;
        calls.push_back("setLinkFolder " + Id(folder));
    }
    HotListItem* linkFolder() const override { return m_folder; }
    void addItem(HotListItem* item) override { calls.push_back("addItem " + Id(item)); }
    // Forgets the folder when it is the very item removed, so that linkFolder() does not hand back
    // a pointer to an item that was taken away. The comparison is by pointer, so removing another
    // item leaves m_folder as it is.
    void removeItem(HotListItem* item) override
    {
        if (item == m_folder)
            m_folder = nullptr;
        calls.push_back("removeItem " + Id(item));
    }
    void updateItem(HotListItem* folder) override { calls.push_back("updateItem " + Id(folder)); }
    void updateItemText(HotListItem* item) override { calls.push_back("updateItemText " + Id(item)); }
    void setSortOrder(int, int) override {}
    void sortButtons() override { calls.push_back("sortButtons"); }
    void clear() override
    {
        m_folder = nullptr;
        calls.push_back("clear");
    }

    static std::string Id(const HotListItem* item) { return item ? std::to_string(item->id()) : "-"; }
    // In order of arrival. Nothing empties it, and clear() itself adds a line, so a test that
    // looks at one step empties it first.
    std::vector<std::string> calls;

private:
    HotListItem* m_folder = nullptr;
};

class HotListWindowFixture : public ::testing::Test {
protected:
    // The preferences and the static hooks are ready before a window exists, so its start-up load
    // already runs against the temporary home. The hooks capture this, which is why TearDown() has
    // to take them out again.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
        const std::string folder = QFile::encodeName(home.filePath(QStringLiteral(".tirel"))).toStdString();
        prefs = std::make_unique<Prefs>((folder + "/tirel.ini").c_str(), nullptr, nullptr);
        prefs->ReadAll();
        prefs->SetUserDirectory(folder.c_str());
        // Named outright: the file follows the user folder the preferences read at first.
        prefs->SetHotListFile((folder + "/tirel.adr").c_str());
        // Stops the test here if the preferences name another file, because a window would then
        // work on a file outside the temporary home.
        ASSERT_EQ(QFile::decodeName(prefs->GetHotListFile()), FileName());
        HotListView::setBoxHook([this](const QString& caption, const QString& text) {
            boxes.push_back((caption + "|" + text).toStdString());
        });
        // Questions take the next queued answer (the default without one); choosers the next
        // queued name (cancelled without one).
        HotListView::setQuestionHook(
            [this](const QString& caption, const QString& text, const QStringList&, int defaultButton) {
                questions.push_back((caption + "|" + text).toStdString());
                if (answers.empty())
                    return defaultButton;
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            });
        HotListView::setChooserHook([this](HotListView::ChooserKind, const QString& caption, const QString& filter) {
            choosers.push_back((caption + "|" + filter).toStdString());
            if (chosen.empty())
                return QString();
            const QString name = chosen.front();
            chosen.pop_front();
            return name;
        });
        // The drag belongs to this starter: it notes the kind and the path while the object lives
        // and then deletes it, so no real drag loop runs and the test goes straight on.
        TirelDrag::setStarter([this](TirelDrag* drag) {
            dragKinds.push_back(drag->kind());
            lastDragPath = TirelDrag::decodePath(drag);
            delete drag;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the hooks, the preferences and the link bar it was given
        // still exist; a box shown during its destruction is still recorded.
        window.reset();
        HotListView::setBoxHook(nullptr);
        HotListView::setQuestionHook(nullptr);
        HotListView::setChooserHook(nullptr);
        TirelDrag::setStarter(nullptr);
        // Tests set this static to their window; left in place, it would point to a destroyed
        // window in the next test.
        HotListDrag::setSimulatedSource(nullptr);
    }

    QString FileName() const { return home.filePath(QStringLiteral(".tirel/tirel.adr")); }

    // Replaces the whole file. Call it before Open() if the start-up load is to find the bytes. A
    // failed ASSERT leaves only this function, not the calling test.
    void WriteFile(const QByteArray& bytes)
    {
        QFile file(FileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The window, shown and active, after its start-up load.
    HotListView& Open(bool show = true, QSize size = QSize(300, 400))
    {
        // On a second Open() the new window is built before the assignment destroys the earlier
        // one, so both exist for a moment.
        window =
            std::make_unique<HotListView>(nullptr, &linkBar, nullptr, nullptr, "hotlist", prefs.get(), home.path());
        window->resize(size);
        if (show) {
            window->show();
            QApplication::setActiveWindow(window.get());
        }
        RunEventLoopFor(20);
        return *window;
    }

    HotListItem* Item(int id) const { return window->itemById(id); }

    // A bookmark (or folder) of the active folder by name, made through the window.
    HotListItem* Bookmark(HotListItem* folder, const char* name, const char* url = "http://h.example/")
    {
        const QDateTime now = QDateTime::currentDateTime();
        return window->newBookmark(folder, QString::fromLatin1(name), QString::fromLatin1(url), now, now, QString());
    }
    HotListItem* Folder(HotListItem* parent, const char* name)
    {
        const QDateTime now = QDateTime::currentDateTime();
        return window->newFolder(parent, QString::fromLatin1(name), now, now, QString());
    }

    // The entry list's rows as their names, top to bottom.
    std::string EntryNames() const
    {
        // The comma goes in front of a name once there is text, so two rows give "b1,b2" and an
        // empty list gives an empty string.
        std::string names;
        const HotListEntryView* list = window->entryView();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names += (names.empty() ? "" : ",") + list->topLevelItem(i)->text(0).toStdString();
        return names;
    }
    std::string SelectedEntryNames() const
    {
        std::string names;
        const HotListEntryView* list = window->entryView();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->isSelected())
                names += (names.empty() ? "" : ",") + list->topLevelItem(i)->text(0).toStdString();
        }
        return names;
    }
    // The first row of that name, or null without one; Click() turns the null into a test failure.
    QTreeWidgetItem* EntryRow(const char* name) const
    {
        const HotListEntryView* list = window->entryView();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(0) == QLatin1String(name))
                return list->topLevelItem(i);
        }
        return nullptr;
    }
    void Click(HotListTreeView* view, QTreeWidgetItem* row, Qt::KeyboardModifiers modifiers = {},
               Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_NE(row, nullptr);
        // The row's rectangle is in viewport coordinates and the viewport receives the mouse
        // events of a scroll area, so the click goes there and not to the view.
        QTest::mouseClick(view->viewport(), button, modifiers, view->visualItemRect(row).center());
    }
    // Shows the main root's children with the items made so far.
    void ShowMainRoot() { window->rebuildViews(window->mainRoot()); }

    // Members are destroyed in reverse order, so the directory is removed last, after the
    // preferences and the window that use files in it.
    QTemporaryDir home;
    std::unique_ptr<Prefs> prefs;
    RecordingLinkBar linkBar;
    std::unique_ptr<HotListView> window;
    std::vector<std::string> boxes;
    std::vector<std::string> questions;
    std::deque<int> answers;
    std::vector<std::string> choosers;
    std::deque<QString> chosen;
    std::vector<int> dragKinds;
    QString lastDragPath;
};

}  // namespace tirel::test
