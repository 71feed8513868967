// ui/toolbars/ToolBarButton.cpp
// A bar button with three looks (image, text, both), an optional border, a fixed or natural width and a grey image until the pointer comes.
#include "ui/toolbars/ToolBarButton.h"

#include "core/prefs/Prefs.h"
#include "layout/devices/FontAttributes.h"
#include "ui/toolbars/ToolbarImages.h"
#include "url/registry/UrlRegistry.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>

namespace {

// "Button Color" on draws the images in colour at all times.
bool ButtonColor()
{
    // Without a registry or preferences this yields false, so images stay grey until the pointer
    // comes.
    const UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    return prefs && prefs->GetButtonColor() != 0;
}

}  // namespace

// Keeps the coloured image in m_pixmap apart from the icon Qt draws, which updateShownIcon swaps
// between that image and its grey copy on pointer, enabling and image changes. Look, labels, image
// and font feed sizeHint.
ToolBarButton::ToolBarButton(QWidget* parent, const char* name) : QToolButton(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::NoFocus);
    setLook(3);
}

void ToolBarButton::setLook(int look)
{
    // A look outside 1 to 3 falls back to image above text.
    m_look = look >= 1 && look <= 3 ? look : 3;
    setToolButtonStyle(m_look == 1       ? Qt::ToolButtonIconOnly
                           : m_look == 2 ? Qt::ToolButtonTextOnly
                                         : Qt::ToolButtonTextUnderIcon);
    updateSize();
}

void ToolBarButton::setNaturalWidth()
{
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
}

void ToolBarButton::setIconSet(const QIcon& icon, const QImage& source)
{
    // Takes the first size the icon offers, or asks for 32 x 32 when it lists none; a null icon
    // clears the image.
    m_pixmap = icon.isNull() ? QPixmap() : icon.pixmap(icon.availableSizes().value(0, QSize(32, 32)));
    m_source = source;
    if (!m_pixmap.isNull())
        setIconSize(m_pixmap.size());
    updateShownIcon();
    updateSize();
}

void ToolBarButton::setToolbarImage(int kind, int index)
{
    const ToolbarImage image = findToolbarImage(kind, index);
    // Only an indexed image is passed on as source, so its palette is greyed; for others the grey
    // copy is made from the pixmap.
    setIconSet(image.pixmap.isNull() ? QIcon() : QIcon(image.pixmap),
               image.image.colorCount() > 0 ? image.image : QImage());
}

QPixmap ToolBarButton::shownPixmap() const
{
    if (m_pixmap.isNull() || (m_hover && isEnabled()) || ButtonColor())
        return m_pixmap;
    return makeGrayPixmap(m_pixmap, m_source);
}

void ToolBarButton::updateShownIcon()
{
    // Keeps setIcon from starting a second update should it lead back here.
    if (m_updatingIcon)
        return;
    m_updatingIcon = true;
    const QPixmap shown = shownPixmap();
    setIcon(shown.isNull() ? QIcon() : QIcon(shown));
    m_updatingIcon = false;
}

void ToolBarButton::updateSize()
{
    updateGeometry();
}

QSize ToolBarButton::sizeHint() const
{
    // The image, the widest label and two blanks, and a margin of 7 by 6 pixels.
    QSize size = m_pixmap.isNull() ? QSize(0, 0) : m_pixmap.size();
    // With a 32 x 32 image, a widest label of 40, blanks of 8 and line spacing 15, look 1 gives 39
    // x 38, look 2 gives 55 x 27 and look 3 gives 55 x 56, margin included.
    if (m_look != 1) {
        const QFontMetrics metrics(font());
        int widest = 0;
        // The current text counts only while no labels are set, so a button that changes its text
        // must list every variant.
        if (m_labels.isEmpty())
            widest = metrics.horizontalAdvance(text());
        for (const QString& label : m_labels)
            widest = std::max(widest, metrics.horizontalAdvance(label));
        widest += metrics.horizontalAdvance(QStringLiteral("  "));
        if (m_look == 2)
            size = QSize(widest, metrics.lineSpacing() + 6);
        else
            size = QSize(std::max(widest, size.width()), size.height() + metrics.lineSpacing() + 3);
    }
    return size + QSize(7, 6);
}

QSize ToolBarButton::minimumSizeHint() const
{
    // Equal to the hint, so a layout does not squeeze the button below its natural size.
    return sizeHint();
}

void ToolBarButton::enterEvent(QEnterEvent* event)
{
    m_hover = isEnabled();
    updateShownIcon();
    QToolButton::enterEvent(event);
}

void ToolBarButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    updateShownIcon();
    QToolButton::leaveEvent(event);
}

void ToolBarButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Disabling drops the hover state; after enabling, colour returns only with the next enter
        // event, even if the pointer never left.
        if (!isEnabled())
            m_hover = false;
        updateShownIcon();
    } else if (event->type() == QEvent::FontChange) {
        updateSize();
    }
    QToolButton::changeEvent(event);
}

void ToolBarButton::showToolTip(bool on)
{
    // The stored text survives switching off, so the tip can be shown again later.
    const bool shown = on && !m_toolTipText.isEmpty();
    setToolTip(shown ? m_toolTipText : QString());
    setStatusTip(shown ? m_toolTipText : QString());
}

void ToolBarButton::setPopup(QMenu* menu)
{
    m_popup = menu;
    // A button with a menu opens it when pressed and reports no click.
    setMenu(menu);
    setPopupMode(menu ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
    update();
}

// Hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer, or disabling
// a parent, changes the state without choosing the font.
void ToolBarButton::setEnabled(bool on)
{
    // Section numbers of the bar fonts: enabled and disabled buttons.
    constexpr int kEnabledFont = 20220;
    constexpr int kDisabledFont = 20222;
    const UrlRegistry* registry = UrlRegistry::Current();
    Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    // Only an explicit 0 selects the fonts from the preferences; any other value, or no
    // preferences, takes the application's font.
    if (prefs && prefs->GetUseWindowsDefaultUISettings() == 0) {
        FontAttributes attributes(QApplication::font());
        prefs->ReadFont(on ? kEnabledFont : kDisabledFont, attributes);
        setFont(attributes.GetFont());
    } else {
        setFont(QApplication::font());
    }
    // The base call sends EnabledChange, through which changeEvent refreshes the icon.
    QToolButton::setEnabled(on);
}
