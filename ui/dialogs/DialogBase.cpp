// ui/dialogs/DialogBase.cpp
// The base of every dialog: a button box chosen by a mask in one of five orders, keys, a body or pages.
#include "ui/dialogs/DialogBase.h"

#include "ui/dialogs/DialogBaseButton.h"
#include "ui/dialogs/JanusWidget.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QWhatsThis>

#include <array>
#include <cstdio>

namespace {

// The order in which a position naming two codes looks for an existing button.
constexpr std::array<int, 10> kCreationOrder {
    DialogBase::Help, DialogBase::Default, DialogBase::User3, DialogBase::User2,  DialogBase::User1,
    DialogBase::Ok,   DialogBase::Apply,   DialogBase::Try,   DialogBase::Cancel, DialogBase::Close};

// One of the eight positions of a button style: the codes it may hold, and whether a
// stretch follows it.
struct ButtonPosition {
    int codes;
    bool stretchAfter;
};
using ButtonStyleRow = std::array<ButtonPosition, 8>;

// Apply and Try share one position, as do Cancel and Close, because EffectiveMask leaves at most
// one code of each pair in a button mask.
constexpr int kApplyTry = DialogBase::Apply | DialogBase::Try;
constexpr int kCancelClose = DialogBase::Cancel | DialogBase::Close;

// The index is the style number. A row lists positions from left to right, or from top to bottom
// in a column, and the tab order follows the same sequence. The single stretch in a row parts the
// Help and Default group from the other buttons.
constexpr ButtonStyleRow kStyleRows[5] = {
    {{{DialogBase::Help, false},
      {DialogBase::Default, true},
      {DialogBase::User3, false},
      {DialogBase::User2, false},
      {DialogBase::User1, false},
      {DialogBase::Ok, false},
      {kApplyTry, false},
      {kCancelClose, false}}},
    {{{DialogBase::Help, false},
      {DialogBase::Default, true},
      {DialogBase::User3, false},
      {DialogBase::User2, false},
      {DialogBase::User1, false},
      {kCancelClose, false},
      {kApplyTry, false},
      {DialogBase::Ok, false}}},
    {{{DialogBase::Help, false},
      {DialogBase::Default, true},
      {DialogBase::User3, false},
      {DialogBase::User2, false},
      {DialogBase::User1, false},
      {kApplyTry, false},
      {kCancelClose, false},
      {DialogBase::Ok, false}}},
    {{{DialogBase::Ok, false},
      {kApplyTry, false},
      {kCancelClose, false},
      {DialogBase::User3, false},
      {DialogBase::User2, false},
      {DialogBase::User1, true},
      {DialogBase::Default, false},
      {DialogBase::Help, false}}},
    {{{DialogBase::Ok, false},
      {kCancelClose, false},
      {kApplyTry, false},
      {DialogBase::User3, false},
      {DialogBase::User2, false},
      {DialogBase::User1, true},
      {DialogBase::Default, false},
      {DialogBase::Help, false}}},
};

// Style 0 in a column puts the answer buttons first and Help last.
constexpr ButtonStyleRow kStyle0Column = {{{DialogBase::Ok, false},
                                           {kApplyTry, false},
                                           {kCancelClose, false},
                                           {DialogBase::User1, false},
                                           {DialogBase::User2, false},
                                           {DialogBase::User3, false},
                                           {DialogBase::Default, true},
                                           {DialogBase::Help, false}}};

// Free functions have no tr of their own, so this borrows DialogBase::tr and keeps the texts in
// that class's translation context.
QString Tr(const char* text)
{
    return DialogBase::tr(text);
}

}  // namespace

// The separator and the button box are made before m_initialized is set, so enableSeparator does
// not lay out a half-built dialog; setupLayout then runs once with both in place. The body comes
// later, through setMainWidget, which lays out again.
DialogBase::DialogBase(QWidget* parent, const char* name, bool modal, const QString& caption, int buttonMask,
                       int defaultButton, bool separator, const QString& user1, const QString& user2,
                       const QString& user3)
    : QDialog(parent, Qt::Dialog)
{
    initialize(name, modal, caption);
    enableSeparator(separator);
    makeButtonBox(buttonMask, defaultButton, user1, user2, user3);
    m_initialized = true;
    setupLayout();
}

// Builds a dialog whose body is a JanusWidget of the given face. If that widget reports itself
// invalid, the constructor stops there: no button box, no layout, and m_initialized stays unset.
// The methods that use the box or the layout therefore test for them first.
DialogBase::DialogBase(int face, const QString& caption, int buttonMask, int defaultButton, QWidget* parent,
                       const char* name, bool modal, bool separator, const QString& user1, const QString& user2,
                       const QString& user3)
    : QDialog(parent, Qt::Dialog)
{
    initialize(name, modal, caption);
    m_janus = new JanusWidget(this, "janus", face);
    if (m_janus->isValid()) {
        enableSeparator(separator);
        makeButtonBox(buttonMask, defaultButton, user1, user2, user3);
        m_initialized = true;
        setupLayout();
    }
}

// Builds a question dialog on the same button box: the User2 button serves as Yes and the User1
// button as No, so style 0 shows Yes, No, Cancel from left to right.
DialogBase::DialogBase(const QString& caption, int buttonMask, int defaultButton, int escapeButton, QWidget* parent,
                       const char* name, bool modal, bool separator, const QString& yes, const QString& no,
                       const QString& cancel)
    : QDialog(parent, Qt::Dialog)
{
    initialize(name, modal, caption);
    // Both fields must be set before makeButtonBox runs. The flag makes it connect User2 and User1
    // to slotYes and slotNo, and keeps it from replacing the caller's escape button with its own
    // choice.
    m_yesNoCancel = true;
    m_escape = escapeButton;
    enableSeparator(separator);
    const int mask = buttonMask & (Yes | No | Cancel);
    // The No text goes in as user1 and the Yes text as user2, matching the slots chosen in
    // makeButtonBox.
    makeButtonBox(mask, defaultButton, no.isEmpty() ? Tr("&No") : no, yes.isEmpty() ? Tr("&Yes") : yes, QString());
    setButtonCancelText(cancel.isEmpty() ? Tr("Cancel") : cancel);
    m_initialized = true;
    setupLayout();
}

DialogBase::~DialogBase() = default;

void DialogBase::initialize(const char* name, bool modal, const QString& caption)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(caption);
}

// Settles masks that name both codes of a shared position: Cancel wins over Close and Apply wins
// over Try. For example, Ok | Cancel | Close becomes Ok | Cancel.
int DialogBase::EffectiveMask(int mask)
{
    if (mask & Cancel)
        mask &= ~Close;
    if (mask & Apply)
        mask &= ~Try;
    return mask;
}

// ---------------------------------------------------------------------------------------
// The button box

void DialogBase::makeButtonBox(int mask, int defaultButton, const QString& user1, const QString& user2,
                               const QString& user3)
{
    m_mask = EffectiveMask(mask);
    // Close is the fallback even when the mask lacks it. The key and close handlers look the
    // button up first, so without one they use QDialog's own behaviour.
    if (!m_yesNoCancel)
        m_escape = (m_mask & Cancel) ? Cancel : Close;

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("buttonbox"));
    m_buttons = DialogBaseButtonList(m_box);

    struct Made {
        int code;
        QString text;
        void (DialogBase::*slot)();
    };
    // The table order is the order of creation only; setButtonStyle decides where a button appears
    // and when Tab reaches it.
    const Made made[] = {
        {Help, Tr("&Help"), &DialogBase::slotHelp},
        {Default, Tr("&Default"), &DialogBase::slotDefault},
        {User3, user3, &DialogBase::slotUser3},
        {User2, user2, m_yesNoCancel ? &DialogBase::slotYes : &DialogBase::slotUser2},
        {User1, user1, m_yesNoCancel ? &DialogBase::slotNo : &DialogBase::slotUser1},
        {Ok, Tr("OK"), &DialogBase::slotOk},
        {Apply, Tr("&Apply"), &DialogBase::slotApply},
        {Try, Tr("&Try"), &DialogBase::slotTry},
        {Cancel, Tr("Cancel"), &DialogBase::slotCancel},
        {Close, Tr("Close"), &DialogBase::slotClose},
    };
    for (const Made& entry : made) {
        if (!(m_mask & entry.code))
            continue;
        DialogBaseButton* button = m_buttons.append(entry.text, entry.code);
        connect(button, &QPushButton::clicked, this, entry.slot);
        // Apply gets a second connection. Qt calls slots in the order they were connected, so
        // applyClicked is emitted before apply.
        if (entry.code == Apply)
            connect(button, &QPushButton::clicked, this, &DialogBase::applyPressed);
    }
    // A default button that the mask left out is not found, and the dialog then starts with no
    // default set here.
    if (DialogBaseButton* button = m_buttons.button(defaultButton)) {
        button->setDefault(true);
        button->setFocus();
    }
    setButtonStyle(0);
}

// Rebuilds the box's layout for a style from 0 to 4; other values count as 0. The style is
// remembered so that a change of orientation can apply it again. With noResize the minimum sizes
// of the buttons and the box stay as they were.
void DialogBase::setButtonStyle(int style, bool noResize)
{
    if (!m_box)
        return;
    if (style < 0 || style > 4)
        style = 0;
    m_style = style;
    // A widget holds one layout at a time, so the old one must go before the new one is installed.
    // Deleting a layout does not delete the buttons in it.
    delete m_box->layout();
    auto* layout =
        new QBoxLayout(m_orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, m_box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacingHint());
    // A question dialog spreads its buttons evenly: one stretch in front and one after each
    // button, so three buttons sit between four stretches. The stretches named in the style row
    // are skipped.
    if (m_yesNoCancel)
        layout->addStretch(1);

    // Only style 0 has an arrangement of its own for a column; the other styles run their row from
    // top to bottom.
    const ButtonStyleRow& row = (style == 0 && m_orientation == Qt::Vertical) ? kStyle0Column : kStyleRows[style];
    QWidget* previous = nullptr;
    for (const ButtonPosition& position : row) {
        DialogBaseButton* button = nullptr;
        // Takes the first code of the position that has a button. With only Close made, the
        // Cancel/Close position first finds null for Cancel, goes on, and stops at Close. If no
        // code matches, button ends as null and the position is left out.
        for (int code : kCreationOrder) {
            if ((position.codes & code) && (button = m_buttons.button(code)))
                break;
        }
        if (button) {
            layout->addWidget(button);
            // Chaining each button to the one before it makes Tab follow the visible order instead
            // of the order of creation.
            if (previous)
                QWidget::setTabOrder(previous, button);
            previous = button;
            if (m_yesNoCancel)
                layout->addStretch(1);
        }
        // The stretch is added even when its position is empty. In style 0 with just Ok and
        // Cancel, the one after the missing Default still pushes both to the right.
        if (position.stretchAfter && !m_yesNoCancel)
            layout->addStretch(1);
    }
    if (!noResize)
        resizeButtons();
}

// Gives the buttons one common width, that of the widest size hint, and sets the box's minimum
// size to match. In a row, hints of 60, 80 and 70 with a spacing of 6 give 80 * 3 + 12 = 252.
// adjustSize and getBorderWidths read this minimum, so it must be current before they run.
void DialogBase::resizeButtons()
{
    const QList<DialogBaseButton*> list = m_buttons.buttons();
    if (list.isEmpty())
        return;
    int widest = 0;
    for (DialogBaseButton* button : list)
        widest = std::max(widest, button->sizeHint().width());
    const int gaps = spacingHint() * (static_cast<int>(list.size()) - 1);
    if (m_orientation == Qt::Horizontal) {
        for (DialogBaseButton* button : list)
            button->setMinimumSize(widest, button->sizeHint().height());
        m_box->setMinimumSize(widest * static_cast<int>(list.size()) + gaps, list.first()->sizeHint().height());
    } else {
        // In a column the heights add up, while the width is that of a single button.
        int height = 0;
        for (DialogBaseButton* button : list) {
            button->setMinimumSize(widest, button->sizeHint().height());
            height += button->sizeHint().height();
        }
        m_box->setMinimumSize(widest, height + gaps);
    }
}

// Horizontal puts the buttons in a row below the body, vertical in a column to its right. Both
// layouts depend on the orientation, so the dialog's and the box's are rebuilt after the field
// changes.
void DialogBase::setButtonBoxOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    if (m_initialized)
        setupLayout();
    setButtonStyle(m_style);
}

// Returns null for a code that has no button. The setters below rely on this to ignore such codes
// silently.
DialogBaseButton* DialogBase::actionButton(int code) const
{
    return m_buttons.button(code);
}

void DialogBase::enableButton(int code, bool on)
{
    if (DialogBaseButton* button = actionButton(code))
        button->setEnabled(on);
}

void DialogBase::showButton(int code, bool on)
{
    if (DialogBaseButton* button = actionButton(code))
        button->setVisible(on);
}

void DialogBase::setButtonText(int code, const QString& text)
{
    if (DialogBaseButton* button = actionButton(code))
        button->setText(text);
}

void DialogBase::setButtonTip(int code, const QString& text)
{
    if (DialogBaseButton* button = actionButton(code))
        button->setToolTip(text);
}

void DialogBase::setButtonWhatsThis(int code, const QString& text)
{
    if (DialogBaseButton* button = actionButton(code))
        button->setWhatsThis(text);
}

// An empty text brings back the standard label, but an empty tip or help text clears what was set
// before. The Apply and Cancel versions work the same way.
void DialogBase::setButtonOKText(const QString& text, const QString& tip, const QString& whatsThis)
{
    setButtonText(Ok, text.isEmpty() ? Tr("OK") : text);
    setButtonTip(Ok, tip);
    setButtonWhatsThis(Ok, whatsThis);
}

void DialogBase::setButtonApplyText(const QString& text, const QString& tip, const QString& whatsThis)
{
    setButtonText(Apply, text.isEmpty() ? Tr("&Apply") : text);
    setButtonTip(Apply, tip);
    setButtonWhatsThis(Apply, whatsThis);
}

void DialogBase::setButtonCancelText(const QString& text, const QString& tip, const QString& whatsThis)
{
    setButtonText(Cancel, text.isEmpty() ? Tr("Cancel") : text);
    setButtonTip(Cancel, tip);
    setButtonWhatsThis(Cancel, whatsThis);
}

void DialogBase::setHelp(const QString& anchor, const QString& path)
{
    m_helpAnchor = anchor;
    m_helpPath = path;
}

// ---------------------------------------------------------------------------------------
// Body and pages

void DialogBase::reportMainWidgetError(bool janus) const
{
    std::fprintf(stderr, "%s\n",
                 janus ? "makeMainWidget: Illegal mode (wrong constructor)"
                       : "makeMainWidget: Main widget already defined");
}

// Guards the make functions: a dialog with a JanusWidget gets its content as pages, and a plain
// one takes a single made body. A refusal is reported on stderr and the caller gets null, so
// results need a check.
bool DialogBase::canMakeMainWidget() const
{
    if (m_janus) {
        reportMainWidgetError(true);
        return false;
    }
    if (m_mainWidget) {
        reportMainWidgetError(false);
        return false;
    }
    return true;
}

QWidget* DialogBase::makeMainWidget()
{
    if (!canMakeMainWidget())
        return nullptr;
    auto* widget = new QWidget(this);
    setMainWidget(widget);
    return widget;
}

// The layout starts empty with no margins of its own, since setupLayout already puts the dialog's
// margin around the body. The caller adds the children to it.
QWidget* DialogBase::makeVBoxMainWidget()
{
    if (!canMakeMainWidget())
        return nullptr;
    auto* widget = new QWidget(this);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacingHint());
    setMainWidget(widget);
    return widget;
}

QWidget* DialogBase::makeHBoxMainWidget()
{
    if (!canMakeMainWidget())
        return nullptr;
    auto* widget = new QWidget(this);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacingHint());
    setMainWidget(widget);
    return widget;
}

QWidget* DialogBase::makeGridMainWidget(int count, Qt::Orientation orientation)
{
    if (!canMakeMainWidget())
        return nullptr;
    auto* widget = new QWidget(this);
    auto* layout = new QGridLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacingHint());
    // The caller places the children in the grid; count and orientation only describe them.
    (void)count;
    (void)orientation;
    setMainWidget(widget);
    return widget;
}

// With a JanusWidget the body is handed to it and recorded only if accepted; the dialog's own
// layout stays as it is, because the JanusWidget is already in it. Otherwise the widget becomes
// the body and the layout is rebuilt. A body set earlier is not deleted here.
void DialogBase::setMainWidget(QWidget* widget)
{
    if (m_janus) {
        if (m_janus->setSwallowedWidget(widget))
            m_mainWidget = widget;
        return;
    }
    m_mainWidget = widget;
    if (m_initialized)
        setupLayout();
}

// The page functions forward to the JanusWidget. In a dialog built without one they return null,
// false or -1 and change nothing.
QWidget* DialogBase::addPage(const QString& item, const QString& header, const QPixmap& pixmap)
{
    return m_janus ? m_janus->addPage(item, header, pixmap) : nullptr;
}

QWidget* DialogBase::addVBoxPage(const QString& item, const QString& header, const QPixmap& pixmap)
{
    return m_janus ? m_janus->addVBoxPage(item, header, pixmap) : nullptr;
}

QWidget* DialogBase::addHBoxPage(const QString& item, const QString& header, const QPixmap& pixmap)
{
    return m_janus ? m_janus->addHBoxPage(item, header, pixmap) : nullptr;
}

QWidget* DialogBase::addGridPage(int count, Qt::Orientation orientation, const QString& item, const QString& header,
                                 const QPixmap& pixmap)
{
    return m_janus ? m_janus->addGridPage(count, orientation, item, header, pixmap) : nullptr;
}

bool DialogBase::showPage(int index)
{
    return m_janus && m_janus->showPage(index);
}

bool DialogBase::showPage(QWidget* page)
{
    return m_janus && m_janus->showPage(page);
}

int DialogBase::activePageIndex() const
{
    return m_janus ? m_janus->activePageIndex() : -1;
}

QWidget* DialogBase::plainPage() const
{
    return m_janus ? m_janus->plainPage() : nullptr;
}

void DialogBase::setIconListAllVisible(bool on)
{
    if (m_janus)
        m_janus->setIconListAllVisible(on);
}

// Asking for the state the dialog is already in returns early, without a new layout.
void DialogBase::enableSeparator(bool on)
{
    if (on && !m_separator) {
        m_separator = new QFrame(this);
        m_separator->setObjectName(QStringLiteral("separator"));
        m_separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        // A child added to a window that is already on screen stays hidden until it is shown
        // explicitly.
        m_separator->show();
    } else if (!on && m_separator) {
        // A deleted widget leaves its layout by itself; clearing the pointer keeps setupLayout
        // from adding it again.
        delete m_separator;
        m_separator = nullptr;
    } else {
        return;
    }
    if (m_initialized)
        setupLayout();
}

// Rebuilds the dialog's layout from the parts that exist now, in the order body, separator, button
// box. The old layout is deleted first because the dialog can hold only one; the widgets survive
// as children of the dialog. The body's stretch of 10 against 0 for the others gives it the extra
// space.
void DialogBase::setupLayout()
{
    delete m_topLayout;
    m_topLayout =
        new QBoxLayout(m_orientation == Qt::Horizontal ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    m_topLayout->setContentsMargins(marginHint(), marginHint(), marginHint(), marginHint());
    m_topLayout->setSpacing(spacingHint());
    if (m_janus)
        m_topLayout->addWidget(m_janus, 10);
    else if (m_mainWidget)
        m_topLayout->addWidget(m_mainWidget, 10);
    if (m_separator) {
        // The line runs across the layout's direction, so it has to be turned whenever the
        // orientation changes.
        m_separator->setFrameStyle(QFrame::Sunken | (m_orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine));
        m_topLayout->addWidget(m_separator);
    }
    if (m_box)
        m_topLayout->addWidget(m_box);
}

// Applies the current margin and spacing hints without rebuilding the layout. It hides QWidget's
// function of the same name, which is not virtual, so calls through a QWidget pointer do not come
// here.
void DialogBase::updateGeometry()
{
    if (m_topLayout) {
        m_topLayout->setContentsMargins(marginHint(), marginHint(), marginHint(), marginHint());
        m_topLayout->setSpacing(spacingHint());
    }
}

// ---------------------------------------------------------------------------------------
// Sizes

void DialogBase::adjustSize()
{
    // The size is the body, plus separator and box, plus a margin on each side. A body hint of
    // 300x200 becomes 300x206; a 252x30 box below it makes 300x236, and margins of 11 make
    // 322x258. The starting value serves a dialog without a body.
    QSize body(100, 106);
    if (m_janus) {
        body = m_janus->minimumSizeHint() + QSize(0, 6);
    } else if (m_mainWidget) {
        body = m_mainWidget->sizeHint() + QSize(0, 6);
        body = body.expandedTo(m_mainWidget->minimumSize()).expandedTo(m_mainWidget->minimumSizeHint());
        // A plain widget with no layout has a hint of -1x-1, which ends as 0x5 after the steps
        // above. That counts as empty, so the fallback size is used.
        if (body.isEmpty())
            body = QSize(100, 106);
    }
    if (m_separator)
        body.rheight() += m_separator->minimumSize().height() + 6;
    const QSize box = m_box ? m_box->minimumSize() : QSize();
    // Across the box's direction the larger measure wins; along the stacking direction the two add
    // up.
    if (m_orientation == Qt::Horizontal)
        body = QSize(std::max(body.width(), box.width()), body.height() + box.height());
    else
        body = QSize(body.width() + box.width(), std::max(body.height(), box.height()));
    resize(body + QSize(2 * marginHint(), 2 * marginHint()));
}

// The final size is sizeHint, set as both minimum and maximum, so the user can no longer resize
// the dialog.
void DialogBase::disableResize()
{
    adjustSize();
    setFixedSize(sizeHint());
}

// The wish is raised to the size hint in each direction separately: 200x500 against a hint of
// 300x200 gives 300x500. Setting the size also marks the window as resized, so the first showing
// keeps it.
void DialogBase::setInitialSize(const QSize& size, bool noResize)
{
    adjustSize();
    const QSize wanted = size.expandedTo(sizeHint());
    if (noResize)
        setFixedSize(wanted);
    else
        resize(wanted);
}

// Here the size is an addition to the hint, and negative parts cannot shrink the result below it:
// a hint of 300x200 with (50, -20) gives 350x200.
void DialogBase::incInitialSize(const QSize& size, bool noResize)
{
    adjustSize();
    const QSize wanted = (sizeHint() + size).expandedTo(sizeHint());
    if (noResize)
        setFixedSize(wanted);
    else
        resize(wanted);
}

// The bottom border includes the button box's minimum height and, if there is a separator, its
// height and one more margin. With margins of 11 and a box 30 high, the borders are 11, 11, 11 and
// 41.
void DialogBase::getBorderWidths(int& left, int& top, int& right, int& bottom) const
{
    left = top = right = marginHint();
    bottom = (m_box ? m_box->minimumSize().height() : 0) + marginHint();
    if (m_separator)
        bottom += m_separator->minimumSize().height() + marginHint();
}

// Goes from a body size to a dialog size: with the borders 11, 11, 11 and 41, a body of 300x200
// needs 322x252.
QSize DialogBase::calculateSize(int width, int height) const
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    getBorderWidths(left, top, right, bottom);
    return QSize(width + left + right, height + top + bottom);
}

// The reverse of calculateSize, taken from the present size: a 322x252 dialog with those borders
// yields a 300x200 area at (11, 11).
QRect DialogBase::getContentsRect() const
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    getBorderWidths(left, top, right, bottom);
    return QRect(left, top, width() - left - right, height() - top - bottom);
}

// The size must be set before QDialog::setVisible, which would otherwise let Qt choose one. The
// resize in adjustSize sets WA_Resized, so later showings keep the size the user left.
void DialogBase::setVisible(bool visible)
{
    // The first showing takes the size the body and the buttons need, unless a size was set.
    if (visible && !isVisible() && !testAttribute(Qt::WA_Resized))
        adjustSize();
    QDialog::setVisible(visible);
}

// ---------------------------------------------------------------------------------------
// Keys, closing and the button slots

void DialogBase::pressButton(int code)
{
    if (DialogBaseButton* button = actionButton(code))
        button->animateClick();
}

void DialogBase::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is dropped so that a key counts as unmodified wherever it sits on the
    // keyboard.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F1 && modifiers == Qt::NoModifier) {
        if (actionButton(Help)) {
            pressButton(Help);
            event->accept();
            return;
        }
    } else if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        // Escape acts as a click on the escape button, so its signal is sent and its result code
        // returned. With no such button the event reaches QDialog, which rejects the dialog.
        if (actionButton(m_escape)) {
            pressButton(m_escape);
            event->accept();
            return;
        }
    } else if (event->key() == Qt::Key_F1 && modifiers == Qt::ShiftModifier) {
        QWhatsThis::enterWhatsThisMode();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closing the window counts as pressing the escape button. The event is ignored because the dialog
// must stay open until the delayed click reaches the slot, which then ends it with the proper
// result. A disabled escape button therefore keeps the window open.
void DialogBase::closeEvent(QCloseEvent* event)
{
    if (actionButton(m_escape)) {
        pressButton(m_escape);
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The signal comes after any hiding, including the one that accept, reject and done cause.
void DialogBase::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    emit hidden();
}

void DialogBase::helpClickedSlot(const QString&)
{
    slotHelp();
}

void DialogBase::slotHelp()
{
    emit helpClicked();
}

void DialogBase::slotDefault()
{
    emit defaultClicked();
}

void DialogBase::slotUser3()
{
    emit user3Clicked();
}

void DialogBase::slotUser2()
{
    emit user2Clicked();
}

void DialogBase::slotUser1()
{
    emit user1Clicked();
}

// The signal goes out before accept, so directly connected receivers run while the dialog is still
// open and can read its widgets. The other closing slots keep the same order.
void DialogBase::slotOk()
{
    emit okClicked();
    accept();
}

void DialogBase::slotApply()
{
    emit applyClicked();
}

void DialogBase::slotTry()
{
    emit tryClicked();
}

// done ends the dialog with this code, which is what exec returns to the caller.
void DialogBase::slotYes()
{
    emit yesClicked();
    done(kYesResult);
}

void DialogBase::slotNo()
{
    emit noClicked();
    done(kNoResult);
}

void DialogBase::slotCancel()
{
    emit cancelClicked();
    // A question dialog needs a Cancel result of its own beside Yes and No; other dialogs report
    // the usual Rejected. The casts give both branches the same type.
    done(m_yesNoCancel ? static_cast<int>(kCancelResult) : static_cast<int>(QDialog::Rejected));
}

// Outside question dialogs, Close ends with the same result as Cancel, so only the signal tells
// the two apart.
void DialogBase::slotClose()
{
    emit closeClicked();
    reject();
}

void DialogBase::applyPressed()
{
    emit apply();
}
