// tools/tirel-ui/LinkBarDump.cpp
// The line dump of the bookmark bar: the bar's state, each button's shown text and place, and the arrow.
#include "LinkBarDump.h"

#include "WidgetDump.h"

#include "ui/linkbar/LinkButton.h"
#include "ui/linkbar/LinkManager.h"
#include "ui/linkbar/LinkToolBar.h"

#include <QFontMetrics>
#include <QToolButton>

namespace {

// Position and size, not two corners: a rectangle at 2,3 that is 40 wide and 20 high gives
// `2,3,40,20`.
std::string Rect(const QRect& rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + "," + std::to_string(rect.width()) + "," +
        std::to_string(rect.height());
}

std::string On(bool on)
{
    return on ? "1" : "0";
}

}  // namespace

std::string DumpLinkBar(const LinkToolBar* bar)
{
    // The bar and its manager are used without a test, so both must exist; only the arrow may be
    // missing.
    const LinkManager* manager = bar->manager();
    std::string out = "bar - " + DumpQuoted(bar->windowTitle()) + " rows=" + std::to_string(manager->lines()) +
        " tile=" + On(manager->tileButtons()) + " center=" + On(manager->shortenInCenter()) +
        " geom=" + Rect(manager->geometry()) + "\n";
    for (const LinkButton* button : manager->buttons()) {
        // The huge rectangle leaves the text room to be measured at its natural width, whatever
        // width the button has. With TextShowMnemonic the mark of a shortcut takes no space, so
        // `&News` is as wide as `News`.
        const int textWidth = button->fontMetrics()
                                  .boundingRect(QRect(0, 0, 100000, 1000), Qt::TextShowMnemonic, button->shownText())
                                  .width();
        // isHidden asks about the button itself: a button inside a parent that isn't visible still
        // counts as shown, where isVisible would say no.
        out += "  button - " + DumpQuoted(button->shownText()) + " id=" + std::to_string(button->itemId()) +
            " folder=" + On(button->isFolder()) + " shown=" + On(!button->isHidden()) +
            " tip=" + DumpQuoted(button->toolTip()) + " textw=" + std::to_string(textWidth) +
            " geom=" + Rect(button->geometry()) + "\n";
    }
    const QToolButton* arrow = manager->arrow();
    // The line is printed without an arrow too, as shown=0 and four zeros.
    out += "  button arrow \"\" shown=" + On(arrow && !arrow->isHidden()) +
        " geom=" + (arrow ? Rect(arrow->geometry()) : std::string("0,0,0,0")) + "\n";
    return out;
}
