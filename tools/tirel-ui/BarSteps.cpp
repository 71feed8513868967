// tools/tirel-ui/BarSteps.cpp
// tirel-ui's button-bar and window-bar commands: their dumps, pointer and key steps on the bars' buttons, and the bars' signals.
#include "BarSteps.h"

#include "MainSteps.h"
#include "MenuDump.h"
#include "StepRunner.h"
#include "WidgetDump.h"

#include "ui/document/DocumentWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/toolbars/ButtonManager.h"
#include "ui/toolbars/ButtonToolBar.h"
#include "ui/toolbars/ToolArrowButton.h"
#include "ui/toolbars/ToolBarButton.h"
#include "ui/toolbars/ToolBarSeparator.h"
#include "ui/windowbar/WindowButton.h"
#include "ui/windowbar/WindowButtonManager.h"
#include "ui/windowbar/WindowToolBar.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <climits>

namespace {

// Drives and reports on a main window's button bar or window bar, whichever m_kind selects, for
// scripted steps. Step reads a verb, Resolve turns the target words into a widget and a point, and
// made-up pointer and key events go there, while the dumps write the bar's state as text. MoveTo
// remembers the widget under the pointer and the pointer's global position, and a press is
// remembered until its release, so hover, press and release steps build on one another.
std::string Geometry(const QRect& rect)
{
    return "geom=" + std::to_string(rect.x()) + "," + std::to_string(rect.y()) + "," + std::to_string(rect.width()) +
        "," + std::to_string(rect.height());
}

std::string Flag(const char* name, bool on)
{
    return std::string(" ") + name + (on ? "=1" : "=0");
}

std::string Size(const QSize& size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

std::string ArrowLine(const ToolArrowButton* arrow)
{
    if (!arrow)
        return "  button arrow \"\" shown=0 geom=0,0,0,0\n";
    // isHidden tells whether the widget itself was hidden; unlike isVisible it doesn't change with
    // a hidden parent.
    return "  button arrow \"\"" + Flag("shown", !arrow->isHidden()) + " " + Geometry(arrow->geometry()) + "\n";
}

}  // namespace

// Connects only the signals of the bar that `kind` names. With a null main window nothing is
// connected, Manager returns null and Dump returns an empty string.
BarSteps::BarSteps(MainWindow* main, MainSteps* mainSteps, Kind kind)
    : m_main(main),
      m_mainSteps(mainSteps),
      m_kind(kind)
{
    if (!main)
        return;
    if (kind == Kind::Buttons && main->buttonBar()) {
        ButtonManager* manager = main->buttonBar()->manager();
        for (QWidget* widget : manager->widgets()) {
            auto* button = qobject_cast<ToolBarButton*>(widget);
            // The property is read once and copied into the lambda, so changing it later doesn't
            // change the printed line. Buttons without it print no call.
            const QByteArray slot = button ? button->property("tirelSlot").toByteArray() : QByteArray();
            if (!slot.isEmpty())
                connect(button, &QAbstractButton::clicked, this,
                        [slot] { StepRunner::Print("call " + slot.toStdString()); });
        }
    }
    if (WindowToolBar* bar = main->windowBar(); bar && kind == Kind::Windows) {
        // Passing `this` as the context drops the connection when this object goes, which the
        // lambda needs because it calls WindowNumber.
        connect(bar, &WindowToolBar::clicked, this, [this](QWidget* window, bool on) {
            StepRunner::Print("signal clicked(" + std::to_string(WindowNumber(window)) + "," + (on ? "1" : "0") + ")");
        });
        connect(bar, &WindowToolBar::buttonBorderCrossed, this,
                [](const QString& text) { StepRunner::Print("signal buttonBorderCrossed(" + DumpQuoted(text) + ")"); });
        connect(bar, &WindowToolBar::buttonsHidden, this, [](bool hidden) {
            StepRunner::Print(std::string("signal buttonsHidden(") + (hidden ? "1" : "0") + ")");
        });
    }
}

BarSteps::~BarSteps() = default;

// Gives the one-based position in the main window's document list, or 0 for a window that isn't in
// it. The same numbers serve as targets in Resolve.
int BarSteps::WindowNumber(const QWidget* window) const
{
    const QList<DocumentWindow*> windows = m_main ? m_main->documentWindows() : QList<DocumentWindow*>();
    for (int i = 0; i < windows.size(); ++i) {
        if (windows[i] == window)
            return i + 1;
    }
    return 0;
}

// The two managers are returned as a plain QWidget, so callers cast back by m_kind; the cast must
// match the branch taken here.
QWidget* BarSteps::Manager() const
{
    if (!m_main)
        return nullptr;
    if (m_kind == Kind::Buttons)
        return m_main->buttonBar() ? m_main->buttonBar()->manager() : nullptr;
    return m_main->windowBar() ? m_main->windowBar()->manager() : nullptr;
}

void BarSteps::Place(int width, bool vertical)
{
    QWidget* manager = Manager();
    if (!manager || !m_main)
        return;
    m_width = width;
    // If the manager's parent is no tool bar, the docking is skipped but the resizing below still
    // runs.
    auto* bar = qobject_cast<QToolBar*>(manager->parentWidget());
    if (vertical && bar)
        m_main->addToolBar(Qt::LeftToolBarArea, bar);
    // The main window grows or shrinks until the manager has the width (the height when vertical).
    for (int round = 0; round < 4; ++round) {
        // Layouts take up a new window size through events, so each round spins before it measures
        // the manager again.
        StepRunner::Spin(30);
        const int have = vertical ? manager->height() : manager->width();
        if (have == width)
            break;
        // The window is changed by what the manager lacks or has too much of: with 300 asked, a
        // window of 800 and a manager of 780, it becomes 800 + 300 - 780 = 320. The next round
        // corrects what is left, and four rounds bound the loop when a minimum size keeps the goal
        // out of reach.
        const QSize size = m_main->size();
        m_main->resize(vertical ? size.width() : std::max(1, size.width() + width - have),
                       vertical ? std::max(1, size.height() + width - have) : size.height());
    }
    // The last round may end with a resize, so events get one more turn before the layout is
    // refreshed.
    StepRunner::Spin(30);
    if (m_kind == Kind::Buttons)
        static_cast<ButtonManager*>(manager)->updateLayout();
    else
        static_cast<WindowButtonManager*>(manager)->updateLayout();
}

std::string BarSteps::DumpButtonBar(const ButtonToolBar* bar)
{
    if (!bar)
        return "no button bar\n";
    const ButtonManager* manager = bar->manager();
    std::string out = "bar - " + DumpQuoted(bar->windowTitle()) + " options=" + std::to_string(manager->options()) +
        " rows=" + std::to_string(manager->rows()) + " size=" + Size(manager->size()) + "\n";
    for (const QWidget* widget : manager->widgets()) {
        if (auto* button = qobject_cast<const ToolBarButton*>(widget)) {
            out += "  button " + DumpQuoted(button->objectName()) + " " + DumpQuoted(button->text()) +
                " id=" + std::to_string(button->property("tirelId").toInt()) + Flag("shown", !button->isHidden()) +
                Flag("enabled", button->isEnabled()) + " look=" + std::to_string(button->look()) +
                Flag("raise", button->autoRaise()) + Flag("popup", button->popup() != nullptr) + " " +
                Geometry(button->geometry()) + "\n";
        } else {
            // Whatever isn't a ToolBarButton is written as a separator.
            out +=
                "  separator - \"\"" + Flag("shown", !widget->isHidden()) + " " + Geometry(widget->geometry()) + "\n";
        }
    }
    return out + ArrowLine(manager->arrow());
}

std::string BarSteps::DumpWindowBar(const WindowToolBar* bar, const MainWindow* main)
{
    if (!bar)
        return "no window bar\n";
    const WindowButtonManager* manager = bar->manager();
    std::string out = "bar - " + DumpQuoted(bar->windowTitle()) + " rows=" + std::to_string(manager->rows()) +
        " size=" + Size(manager->size()) + "\n";
    const QList<DocumentWindow*> windows = main ? main->documentWindows() : QList<DocumentWindow*>();
    for (const WindowButton* button : manager->buttons()) {
        // indexOf gives -1 for a window not in the list, so the number becomes 0, just as in
        // WindowNumber.
        const int number = static_cast<int>(windows.indexOf(button->workspaceWindow())) + 1;
        // Measured on the text as displayed and in the button's own font, so `textw` can be
        // compared with `space`, while `title` shows the title beside it.
        const int textWidth = button->fontMetrics().boundingRect(button->displayText()).width();
        out += "  button - " + DumpQuoted(button->displayText()) + " window=" + std::to_string(number) +
            " title=" + DumpQuoted(button->title()) + Flag("on", button->isChecked()) +
            Flag("bold", button->font().bold()) + " space=" + std::to_string(button->textSpace()) +
            " textw=" + std::to_string(textWidth) + " tip=" + DumpQuoted(button->toolTip()) +
            Flag("shown", !button->isHidden()) + " " + Geometry(button->geometry()) + "\n";
    }
    return out + ArrowLine(manager->arrow());
}

std::string BarSteps::Dump() const
{
    if (!m_main)
        return std::string();
    return m_kind == Kind::Buttons ? DumpButtonBar(m_main->buttonBar()) : DumpWindowBar(m_main->windowBar(), m_main);
}

// The point is in the coordinates of the returned widget. An unknown target, a bad number or an
// absent button gives null, and callers must then not use the point.
QWidget* BarSteps::Resolve(const QString& target, QPoint* point) const
{
    QWidget* manager = Manager();
    if (!manager)
        return nullptr;
    QWidget* found = nullptr;
    if (target == QLatin1String("bar")) {
        found = manager;
        // A point of the bar no button covers: past the last one, else its middle.
        *point = QPoint(manager->width() - 2, manager->height() / 2);
        // In a bar of 400 by 24 the first choice is (398, 12); if a visible direct child covers
        // it, the centre (199, 11) is taken instead.
        for (QWidget* child : manager->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && child->geometry().contains(*point))
                *point = manager->rect().center();
        }
        return found;
    }
    if (target == QLatin1String("arrow")) {
        if (m_kind == Kind::Buttons)
            found = static_cast<ButtonManager*>(manager)->arrow();
        else
            found = static_cast<WindowButtonManager*>(manager)->arrow();
        // Events must reach the inner button, not the widget around it; `menu arrow` in Step
        // climbs back through parentWidget.
        if (auto* arrow = qobject_cast<ToolArrowButton*>(found))
            found = arrow->button();
    } else if (target.startsWith(QLatin1String("button "))) {
        bool number = false;
        // The 7 skips `button ` with its blank, so `button 2` gives 2.
        const int n = target.mid(7).toInt(&number);
        if (!number)
            return nullptr;
        // For the button bar the number goes to the manager as it is; for the window bar it is a
        // document window's number, counted from 1, not the button's place in the bar.
        if (m_kind == Kind::Buttons) {
            found = static_cast<ButtonManager*>(manager)->button(n);
        } else {
            const QList<DocumentWindow*> windows = m_main->documentWindows();
            if (n >= 1 && n <= windows.size())
                found = static_cast<WindowButtonManager*>(manager)->buttonOf(windows[n - 1]);
        }
    }
    if (found)
        *point = found->rect().center();
    return found;
}

// Sends leave, enter and move in the order a real pointer causes them. Leave and enter go out only
// when the widget changes, so a second hover on the same widget sends just a move; a null widget
// sends at most the leave.
void BarSteps::MoveTo(QWidget* widget, const QPoint& point)
{
    if (m_under != widget) {
        if (m_under) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(m_under, &leave);
        }
        m_under = widget;
        if (widget) {
            QEnterEvent enter(QPointF(point), QPointF(widget->mapTo(widget->window(), point)),
                              QPointF(widget->mapToGlobal(point)));
            QApplication::sendEvent(widget, &enter);
        }
    }
    // The pointer off every widget lies far outside the last one.
    m_pointer = widget ? widget->mapToGlobal(point) : QPoint(-10000, -10000);
    if (widget) {
        // No button causes a move, hence NoButton, but a button held since a `press` step is
        // passed as the held state, so the widget can see a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(widget->mapToGlobal(point)), Qt::NoButton,
                         m_pressed ? m_pressedButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
}

void BarSteps::ShowPopup(QMenu* menu)
{
    StepRunner::Spin(20);
    // A menu that is absent or not on screen is reported as text only; the step isn't marked as
    // failed.
    if (!menu || !menu->isVisible()) {
        StepRunner::Print("no menu");
        return;
    }
    std::fputs(DumpMenu(menu, "-").c_str(), stdout);
    std::fflush(stdout);
    // Triggering an action from code doesn't close a popup as a click does, so the menu is hidden
    // here. UniqueConnection avoids a second connection when the same menu comes up again.
    connect(menu, &QMenu::triggered, menu, &QMenu::hide, Qt::UniqueConnection);
    if (m_mainSteps)
        m_mainSteps->SetLastMenu(menu);
}

// Returns true when the step was dealt with here, even if it failed, and false to leave it to the
// caller. `ok` is only ever cleared and `delay` is set only by the key step, so the caller must
// give both their starting values.
bool BarSteps::Step(const QString& verb, const QString& argument, bool* ok, int* delay)
{
    auto missing = [&](const QString& what) {
        StepRunner::Print("no " + what.toStdString());
        *ok = false;
        return true;
    };
    if (verb == QLatin1String("bardump")) {
        std::fputs(Dump().c_str(), stdout);
        std::fflush(stdout);
        return true;
    }
    if (verb == QLatin1String("width")) {
        bool number = false;
        const int width = argument.toInt(&number);
        // A width of 0 is accepted; Place keeps the window itself at least 1 wide.
        if (!number || width < 0)
            return missing(argument);
        Place(width, false);
        return true;
    }
    if (verb == QLatin1String("option")) {
        const QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool number = false;
        const int option = words.value(0).toInt(&number);
        if (words.size() != 2 || !number)
            return missing(argument);
        // Any second word other than `1` switches the option off.
        const bool on = words[1] == QLatin1String("1");
        if (m_kind == Kind::Buttons) {
            if (auto* manager = static_cast<ButtonManager*>(Manager()))
                manager->setOption(option, on);
        } else if (auto* manager = static_cast<WindowButtonManager*>(Manager())) {
            // The window bar has one setter for each option, so only 1 and 2 are accepted, while
            // the button bar hands any number to setOption.
            if (option == 1)
                manager->setShortenInCenter(on);
            else if (option == 2)
                manager->setTileButtons(on);
            else
                return missing(argument);
        }
        return true;
    }
    if (verb == QLatin1String("hover")) {
        if (argument == QLatin1String("none")) {
            MoveTo(nullptr, QPoint());
            return true;
        }
        QPoint point;
        QWidget* widget = Resolve(argument, &point);
        if (!widget)
            return missing(argument);
        MoveTo(widget, point);
        return true;
    }
    if (verb == QLatin1String("press") || verb == QLatin1String("click") || verb == QLatin1String("rclick")) {
        QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        Qt::MouseButton button = verb == QLatin1String("rclick") ? Qt::RightButton : Qt::LeftButton;
        Qt::KeyboardModifiers modifiers;
        // Qualifiers are peeled off from the end: `click button 2 ctrl shift` sets both modifiers
        // and leaves `button 2`. The first other word stops the loop, and one word is always kept
        // as the target.
        while (words.size() > 1) {
            const QString& last = words.last();
            if (last == QLatin1String("left"))
                button = Qt::LeftButton;
            else if (last == QLatin1String("middle"))
                button = Qt::MiddleButton;
            else if (last == QLatin1String("right"))
                button = Qt::RightButton;
            else if (last == QLatin1String("ctrl"))
                modifiers |= Qt::ControlModifier;
            else if (last == QLatin1String("shift"))
                modifiers |= Qt::ShiftModifier;
            else
                break;
            words.removeLast();
        }
        const QString target = words.join(QLatin1Char(' '));
        QPoint point;
        QWidget* widget = Resolve(target, &point);
        if (!widget)
            return missing(target);
        // The move comes first so that the widget is entered before it is pressed and m_pointer
        // holds the place of the press.
        MoveTo(widget, point);
        QTest::mousePress(widget, button, modifiers, point);
        if (verb == QLatin1String("press")) {
            // Kept for later steps: MoveTo reports the button as held, and `release` needs to know
            // where to send its event.
            m_pressed = widget;
            m_pressedButton = button;
        } else if (button != Qt::RightButton) {
            QTest::mouseRelease(widget, button, modifiers, point);
        }
        // The button decides, not the verb, so `click bar right` and `press bar right` dump the
        // menu just as `rclick bar` does. Except for `press`, which waits for `release`, a right
        // press gets no release.
        if (button == Qt::RightButton) {
            QWidget* manager = Manager();
            ShowPopup(m_kind == Kind::Buttons ? static_cast<ButtonManager*>(manager)->lastContextMenu()
                                              : static_cast<WindowButtonManager*>(manager)->lastContextMenu());
        }
        return true;
    }
    if (verb == QLatin1String("release")) {
        if (!m_pressed)
            return missing(QStringLiteral("press"));
        // The release goes to the pressed widget wherever the pointer is now, as Qt does while a
        // button is held. If the widget starts at global x 100 and the pointer is at 250, the
        // local x is 150, which may lie outside it.
        const QPoint at = m_pressed->mapFromGlobal(m_pointer);
        QTest::mouseRelease(m_pressed, m_pressedButton, Qt::NoModifier, at);
        m_pressed = nullptr;
        return true;
    }
    if (verb == QLatin1String("key")) {
        // `key button 2 Right`: the target takes the focus first.
        QString keys = argument;
        QPoint point;
        const QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Three words are needed here, as `button` and its number must be followed by a key; what
        // remains after them is the key text.
        if (words.size() >= 3 && words[0] == QLatin1String("button")) {
            QWidget* widget = Resolve(words[0] + QLatin1Char(' ') + words[1], &point);
            if (!widget)
                return missing(argument);
            widget->setFocus(Qt::TabFocusReason);
            keys = words.mid(2).join(QLatin1Char(' '));
        } else if (words.size() >= 2 && (words[0] == QLatin1String("bar") || words[0] == QLatin1String("arrow"))) {
            QWidget* widget = Resolve(words[0], &point);
            if (!widget)
                return missing(argument);
            widget->setFocus(Qt::TabFocusReason);
            keys = words.mid(1).join(QLatin1Char(' '));
        } else {
            // No target: the steps' own key step sends to the focus widget.
            return false;
        }
        // Keys separated by commas, as in `Right, Right`, become the steps of one sequence, which
        // holds at most four.
        const QKeySequence sequence(keys);
        QWidget* focus = QApplication::focusWidget();
        for (int i = 0; focus && i < sequence.count(); ++i) {
            const QKeyCombination combination = sequence[i];
            QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
            // A key may move the focus, so the next one goes to the widget that has it now; the
            // loop ends if none has.
            focus = QApplication::focusWidget();
        }
        if (QWidget* now = QApplication::focusWidget()) {
            if (auto* button = qobject_cast<WindowButton*>(now))
                StepRunner::Print("focus button " + std::to_string(WindowNumber(button->workspaceWindow())));
            else
                StepRunner::Print("focus " + DumpName(now));
        }
        *delay = 50;
        return true;
    }
    if (verb == QLatin1String("menu") && argument == QLatin1String("arrow")) {
        QPoint point;
        QWidget* widget = Resolve(QStringLiteral("arrow"), &point);
        if (!widget || widget->isHidden())
            return missing(argument);
        // Resolve gave the inner button, while the popup call and the menu belong to its parent.
        // If the parent is no ToolArrowButton, ShowPopup gets null and prints `no menu`.
        auto* arrow = qobject_cast<ToolArrowButton*>(widget->parentWidget());
        if (arrow)
            arrow->popupMenuPressed();
        ShowPopup(arrow ? arrow->menu() : nullptr);
        return true;
    }
    // Unknown verbs end here, as does `menu` with an argument other than `arrow`.
    return false;
}
