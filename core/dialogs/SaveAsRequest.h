// core/dialogs/SaveAsRequest.h
// A request for a file name to save to, answered by the installed dialog display.
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

class SaveAsRequest {
public:
    // Only the parent and the start name are kept; the caption, its text id and the filter
    // are not used.
    SaveAsRequest(QWidget* parent, const char* caption, const char* startName, int captionId, const char* filter);

    // Called by the document code after construction; does nothing.
    void EmptyHook() {}
    // Drops the text.
    static void ReleaseString(QString& text) { text.clear(); }

    // Asks for a file name, starting from the start name. True when one was chosen; false
    // also when no dialog display is installed.
    bool Execute();
    // The chosen name as Latin-1 text (empty until Execute chose one).
    QByteArray GetFileName() const { return m_chosenName.toLatin1(); }

    const QString& GetStartName() const { return m_startName; }

private:
    QWidget* m_parent = nullptr;
    QString m_startName;
    QString m_chosenName;
};
