// tools/tirel-ui/FieldSteps.h
// The steps that fill and pick controls (set, toggle, dblclick, tab, folder, answer) and how their targets are found.
#pragma once

#include <QString>

class QWidget;

// A target is TEXT (a control's own text or its buddy label's) or @NAME, GROUP/TEXT (inside
// the group of that title), or TEXT[N] (the N-th match in dump order, from 1; `"A b"[2]`
// when quoted). Labels and plain groups are never targets.
class FieldSteps {
public:
    // Runs the step when the verb is one of these; false for any other verb. `ok` turns false
    // when the target or entry is missing (printed as `no TARGET`).
    static bool Run(const QString& verb, const QString& argument, QWidget* front, bool& ok);
    // The control a target names in the window, or null.
    static QWidget* Find(QWidget* front, const QString& target);
    // Splits `TARGET REST`, a quoted target (with its [N]) kept whole.
    static void SplitTarget(const QString& argument, QString& target, QString& rest);
};
