// tools/tirel-ui/AnswerQueue.cpp
// The answers the steps give ahead to the next font, colour and file choosers; unanswered ones are cancelled.
#include "AnswerQueue.h"

#include "StepRunner.h"
#include "WidgetDump.h"

// Lets scripted steps answer font, colour, file and directory choosers in the user's place. Add
// checks an answer and stores it in one shared list as its kind, a blank and the value; a chooser
// prints its line, then pulls the first entry of its kind through Take. When nothing waits or the
// answer declines, the chooser returns false and leaves the caller's variable untouched, so an
// answer must be added before the step that opens its dialog.
AnswerQueue& AnswerQueue::Instance()
{
    static AnswerQueue queue;
    return queue;
}

bool AnswerQueue::Add(const QString& answer)
{
    const qsizetype blank = answer.indexOf(QLatin1Char(' '));
    // Only the first blank splits, so `file /tmp/a b` keeps `/tmp/a b` even without quotes.
    const QString kind = blank < 0 ? answer : answer.left(blank);
    QString value = blank < 0 ? QString() : answer.mid(blank + 1);
    // A value with blanks (a font's family, a path) may come in double quotes.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    // Take returns an empty string to say that nothing waits, so an empty value can't be queued.
    if (value.isEmpty())
        return false;
    if (kind == QLatin1String("font")) {
        if (value != QLatin1String("cancel") && value.split(QLatin1Char(',')).size() != 4)
            return false;
    } else if (kind == QLatin1String("color")) {
        if (value != QLatin1String("cancel") && !QColor::isValidColorName(value))
            return false;
    } else if (kind != QLatin1String("file") && kind != QLatin1String("directory")) {
        return false;
    }
    m_answers.append(kind + QLatin1Char(' ') + value);
    return true;
}

QString AnswerQueue::Take(const QString& kind)
{
    for (qsizetype index = 0; index < m_answers.size(); ++index) {
        // Entries of other kinds are skipped and keep their place, so order counts only within a
        // kind.
        if (m_answers[index].startsWith(kind + QLatin1Char(' '))) {
            const QString value = m_answers[index].mid(kind.size() + 1);
            m_answers.removeAt(index);
            return value;
        }
    }
    return QString();
}

bool AnswerQueue::chooseFont(QFont& font, QWidget*, const QString& caption)
{
    StepRunner::Print("fontdialog " + DumpQuoted(caption));
    // Both `cancel` and an empty string split into one part, so the size test covers them
    // together.
    const QStringList parts = Take(QStringLiteral("font")).split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    QFont chosen(parts[0]);
    // Text that is no number gives 0 from toInt and becomes 1, as Qt wants a pixel size above
    // zero.
    chosen.setPixelSize(qMax(1, parts[1].toInt()));
    chosen.setWeight(static_cast<QFont::Weight>(qBound(1, parts[2].toInt(), 1000)));
    chosen.setItalic(parts[3] == QLatin1String("1"));
    font = chosen;
    return true;
}

bool AnswerQueue::chooseColor(QColor& color, QWidget*, const QString& caption)
{
    StepRunner::Print("colordialog " + DumpQuoted(caption));
    const QString value = Take(QStringLiteral("color"));
    if (value.isEmpty() || value == QLatin1String("cancel"))
        return false;
    color = QColor(value);
    return true;
}

bool AnswerQueue::chooseOpenFile(QString& path, QWidget*, const QString& caption)
{
    StepRunner::Print("filedialog " + DumpQuoted(caption));
    const QString value = Take(QStringLiteral("file"));
    if (value.isEmpty() || value == QLatin1String("-"))
        return false;
    path = value;
    return true;
}

bool AnswerQueue::chooseSaveFile(QString& path, QWidget*, const QString& caption, const QString& name,
                                 const QString& filter, const QString&)
{
    StepRunner::Print("filedialog " + DumpQuoted(caption) + " name=" + DumpQuoted(name) +
                      " filter=" + DumpQuoted(filter));
    // Open and save choosers draw on the same `file` answers, so these must be queued in the order
    // the dialogs appear.
    const QString value = Take(QStringLiteral("file"));
    if (value.isEmpty() || value == QLatin1String("-"))
        return false;
    path = value;
    return true;
}

bool AnswerQueue::chooseDirectory(QString& path, QWidget*, const QString& caption)
{
    StepRunner::Print("directorydialog " + DumpQuoted(caption));
    const QString value = Take(QStringLiteral("directory"));
    if (value.isEmpty() || value == QLatin1String("-"))
        return false;
    path = value;
    return true;
}
