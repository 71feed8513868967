// tools/tirel-ui/WidgetDump.cpp
// The line dump of a window: one shown widget a line, depth first, in layout order.
#include "WidgetDump.h"

#include "PlaceDump.h"

#include "doc/text/DumpText.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/dialogs/JanusWidget.h"
#include "ui/document/DocumentWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/toolbars/DocProgress.h"
#include "ui/toolbars/ToolBarButton.h"
#include "ui/windowbar/WindowButton.h"
#include "ui/prefs/ColorButton.h"
#include "ui/prefs/PageWidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QAction>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// Writes a window's widgets as indented text, parents before children, and collects the visited
// widgets in the same order. Dumper::widget prints one widget and decides by its type whether to
// go deeper. For containers, children first lets layout follow the layout items and then takes the
// child widgets that no layout holds; both call widget again, and the text gathers in out.
// DumpWidgetTree and DumpOrder each run a fresh Dumper over a window, while DumpMenu builds its
// text on its own and ShownText finds the caption of a control.
class Dumper {
public:
    Dumper(QWidget* window, bool showFocus) : m_window(window), m_showFocus(showFocus) {}

    void widget(QWidget* w, int depth);
    std::string out;
    // The widgets given a line, in dump order.
    std::vector<QWidget*> order;

private:
    // isVisibleTo tells whether the widget would be seen if m_window were shown, so a window that
    // is not on screen can be dumped too. Child dialogs are windows of their own and stay out.
    bool shown(const QWidget* w) const { return w == m_window || (!w->isWindow() && w->isVisibleTo(m_window)); }
    void line(int depth, const std::string& kind, const std::string& name, const QString& text,
              const std::string& keys = std::string());
    void children(QWidget* w, int depth);
    void layout(QLayout* layout, Qt::Orientation direction, int depth, QSet<QWidget*>& done);

    QWidget* m_window;
    bool m_showFocus;
};

std::string Flag(const char* key, bool on)
{
    return std::string(" ") + key + "=" + (on ? "1" : "0");
}

bool ItemEnabled(const QComboBox* combo, int index)
{
    // The standard item model behind a combo box keeps an item's flags under the role Qt::UserRole
    // - 1. An item whose flags were never set gives an invalid value and counts as enabled.
    const QVariant flags = combo->itemData(index, Qt::UserRole - 1);
    return !flags.isValid() || (flags.toInt() & Qt::ItemIsEnabled);
}

// The family, pixel size, weight and italic flag of a font sample.
std::string FontKey(const QWidget* w)
{
    if (w->objectName() != QLatin1String("sampleEdit"))
        return std::string();
    // QFontInfo describes the font really in use after matching, which can differ from the one the
    // widget asked for.
    const QFontInfo info(w->font());
    return " font=" +
        DumpQuoted(QStringLiteral("%1,%2,%3,%4")
                       .arg(info.family())
                       .arg(info.pixelSize())
                       .arg(static_cast<int>(info.weight()))
                       .arg(info.italic() ? 1 : 0));
}

void Dumper::line(int depth, const std::string& kind, const std::string& name, const QString& text,
                  const std::string& keys)
{
    // Two spaces a level, so depth 3 starts after six. keys brings its own leading space, as Flag
    // does, and an empty one adds nothing.
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += kind + " " + name + " " + DumpQuoted(text) + keys + "\n";
}

// The first matching type prints the widget and returns, so the order of the tests matters:
// qobject_cast also accepts subclasses. A QLabel, for one, is a QFrame too and has to be caught
// before the separator test.
void Dumper::widget(QWidget* w, int depth)
{
    if (!shown(w))
        return;
    // A stacked widget is recorded here as well, although it prints no line of its own.
    order.push_back(w);
    const std::string name = DumpName(w);
    // The focus widget says so with its enabled flag.
    const std::string enabled = Flag("enabled", w->isEnabled()) + (m_showFocus && w->hasFocus() ? " focus=1" : "");

    // Only the window the dump started from gets here, because shown() turns away other windows.
    if (w->isWindow()) {
        std::string keys = " size=" + std::to_string(w->width()) + "x" + std::to_string(w->height());
        if (auto* dialog = qobject_cast<DialogBase*>(w))
            keys += " escape=" + std::to_string(dialog->escapeButton());
        line(depth, qobject_cast<QDialog*>(w) ? "dialog" : "window", name, w->windowTitle(), keys);
        children(w, depth + 1);
        return;
    }
    if (auto* progress = qobject_cast<DocProgress*>(w)) {
        line(depth, "progress", name, QString(),
             " value=" + std::to_string(progress->progress()) + " max=" + std::to_string(progress->total()));
        return;
    }
    if (auto* bar = qobject_cast<QMenuBar*>(w)) {
        line(depth, "bar", "menubar", QString());
        // Menu titles are actions and not child widgets, so they are read from the bar itself. A
        // title without a number in its data prints id=0.
        for (QAction* title : bar->actions()) {
            if (title->isVisible())
                line(depth + 1, "menu", "-", title->text(), " id=" + std::to_string(title->data().toInt()));
        }
        return;
    }
    if (auto* bar = qobject_cast<QToolBar*>(w)) {
        // Indexed by the Qt::ToolBarArea value, which is a bit: left 1, right 2, top 4, bottom 8.
        // The slots between are filler, and a bar whose parent is not a main window uses slot 0.
        static const char* const kAreas[] = {"none", "left", "right", "none", "top", "none", "none", "none", "bottom"};
        auto* owner = qobject_cast<QMainWindow*>(w->parentWidget());
        const int area = owner ? static_cast<int>(owner->toolBarArea(bar)) : 0;
        line(depth, "bar", name, bar->windowTitle(), std::string(" area=") + (area < 9 ? kAreas[area] : "none"));
        children(w, depth + 1);
        return;
    }
    if (auto* document = qobject_cast<DocumentWindow*>(w)) {
        // Its address as the program shows it: never a password.
        line(depth, "window", name, document->windowTitle(), " value=" + DumpQuoted(document->currentUrl()));
        children(w, depth + 1);
        return;
    }
    // The types excluded here are scroll areas as well. The text edit, list and tree have branches
    // of their own below, and a QMdiArea goes on to the group line at the end, which descends into
    // its children.
    if (qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QMdiArea*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
        !qobject_cast<QListWidget*>(w) && !qobject_cast<QTreeWidget*>(w)) {
        // A view: its scroll bars and viewport are not controls of their own.
        line(depth, "group", name, QString());
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        std::string keys;
        if (auto* boxButton = qobject_cast<DialogBaseButton*>(w))
            keys += " id=" + std::to_string(boxButton->id());
        keys += enabled;
        if (auto* barButton = qobject_cast<ToolBarButton*>(w))
            keys += " look=" + std::to_string(barButton->look());
        // A window-bar button: the text it shows and whether its window is the active one.
        if (auto* windowButton = qobject_cast<WindowButton*>(w)) {
            line(depth, "button", name, windowButton->displayText(), keys + Flag("on", windowButton->isChecked()));
            return;
        }
        if (auto* colour = qobject_cast<ColorButton*>(w)) {
            // Uses enabled and not keys, so a colour button prints no id or look.
            line(depth, "color", name, ShownText(w), enabled + " value=" + DumpQuoted(colour->color().name()));
            return;
        }
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        // A check box without a label of its own is a checkable button that is not a push button.
        const bool check = qobject_cast<QCheckBox*>(w) != nullptr ||
            (!radio && button->isCheckable() && !qobject_cast<QPushButton*>(w));
        // A checkable QPushButton stays a "button", and its checked state is not printed.
        if (check || radio)
            keys += Flag("checked", button->isChecked());
        if (auto* push = qobject_cast<QPushButton*>(w); push && push->isDefault())
            keys += " default=1";
        line(depth, check ? "check" : radio ? "radio" : "button", name, ShownText(w), keys);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Any echo mode but Normal keeps the typed text out of the dump.
        const std::string value = edit->echoMode() == QLineEdit::Normal ? " value=" + DumpQuoted(edit->text())
                                                                        : std::string(" echo=password");
        line(depth, "edit", name, ShownText(w), enabled + value + FontKey(w));
        return;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        line(depth, "text", name, ShownText(w), enabled + " value=" + DumpQuoted(text->toPlainText()));
        return;
    }
    if (auto* text = qobject_cast<QTextEdit*>(w)) {
        line(depth, "text", name, ShownText(w), enabled + " value=" + DumpQuoted(text->toPlainText()));
        return;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        line(depth, "spin", name, ShownText(w),
             enabled + " value=" + std::to_string(spin->value()) + " min=" + std::to_string(spin->minimum()) +
                 " max=" + std::to_string(spin->maximum()));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        line(depth, "combo", name, ShownText(w), enabled + " value=" + DumpQuoted(combo->currentText()));
        // The items are listed from the combo's data, so the popup need not be open.
        for (int index = 0; index < combo->count(); ++index) {
            const bool on = ItemEnabled(combo, index);
            line(depth + 1, "item", "-", combo->itemText(index),
                 Flag("enabled", on) + Flag("checked", index == combo->currentIndex()));
        }
        return;
    }
    if (auto* page = qobject_cast<PageWidget*>(w)) {
        line(depth, "page", name, QString(), " id=" + std::to_string(page->pageId()));
        children(w, depth + 1);
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        line(depth, "label", name, label->text());
        return;
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        line(depth, "list", name, ShownText(w), enabled);
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            // One flag covers three states: selected, current or ticked. An unticked row therefore
            // still prints checked=1 while it is the current one.
            const bool checked = item->isSelected() || row == list->currentRow() ||
                ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState() == Qt::Checked);
            line(depth + 1, "item", "-", item->text(),
                 Flag("enabled", (item->flags() & Qt::ItemIsEnabled) != 0) + Flag("checked", checked));
        }
        return;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        line(depth, "list", name, ShownText(w), enabled);
        // Only top-level items and their first column are printed; nested items get no line,
        // whether expanded or not.
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = tree->topLevelItem(row);
            line(depth + 1, "item", "-", item->text(0),
                 Flag("enabled", !item->isDisabled()) + Flag("checked", item->isSelected()));
        }
        return;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        line(depth, "group", name, QString());
        for (int index = 0; index < tabs->count(); ++index) {
            line(depth + 1, "tab", "-", tabs->tabText(index),
                 Flag("enabled", tabs->isTabEnabled(index)) + Flag("checked", index == tabs->currentIndex()));
            // Each tab gets a line, but only the current one is followed by its page. For a tab
            // widget at depth 1 the tabs stand at 2 and the page at 3.
            if (index == tabs->currentIndex())
                widget(tabs->widget(index), depth + 2);
        }
        return;
    }
    if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
        // The current page takes the stack's own depth, so the stack leaves no trace in the text.
        if (QWidget* current = stack->currentWidget())
            widget(current, depth);
        return;
    }
    // Frames of other shapes go on and end up as groups with their children.
    if (auto* frame = qobject_cast<QFrame*>(w);
        frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)) {
        line(depth, "separator", name, QString());
        return;
    }
    if (auto* janus = qobject_cast<JanusWidget*>(w)) {
        line(depth, "group", name, QString(),
             " face=" + std::to_string(janus->face()) + " active=" + std::to_string(janus->activePageIndex()));
        children(w, depth + 1);
        return;
    }
    QString title;
    if (auto* group = qobject_cast<QGroupBox*>(w))
        title = group->title();
    // Splitters and plain containers hold their children at the same depth as a group.
    line(depth, "group", name, title);
    children(w, depth + 1);
}

// Follows the layout's item order, which can differ from the order the widgets were created in.
// direction is the axis along which spacers count; a layout that is not a box, such as a grid,
// keeps the one passed down from outside.
void Dumper::layout(QLayout* box, Qt::Orientation direction, int depth, QSet<QWidget*>& done)
{
    if (auto* boxLayout = qobject_cast<QBoxLayout*>(box)) {
        const QBoxLayout::Direction d = boxLayout->direction();
        direction = (d == QBoxLayout::LeftToRight || d == QBoxLayout::RightToLeft) ? Qt::Horizontal : Qt::Vertical;
    }
    for (int index = 0; index < box->count(); ++index) {
        QLayoutItem* item = box->itemAt(index);
        if (QWidget* child = item->widget()) {
            // Recorded before widget() decides whether it is shown, so children() does not visit a
            // hidden one again.
            done.insert(child);
            widget(child, depth);
        } else if (QLayout* inner = item->layout()) {
            layout(inner, direction, depth, done);
        } else if (QSpacerItem* spacer = item->spacerItem()) {
            // Only a spacer that grows along the axis counts. In a horizontal box addStretch
            // prints a line, while a fixed gap or a spacer growing only downwards prints nothing.
            if (spacer->expandingDirections() & direction)
                line(depth, "stretch", "-", QString());
        }
    }
}

void Dumper::children(QWidget* w, int depth)
{
    QSet<QWidget*> done;
    // The panes are taken by index, in the splitter's order. Returning here also leaves out the
    // splitter's handles, which are child widgets too.
    if (auto* splitter = qobject_cast<QSplitter*>(w)) {
        for (int index = 0; index < splitter->count(); ++index)
            widget(splitter->widget(index), depth);
        return;
    }
    if (QLayout* box = w->layout())
        layout(box, Qt::Vertical, depth, done);
    // What no layout holds comes last, in the order of the child list. Without a layout, done is
    // empty and all the non-window children are taken here.
    for (QObject* object : w->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !done.contains(child))
            widget(child, depth);
    }
}

}  // namespace

std::string DumpQuoted(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::string out;
    AppendQuoted(out, bytes.constData(), static_cast<size_t>(bytes.size()));
    return out;
}

std::string DumpName(const QWidget* widget)
{
    const QString name = widget->objectName();
    if (name.isEmpty())
        return "-";
    // A name with a space is quoted, so that it still reads as one field of the line.
    return name.contains(QLatin1Char(' ')) ? DumpQuoted(name) : name.toStdString();
}

std::string DumpMenu(QMenu* menu, int depth)
{
    // Menus that fill or update themselves on aboutToShow do so now, without being opened. The
    // signal has to come before the title and actions are read; submenus get theirs through the
    // recursion.
    emit menu->aboutToShow();
    std::string out(static_cast<size_t>(depth) * 2, ' ');
    out += "menu - " + DumpQuoted(menu->title()) + " id=" + std::to_string(menu->property("tirelId").toInt()) + "\n";
    for (QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        const std::string indent(static_cast<size_t>(depth + 1) * 2, ' ');
        if (action->isSeparator()) {
            out += indent + "separator - \"\"\n";
            continue;
        }
        if (QMenu* sub = action->menu()) {
            out += DumpMenu(sub, depth + 1);
            continue;
        }
        // Menu texts can carry their shortcut after a tab: "Open\tCtrl+O" becomes "Open". The
        // shortcut key printed below comes from the tirelKeys property instead.
        const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        out += indent + "item - " + DumpQuoted(text) + " id=" + std::to_string(action->data().toInt()) +
            Flag("enabled", action->isEnabled());
        if (action->isCheckable())
            out += Flag("checked", action->isChecked());
        const QString keys = action->property("tirelKeys").toString();
        if (!keys.isEmpty())
            out += " shortcut=" + DumpQuoted(keys);
        out += "\n";
    }
    return out;
}

std::string DumpWidgetTree(QWidget* window, bool showFocus)
{
    Dumper dumper(window, showFocus);
    dumper.widget(window, 0);
    // The main window adds where the hot list is and its workspace's windows.
    if (auto* main = qobject_cast<MainWindow*>(window))
        dumper.out += DumpPlaces(*main);
    return dumper.out;
}

// Makes the same walk as the dump and throws the text away. Positions are not line numbers, since
// items, tabs and stretches have lines but no entry. The pointers are not owned and hold only
// while the widgets live.
std::vector<QWidget*> DumpOrder(QWidget* window)
{
    Dumper dumper(window, false);
    dumper.widget(window, 0);
    return dumper.order;
}

QString ShownText(const QWidget* widget)
{
    QString own;
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        own = button->text();
    else if (auto* label = qobject_cast<const QLabel*>(widget))
        own = label->text();
    else if (auto* group = qobject_cast<const QGroupBox*>(widget))
        own = group->title();
    if (!own.isEmpty() || !widget->window())
        return own;
    // A control without a text of its own is named by the label whose buddy it is.
    for (QLabel* label : widget->window()->findChildren<QLabel*>()) {
        // The first label found wins, and its text comes back as written: an edit whose buddy
        // label says "&Name:" is named "&Name:", ampersand included.
        if (label->buddy() == widget)
            return label->text();
    }
    // own is empty here, so a control with neither text nor label is shown with empty quotes in
    // the dump.
    return own;
}
