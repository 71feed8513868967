// tools/tirel-ui/TransferSteps.h
// tirel-ui's `transfer URL FILE`: a download saved through the core window's save path, and the transfer window's rows.
#pragma once

#include "core/dialogs/DialogDisplay.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

class MainWindow;
class TransferWindow;

// Starts the download in the active document window as an unknown type's Save... does (the
// file dialog answered with FILE) and prints the transfer window at each refresh until the
// row is finished, then once more: `item - "NAME" status=N bar=STEP|empty loaded="..."
// remaining="..." speed="..."` per row and `label source|destination|size|transferred "TEXT"`.
class TransferSteps : public QObject, public DialogDisplay {
    Q_OBJECT
public:
    TransferSteps(MainWindow* main, const QString& url, const QString& file);
    ~TransferSteps() override;

    // Boxes are printed and take their default; the save dialog prints `filedialog name="NAME"` and
    // takes the file.
    int ShowMessageBox(const MessageBox& box) override;
    QString AskSaveFileName(QWidget* parent, const QString& startName) override;

    // Starts the download; `done` runs after the last dump (false when nothing started).
    void Start(std::function<void(bool)> done);

    // The lines of the window as it is now.
    static std::string Describe(const TransferWindow& window);

private:
    void Refreshed();

    QPointer<MainWindow> m_main;
    QString m_url;
    QString m_file;
    DialogDisplay* m_display = nullptr;
    std::function<void(bool)> m_done;
    bool m_lastDump = false;
};
