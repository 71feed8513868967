// tools/tirel-ui/FieldSteps.cpp
// The steps that fill and pick controls (set, toggle, dblclick, tab, folder, answer) and how their targets are found.
#include "FieldSteps.h"

#include "AnswerQueue.h"
#include "StepRunner.h"
#include "WidgetDump.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// QAbstractButton covers push buttons, check boxes and radio buttons alike. Find counts only
// widgets that pass here, so a label with the same text does not shift the N of TEXT[N]. A kind
// that SetValue learns must be listed here too, or Find will not return it.
bool IsControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
        qobject_cast<const QComboBox*>(widget) || qobject_cast<const QSpinBox*>(widget) ||
        qobject_cast<const QListWidget*>(widget) || qobject_cast<const QTreeWidget*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

// Climbs the whole parent chain, so a control in a nested group also matches the title of an outer
// one. The title is compared as stored, including any ampersand that marks a shortcut.
bool InGroup(const QWidget* widget, const QString& title)
{
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (auto* group = qobject_cast<const QGroupBox*>(above); group && group->title() == title)
            return true;
    }
    return false;
}

// Strips one pair of quotes and only when both ends have one. The length check keeps a lone quote,
// which both starts and ends the text, from being cut.
QString Unquoted(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

// The value of a text step: "\n" in it is a line break.
QString StepText(const QString& value)
{
    QString text = value;
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return text;
}

QString Printed(const QString& target)
{
    return target;
}

// Returns false when the value does not suit the control, which Run reports as a missing value.
// The more special class has to be tested first where classes derive from each other.
bool SetValue(QWidget* widget, const QString& value)
{
    // A radio button is also a QAbstractButton, so this test comes before the general one. Only
    // "1" is taken: a radio button goes off when another of its group is picked.
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        if (value != QLatin1String("1"))
            return false;
        radio->setChecked(true);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Any value but 0 and 1 fails here instead of quietly counting as off.
        if (!button->isCheckable() || (value != QLatin1String("0") && value != QLatin1String("1")))
            return false;
        button->setChecked(value == QLatin1String("1"));
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
        return true;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        text->setPlainText(StepText(value));
        return true;
    }
    if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        text->setPlainText(StepText(value));
        return true;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        bool number = false;
        // Empty or non-numeric text leaves number false. A number out of range still succeeds,
        // because QSpinBox clamps it: 500 in a box of 0 to 99 becomes 99.
        const int wanted = value.toInt(&number);
        if (!number)
            return false;
        spin->setValue(wanted);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An entry with blanks may come in double quotes.
        int index = combo->findText(value, Qt::MatchExactly);
        if (index < 0)
            index = combo->findText(Unquoted(value), Qt::MatchExactly);
        if (index >= 0) {
            combo->setCurrentIndex(index);
            return true;
        }
        if (!combo->isEditable())
            return false;
        // Only the lookup ignores quotes; free text goes into the edit field exactly as the step
        // gave it.
        combo->setEditText(value);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // An entry's text may hold blanks, so it can come quoted.
        const QList<QListWidgetItem*> found = list->findItems(Unquoted(value), Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        list->setCurrentItem(found.first());
        found.first()->setSelected(true);
        return true;
    }
    return false;
}

QListWidgetItem* Entry(QWidget* widget, const QString& entry)
{
    auto* list = qobject_cast<QListWidget*>(widget);
    if (!list)
        return nullptr;
    const QList<QListWidgetItem*> found = list->findItems(Unquoted(entry), Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

// An unquoted target ends at the first blank, a quoted one at the first blank after its closing
// quote. `"A b"[2] 1` closes at index 4 and splits at index 8, giving `"A b"[2]` and `1`. Without
// a split point the whole argument is the target and the rest is empty.
void FieldSteps::SplitTarget(const QString& argument, QString& target, QString& rest)
{
    qsizetype end = -1;
    if (argument.startsWith(QLatin1Char('"'))) {
        const qsizetype close = argument.indexOf(QLatin1Char('"'), 1);
        end = close < 0 ? -1 : argument.indexOf(QLatin1Char(' '), close);
    } else {
        end = argument.indexOf(QLatin1Char(' '));
    }
    target = end < 0 ? argument : argument.left(end);
    rest = end < 0 ? QString() : argument.mid(end + 1);
}

// Tries the forms in a fixed order: the index is cut off, then @NAME, then the whole text, then
// GROUP/TEXT. An index of 0 finds nothing, as the count of matches starts at 1.
QWidget* FieldSteps::Find(QWidget* front, const QString& target)
{
    QString text = target;
    int nth = 1;
    static const QRegularExpression indexed(QStringLiteral("^(.*)\\[(\\d+)\\]$"));
    // The index must go before the quotes do: `"A b"[2]` ends in a bracket, so Unquoted would
    // leave it alone.
    if (const QRegularExpressionMatch match = indexed.match(text); match.hasMatch()) {
        text = match.captured(1);
        nth = match.captured(2).toInt();
    }
    text = Unquoted(text);
    const std::vector<QWidget*> order = DumpOrder(front);
    auto pick = [&](auto&& accept) -> QWidget* {
        int seen = 0;
        for (QWidget* widget : order) {
            // The order of the tests matters: seen rises only for a control that was accepted.
            if (IsControl(widget) && accept(widget) && ++seen == nth)
                return widget;
        }
        return nullptr;
    };
    if (text.startsWith(QLatin1Char('@'))) {
        const QString name = text.mid(1);
        return pick([&](QWidget* widget) { return widget->objectName() == name; });
    }
    // The whole text is tried before any split, so a control that really reads "Read/Write" is
    // found by that text.
    if (QWidget* found = pick([&](QWidget* widget) { return ShownText(widget) == text; }))
        return found;
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return nullptr;
    const QString group = text.left(slash);
    const QString inner = text.mid(slash + 1);
    return pick([&](QWidget* widget) {
        return InGroup(widget, group) &&
            (inner.startsWith(QLatin1Char('@')) ? widget->objectName() == inner.mid(1) : ShownText(widget) == inner);
    });
}

// The return value says whether the verb belongs here, ok whether the step worked. A missing
// target therefore returns true with ok false. Nothing here sets ok to true, so the caller must do
// that beforehand.
bool FieldSteps::Run(const QString& verb, const QString& argument, QWidget* front, bool& ok)
{
    auto missing = [&](const QString& what) {
        StepRunner::Print("no " + what.toStdString());
        ok = false;
        return true;
    };
    if (verb == QLatin1String("answer")) {
        if (!AnswerQueue::Instance().Add(argument))
            return missing(argument);
        return true;
    }
    if (verb == QLatin1String("tab") || verb == QLatin1String("folder")) {
        if (!front)
            return missing(QStringLiteral("window"));
        // The whole argument is the wanted text, so blanks in it work with or without quotes.
        const QString wanted = Unquoted(argument);
        for (QWidget* widget : DumpOrder(front)) {
            if (auto* tabs = qobject_cast<QTabWidget*>(widget); tabs && verb == QLatin1String("tab")) {
                for (int index = 0; index < tabs->count(); ++index) {
                    if (tabs->tabText(index) == wanted) {
                        tabs->setCurrentIndex(index);
                        return true;
                    }
                }
            }
            if (auto* list = qobject_cast<QListWidget*>(widget);
                list && verb == QLatin1String("folder") && list->objectName() == QLatin1String("folders")) {
                for (int row = 0; row < list->count(); ++row) {
                    if (list->item(row)->text() == wanted) {
                        list->setCurrentRow(row);
                        return true;
                    }
                }
            }
        }
        return missing(argument);
    }
    // Foreign verbs must leave before the window check, or they would be reported as a missing
    // window.
    if (verb != QLatin1String("set") && verb != QLatin1String("toggle") && verb != QLatin1String("dblclick"))
        return false;
    if (!front)
        return missing(QStringLiteral("window"));
    QString target;
    QString rest;
    SplitTarget(argument, target, rest);
    QWidget* widget = Find(front, target);
    if (!widget)
        return missing(target);
    // A disabled control is printed as a result and ok is left alone, so the step does not count
    // as failed.
    if (!widget->isEnabled()) {
        StepRunner::Print("disabled " + Printed(target).toStdString());
        return true;
    }
    if (verb == QLatin1String("set")) {
        if (!SetValue(widget, rest))
            return missing(rest);
        return true;
    }
    QListWidgetItem* item = Entry(widget, rest);
    if (!item)
        return missing(rest);
    if (!(item->flags() & Qt::ItemIsEnabled)) {
        StepRunner::Print("disabled " + rest.toStdString());
        return true;
    }
    QListWidget* list = item->listWidget();
    if (verb == QLatin1String("toggle")) {
        // A checkable entry flips its check mark, and a partly checked one becomes checked. Other
        // entries flip their selection.
        if (item->flags() & Qt::ItemIsUserCheckable)
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        else
            item->setSelected(!item->isSelected());
        return true;
    }
    // No mouse event is sent, just the signal. The entry becomes current first, so a listener that
    // asks the list for its current item gets this one.
    list->setCurrentItem(item);
    emit list->itemDoubleClicked(item);
    return true;
}
