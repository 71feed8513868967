// tests/ui/PrefsPageFixture.h
// Test fixture of the preference pages: stored files in a temporary home, the writes the pages make, and the outward calls.
#pragma once

#include "core/dialogs/DialogDisplay.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "ssl/store/SecurityManager.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/PreferenceTrace.h"
#include "ui/prefs/StandardDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tirel::test {

// Boxes are recorded and answered with OK.
class RecordingDisplay : public DialogDisplay {
public:
    int ShowMessageBox(const MessageBox& box) override
    {
        boxes.push_back(box.caption + QLatin1Char('|') + box.body);
        return Ok;
    }
    QString AskSaveFileName(QWidget*, const QString&) override { return QString(); }
    QStringList boxes;
};

// Choosers that answer what the test put in (or cancel), counting how often they opened.
class FakeChoosers : public StandardDialogs {
public:
    bool chooseFont(QFont& font, QWidget*, const QString&) override
    {
        ++fontsAsked;
        if (!nextFont)
            return false;
        font = *nextFont;
        return true;
    }
    bool chooseColor(QColor& color, QWidget*, const QString&) override
    {
        ++coloursAsked;
        if (!nextColour.isValid())
            return false;
        color = nextColour;
        return true;
    }
    bool chooseOpenFile(QString& path, QWidget*, const QString&) override
    {
        if (nextFile.isEmpty())
            return false;
        path = nextFile;
        return true;
    }
    bool chooseDirectory(QString& path, QWidget*, const QString&) override
    {
        if (nextDirectory.isEmpty())
            return false;
        path = nextDirectory;
        return true;
    }
    std::unique_ptr<QFont> nextFont;
    QString nextDirectory;
    QColor nextColour;
    QString nextFile;
    int fontsAsked = 0;
    int coloursAsked = 0;
};

class PrefsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
        userPath = (home.path() + QStringLiteral("/.tirel/tirel.ini")).toStdString();
        fixedPath = (home.path() + QStringLiteral("/fixed.ini")).toStdString();
        DialogDisplay::Install(&display);
        StandardDialogs::Install(&choosers);
        PreferenceTrace::SetListener([this](const QString& line) { calls.push_back(line.toStdString()); });
    }
    void TearDown() override
    {
        PagePrefs::SetOverride(nullptr);
        PreferenceTrace::SetListener(nullptr);
        StandardDialogs::Install(nullptr);
        DialogDisplay::Install(nullptr);
        if (prefs)
            prefs->Store().DropChanges();
        // A security page shown by the test leaves the store's editing copy or live manager.
        DestroySecurityManager();
    }

    static void WriteFile(const std::string& path, const std::string& text)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Reads the user file (and the fixed one) the way the program does, and records each write.
    void Load(const std::string& userText, const std::string& fixedText = std::string())
    {
        WriteFile(userPath, userText);
        WriteFile(fixedPath, fixedText);
        prefs = std::make_unique<Prefs>(userPath.c_str(), nullptr, fixedPath.c_str());
        prefs->ReadAll();
        prefs->Store().SetWriteObserver([this](const char* section, const char* key, std::string_view value, bool ok) {
            writes.push_back((ok ? "" : "refused ") + std::string(section) + "|" + key + (ok ? "=" : "") +
                             (ok ? std::string(value) : std::string()));
        });
        PagePrefs::SetOverride(prefs.get());
    }

    // The writes that start with the text ("Section|", "Section|Key="), in order.
    std::vector<std::string> WritesOf(const std::string& start) const
    {
        std::vector<std::string> found;
        for (const std::string& line : writes) {
            if (line.rfind(start, 0) == 0)
                found.push_back(line);
        }
        return found;
    }

    // Each line is among the writes, after the one before it.
    void ExpectWritesInOrder(const std::vector<std::string>& lines) const
    {
        auto from = writes.begin();
        for (const std::string& line : lines) {
            auto found = std::find(from, writes.end(), line);
            EXPECT_NE(found, writes.end()) << "missing or out of order: " << line;
            if (found != writes.end())
                from = found + 1;
        }
    }

public:
    // The control showing the text (its own or its buddy label's), the n-th such from 1.
    template <typename Control>
    static Control* Find(QWidget* root, const QString& text, int nth = 1)
    {
        int seen = 0;
        for (Control* control : root->findChildren<Control*>()) {
            QString shown;
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                shown = button->text();
            if (shown.isEmpty()) {
                for (QLabel* label : root->findChildren<QLabel*>()) {
                    if (label->buddy() == control)
                        shown = label->text();
                }
            }
            if (shown.isEmpty())
                shown = QStringLiteral("@") + control->objectName();
            if (shown == text && ++seen == nth)
                return control;
        }
        ADD_FAILURE() << "no control " << text.toStdString();
        return nullptr;
    }

protected:
    QTemporaryDir home;
    std::string userPath;
    std::string fixedPath;
    std::unique_ptr<Prefs> prefs;
    std::vector<std::string> writes;
    std::vector<std::string> calls;
    RecordingDisplay display;
    FakeChoosers choosers;
};

}  // namespace tirel::test
