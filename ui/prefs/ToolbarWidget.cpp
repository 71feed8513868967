// ui/prefs/ToolbarWidget.cpp
// The "Toolbars" preference page: button looks, the interface fonts and popup help.
#include "ui/prefs/ToolbarWidget.h"

#include "core/prefs/Prefs.h"
#include "layout/devices/FontAttributes.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/main/MainWindow.h"
#include "ui/prefs/ColorButton.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/PreferenceTrace.h"
#include "ui/prefs/StandardDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Lays out the toolbar, progress bar, font and popup controls and carries their state between the
// widgets and the current Prefs. readSettings loads the keys into the controls and the two fonts
// into m_fonts, the slots change that page state while the user works, and writeSettings stores
// it. The row of the font list is the index into m_fonts, and the sample field shows the font of
// the current row. The two constants are the numbers under which Prefs reads and writes those
// fonts.
constexpr int kNormalTextFont = 20220;
constexpr int kInactiveTextFont = 20222;

}  // namespace

ToolbarWidget::ToolbarWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    auto* top = new QGridLayout(this);
    PageLayout::setDialogSpacing(top, margin);
    // Rows 0 to 2 hold the groups; the empty row 3 takes the spare height so that they stay
    // together at the top.
    top->setRowStretch(3, 1);
    top->setColumnStretch(0, 10);
    top->setColumnStretch(1, 0);

    auto* images = new GridButtonGroup(tr("Images"), this, nullptr, 2, 2);
    top->addWidget(images, 0, 0);
    auto* imageLabel = new QLabel(tr("&Image set"), images);
    images->layout()->addWidget(imageLabel, 0, 0, Qt::AlignLeft);
    auto* chooseSet = new QPushButton(tr("Choose"), images);
    chooseSet->setObjectName(QStringLiteral("chooseimageset"));
    images->layout()->addWidget(chooseSet, 0, 1, Qt::AlignRight);
    // The shortcut letter in the label moves the focus to the button, since a label cannot take it
    // itself.
    imageLabel->setBuddy(chooseSet);
    m_imageSet = new QComboBox(images);
    m_imageSet->setObjectName(QStringLiteral("imageset"));
    m_imageSet->setEditable(false);
    images->layout()->addWidget(m_imageSet, 1, 0, 1, 2);
    connect(chooseSet, &QPushButton::clicked, this, &ToolbarWidget::slotAddImageSet);

    const QString typeTexts[3] = {tr("Images only"), tr("Images and text"), tr("Text only")};
    auto* toolbars = new VerticalButtonGroup(tr("&Toolbars"), this);
    top->addWidget(toolbars, 1, 0);
    // The buttons stand in the order images, both, text, which is not the order of the stored
    // numbers (0, 2, 1). TypeOf and ShowType translate, so a change to this order must be made
    // there too.
    for (int index = 0; index < 3; ++index) {
        m_toolbarType[index] = new QRadioButton(typeTexts[index], toolbars);
        toolbars->layout()->addWidget(m_toolbarType[index]);
    }
    const auto addBox = &PageLayout::addCheckBox;
    m_border = addBox(toolbars, tr("Always show borde&r"));
    m_color = addBox(toolbars, tr("Always show &color"));
    m_sameWidth = addBox(toolbars, tr("Use same text width"));
    m_separators = addBox(toolbars, tr("Show &separators"));
    // The group also holds the check boxes, so it is not exclusive: the radio buttons exclude
    // each other themselves.
    for (QRadioButton* radio : m_toolbarType) {
        // Clearing the others makes them emit toggled(false), which comes back into this handler
        // and returns at once; without that test, a button being cleared would go on to clear the
        // one just chosen.
        connect(radio, &QRadioButton::toggled, this, [this, radio](bool on) {
            if (!on)
                return;
            for (QRadioButton* other : m_toolbarType) {
                if (other != radio)
                    other->setChecked(false);
            }
        });
    }

    auto* progress = new VerticalButtonGroup(tr("Pr&ogress bar"), this);
    top->addWidget(progress, 2, 0);
    for (int index = 0; index < 3; ++index) {
        m_progressType[index] = new QRadioButton(typeTexts[index], progress);
        progress->layout()->addWidget(m_progressType[index], 0, index == 2 ? Qt::AlignTop : Qt::Alignment());
    }
    // This group holds radio buttons alone, so its button group can do the excluding and no
    // handler is needed as above.
    progress->buttonGroup()->setExclusive(true);

    auto* fonts = new GridButtonGroup(tr("Fonts and colors"), this, nullptr, 7, 2);
    // Spans rows 0 and 1, so it stands beside both the image and the toolbar groups.
    top->addWidget(fonts, 0, 1, 2, 1);
    QGridLayout* grid = fonts->layout();
    m_useSystemDefault = new QCheckBox(tr("&Use system default"), fonts);
    grid->addWidget(m_useSystemDefault, 0, 0, 1, 2);
    grid->setRowMinimumHeight(1, 2 * DialogBase::spacingHint());
    m_fontList = new QListWidget(fonts);
    m_fontList->setObjectName(QStringLiteral("fonts"));
    m_fontList->addItem(tr("Normal text"));
    m_fontList->addItem(tr("Inactive text"));
    m_fontList->setFixedHeight(40);
    grid->addWidget(m_fontList, 2, 0);
    m_chooseFont = new QPushButton(tr("Choose"), fonts);
    m_chooseFont->setObjectName(QStringLiteral("choosefont"));
    grid->addWidget(m_chooseFont, 2, 1, Qt::AlignTop);
    m_sample = new QLineEdit(tr("Sample"), fonts);
    m_sample->setObjectName(QStringLiteral("sampleEdit"));
    m_sample->setAlignment(Qt::AlignCenter);
    QFont big(font().family(), 48, QFont::Black);
    // The height is measured once from a 48 point black font of the page's family and then fixed,
    // so that choosing another font later does not make the page change its layout.
    m_sample->setFixedHeight(QFontMetrics(big).lineSpacing());
    m_sample->setFixedWidth(m_sample->sizeHint().width());
    grid->addWidget(m_sample, 3, 0);
    const QString colorTexts[3] = {tr("Toolbar background"), tr("Button background"), tr("Progress")};
    const char* colorNames[3] = {"toolbarcolor", "buttoncolor", "progresscolor"};
    // The three colour rows follow the sample field in grid rows 4, 5 and 6.
    for (int index = 0; index < 3; ++index) {
        m_colorLabels[index] = new QLabel(colorTexts[index], fonts);
        grid->addWidget(m_colorLabels[index], 4 + index, 0);
        m_colorButtons[index] = new ColorButton(fonts, colorNames[index]);
        grid->addWidget(m_colorButtons[index], 4 + index, 1);
        m_colorLabels[index]->setBuddy(m_colorButtons[index]);
    }
    connect(m_chooseFont, &QPushButton::clicked, this, &ToolbarWidget::slotChooseFont);
    connect(m_fontList, &QListWidget::itemDoubleClicked, this, &ToolbarWidget::slotChooseFont);
    // One click in the list can emit both this signal and the next. The slot only copies the
    // current row's font to the sample, so running it twice changes nothing.
    connect(m_fontList, &QListWidget::itemSelectionChanged, this, &ToolbarWidget::slotShowSelectedFont);
    connect(m_fontList, &QListWidget::currentRowChanged, this, &ToolbarWidget::slotShowSelectedFont);
    connect(m_useSystemDefault, &QCheckBox::toggled, this, &ToolbarWidget::slotSetUseSystemDefault);

    auto* popup = new VerticalButtonGroup(tr("Popup help"), this);
    top->addWidget(popup, 2, 1);
    m_popupAddress = new QCheckBox(tr("Popup &address of links"), popup);
    popup->layout()->addWidget(m_popupAddress);
    m_popupHelp = new QCheckBox(tr("Popup button &description"), popup);
    popup->layout()->addWidget(m_popupHelp, 0, Qt::AlignTop);
}

ToolbarWidget::~ToolbarWidget() = default;

// Turns the checked button into the stored number: button 1 (both) gives 2, button 2 (text only)
// gives 1, and anything else gives 0, including no checked button at all.
int ToolbarWidget::TypeOf(QRadioButton* const buttons[3])
{
    if (buttons[1]->isChecked())
        return 2;
    return buttons[2]->isChecked() ? 1 : 0;
}

// The reverse of TypeOf for 0, 1 and 2: type 2 checks button 1 and type 1 checks button 2. A
// stored 5 checks button 0 and would be written back as 0. Clearing the button checked before is
// left to the exclusion set up in the constructor.
void ToolbarWidget::ShowType(QRadioButton* const buttons[3], int type)
{
    // Any stored value but text only and both shows images only.
    buttons[type == 2 ? 1 : type == 1 ? 2 : 0]->setChecked(true);
}

void ToolbarWidget::readSettings(bool)
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    ShowType(m_toolbarType, prefs->GetButtonType());
    m_border->setChecked(prefs->GetButtonBorder() != 0);
    m_color->setChecked(prefs->GetButtonColor() != 0);
    m_sameWidth->setChecked(prefs->GetButtonWidthType() != 0);
    m_separators->setChecked(prefs->GetButtonSeparators() != 0);
    ShowType(m_progressType, prefs->GetProgressButtonType());
    // Same order as the rows of the font list: index 0 is normal text, index 1 inactive text.
    const int numbers[2] = {kNormalTextFont, kInactiveTextFont};
    for (int index = 0; index < 2; ++index) {
        // The attributes start from the page's own font, and what they hold after ReadFont becomes
        // the entry's font.
        FontAttributes attributes(font());
        prefs->ReadFont(numbers[index], attributes);
        m_fonts[index] = attributes.GetFont();
    }
    // The fonts must be loaded before this, because a change of row runs slotShowSelectedFont,
    // which reads m_fonts.
    m_fontList->setCurrentRow(0);
    m_fontList->item(0)->setSelected(true);
    // Called directly because a second readSettings may find row 0 already current; no signal
    // would then be sent and the sample would keep the font from before.
    slotShowSelectedFont();
    // Called directly rather than through the check box, which emits toggled only on a change: a
    // stored 0 on an unticked box would leave the enabled states unset.
    slotSetUseSystemDefault(prefs->GetUseWindowsDefaultUISettings() != 0);
    m_popupAddress->setChecked(prefs->GetPopupLinkAddress() != 0);
    m_popupHelp->setChecked(prefs->GetPopupButtonHelp() != 0);
}

void ToolbarWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    prefs->SetButtonType(TypeOf(m_toolbarType));
    prefs->SetButtonBorder(m_border->isChecked() ? 1 : 0);
    prefs->SetButtonColor(m_color->isChecked() ? 1 : 0);
    prefs->SetButtonWidthType(m_sameWidth->isChecked() ? 1 : 0);
    prefs->SetButtonSeparators(m_separators->isChecked() ? 1 : 0);
    prefs->SetProgressButtonType(TypeOf(m_progressType));
    // Both fonts are written even while the system default is ticked, so the user's own choice is
    // still there when the box is cleared again.
    prefs->WriteFont(kNormalTextFont, FontAttributes(m_fonts[0]));
    prefs->WriteFont(kInactiveTextFont, FontAttributes(m_fonts[1]));
    prefs->SetPopupLinkAddress(m_popupAddress->isChecked() ? 1 : 0);
    prefs->SetPopupButtonHelp(m_popupHelp->isChecked() ? 1 : 0);
    prefs->SetUseWindowsDefaultUISettings(m_useSystemDefault->isChecked() ? 1 : 0);
    PreferenceTrace::Note(QStringLiteral("call reconfigureToolbars"));
    // Comes after the setters, so Prefs already holds the new values when the main window is
    // called. Without a main window the keys are still committed below.
    if (MainWindow* main = MainWindow::instance())
        main->reconfigureToolbars();
    PagePrefs::Commit(this);
}

// Puts the chosen path at the top of the list and selects it. A cancelled dialog or an empty path
// leaves the list alone, while choosing the same file twice adds it twice.
void ToolbarWidget::slotAddImageSet()
{
    QString path;
    if (!StandardDialogs::Installed()->chooseOpenFile(path, this, tr("Select image set")) || path.isEmpty())
        return;
    m_imageSet->insertItem(0, path);
    // Needed because inserting above the current entry keeps that older entry selected.
    m_imageSet->setCurrentIndex(0);
}

// Runs from the button and from a double click on a list entry. The new font lives in m_fonts
// until writeSettings stores it.
void ToolbarWidget::slotChooseFont()
{
    const int row = m_fontList->currentRow();
    if (row < 0 || row > 1)
        return;
    // The dialog works on a copy, so cancelling leaves the entry's font as it was.
    QFont chosen = m_fonts[row];
    if (!StandardDialogs::Installed()->chooseFont(chosen, this, tr("Select Font")))
        return;
    m_fonts[row] = chosen;
    slotShowSelectedFont();
}

void ToolbarWidget::slotShowSelectedFont()
{
    // The row is -1 when the list has no current entry, and m_fonts has just two elements, so
    // other rows are turned away before indexing.
    const int row = m_fontList->currentRow();
    if (row < 0 || row > 1)
        return;
    m_sample->setFont(m_fonts[row]);
}

// Ticks the box and greys the font and colour controls to match. It serves both the box's toggled
// signal, when the box already has this state, and readSettings, when it may not.
void ToolbarWidget::slotSetUseSystemDefault(bool on)
{
    {
        // Keeps setChecked from emitting toggled, which would call this slot again from inside
        // itself. The block ends with the braces.
        const QSignalBlocker quiet(m_useSystemDefault);
        m_useSystemDefault->setChecked(on);
    }
    m_chooseFont->setEnabled(!on);
    m_fontList->setEnabled(!on);
    m_sample->setEnabled(!on);
    for (int index = 0; index < 3; ++index) {
        m_colorButtons[index]->setEnabled(!on);
        m_colorLabels[index]->setEnabled(!on);
    }
}
