// core/SaveAsRequest.h
// A request for a file name to save to, answered by the file dialog.
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

class SaveAsRequest {
public:
    // Only the start name is kept; the caption, its text id and the filter are not used.
    SaveAsRequest(QWidget* parent, const char* caption, const char* startName, int captionId, const char* filter);

    // Called by the document code after construction; does nothing.
    void EmptyHook() {}
    // Drops the text.
    static void ReleaseString(QString& text) { text.clear(); }

    // Asks for a file name, starting from the start name. True when one was chosen.
    bool Execute();
    // The chosen name as Latin-1 text (empty until Execute chose one).
    QByteArray GetFileName() const { return chosenName_.toLatin1(); }

    const QString& startName() const { return startName_; }

private:
    QString startName_;
    QString chosenName_;
};
