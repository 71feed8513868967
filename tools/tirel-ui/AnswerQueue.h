// tools/tirel-ui/AnswerQueue.h
// The answers the steps give ahead to the next font, colour and file choosers; unanswered ones are cancelled.
#pragma once

#include "ui/prefs/StandardDialogs.h"

#include <QStringList>

// `answer font FAMILY,PIXELS,WEIGHT,ITALIC|cancel`, `answer color #rrggbb|cancel`,
// `answer file PATH|-`, `answer directory PATH|-`. Each chooser prints its line (`fontdialog "CAPTION"`...) and takes
// the first answer of its kind.
class AnswerQueue : public StandardDialogs {
public:
    static AnswerQueue& Instance();

    // False for an answer of no known kind or form.
    bool Add(const QString& answer);

    bool chooseFont(QFont& font, QWidget* parent, const QString& caption) override;
    bool chooseColor(QColor& color, QWidget* parent, const QString& caption) override;
    bool chooseOpenFile(QString& path, QWidget* parent, const QString& caption) override;
    // Prints `filedialog "CAPTION" name="NAME" filter="FILTER"`.
    bool chooseSaveFile(QString& path, QWidget* parent, const QString& caption, const QString& name,
                        const QString& filter, const QString& objectName) override;
    bool chooseDirectory(QString& path, QWidget* parent, const QString& caption) override;

private:
    // The first waiting answer of the kind, removed; empty when none waits.
    QString Take(const QString& kind);

    QStringList m_answers;
};
