// ui/prefs/document/DocumentAppearanceWidget.cpp
// The "Appearance" preference page: presentation modes, document fonts, minimum font size and the user's style sheet.
#include "ui/prefs/document/DocumentAppearanceWidget.h"

#include "core/prefs/Prefs.h"
#include "doc/style/FontDescription.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/dialogs/HorizontalButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/ColorButton.h"
#include "ui/prefs/NoTextCheckBox.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/PreferenceTrace.h"
#include "ui/prefs/StandardDialogs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Shows and stores the presentation modes, the document fonts and the user's style sheet. A table
// ties each row of the font list to a style record or a generic family; list rows, table entries
// and m_loaded slots share one index. readSettings() fills the controls and drops the loaded
// fonts, selecting an item loads its font again, and choosing a font only replaces the loaded
// copy. writeSettings() stores the controls, passes each loaded font to writeFont(), which also
// changes the live styles, and commits last. The preferences and the style manager can each be
// absent and are tested before use.
enum class Target {
    Element,
    Extra,
    Generic
};

// One row of the font list. The kind decides how the number is read: {Element, 0} is the style of
// type 0, {Generic, 0} the serif family.
struct FontItem {
    const char* text;
    Target kind;
    // The element type, the further style's index, or the generic family's row (0 serif .. 4 monospace).
    int number;
};

// The order here is the order of the list rows and of m_loaded. kFontItems has to match the number
// of entries: with fewer, the remaining ones would have a null text.
const FontItem kFontTable[DocumentAppearanceWidget::kFontItems] = {
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Normal"), Target::Element, 0},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Heading 1 (H1)"), Target::Element, 269},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Heading 2 (H2)"), Target::Element, 270},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Heading 3 (H3)"), Target::Element, 271},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Heading 4 (H4)"), Target::Element, 272},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Heading 5 (H5)"), Target::Element, 273},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Heading 6 (H6)"), Target::Element, 274},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Preformatted text (PRE)"), Target::Element, 284},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Links (A)"), Target::Element, 256},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Forms Text Field Multiline"), Target::Extra, 1},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Forms Text Field Singleline"), Target::Extra, 4},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Forms Button Text"), Target::Extra, 3},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "CSS Generic Family Serif"), Target::Generic, 0},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "CSS Generic Family Sans Serif"), Target::Generic, 1},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "CSS Generic Family Cursive"), Target::Generic, 2},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "CSS Generic Family Fantasy"), Target::Generic, 3},
    {QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "CSS Generic Family Monospace"), Target::Generic, 4},
};

// Indexed by the number of a Generic entry. These are the CSS keywords handed to the style
// manager, so they are not translated.
const char* const kGenericNames[5] = {"serif", "sans-serif", "cursive", "fantasy", "monospace"};

// The types that show preformatted text the way PRE does: LISTING, PLAINTEXT, XMP, CODE, SAMP, TT.
const int kLikePre[] = {344, 356, 289, 311, 312, 278};
// Has to equal the number of the PRE entry in kFontTable; writeFont() recognises that entry by it
// and then updates the kLikePre types.
constexpr int kPreType = 284;
// The number of the links entry in kFontTable, whose font writeFont() does not pass to the
// preferences.
constexpr int kLinkType = 256;
// The further style behind "Forms Button Text"; its font is carried over to kPlainButtonStyle.
constexpr int kButtonStyle = 3;
// Has no row in the font list, so on this page it changes only along with kButtonStyle.
constexpr int kPlainButtonStyle = 2;

// The position of a label is the row number that GetModeSetting() and SetModeSetting() switch on,
// so reordering the labels means changing both.
const char* const kModeLabels[DocumentAppearanceWidget::kModeRows] = {
    QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "&Document CSS "),
    QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "Document &fonts and colors "),
    QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "&User CSS"),
    QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "User f&onts and colors"),
    QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "User &links"),
    QT_TRANSLATE_NOOP("DocumentAppearanceWidget", "&Tables"),
};
// The row that shows no stored setting.
constexpr int kLinksRow = 4;

// The mode index each column shows: the Document column the "User Mode" section (1), the
// User column the "Document Mode" section (0).
constexpr int kColumnMode[2] = {1, 0};

// A row without a case, such as the links row, reads as 0. A new row needs a case both here and in
// SetModeSetting().
int GetModeSetting(const Prefs& prefs, int row, int mode)
{
    switch (row) {
    case 0:
        return prefs.GetAuthorCSS(mode);
    case 1:
        return prefs.GetAuthorFontAndColors(mode);
    case 2:
        return prefs.GetUserCSS(mode);
    case 3:
        return prefs.GetUserFontAndColors(mode);
    case 5:
        return prefs.GetTables(mode);
    default:
        return 0;
    }
}

// Has to map each row to the same setting as GetModeSetting(), or a box would show one setting and
// change another. A row without a case stores nothing.
void SetModeSetting(Prefs& prefs, int row, int mode, int value)
{
    switch (row) {
    case 0:
        prefs.SetAuthorCSS(mode, value);
        break;
    case 1:
        prefs.SetAuthorFontAndColors(mode, value);
        break;
    case 2:
        prefs.SetUserCSS(mode, value);
        break;
    case 3:
        prefs.SetUserFontAndColors(mode, value);
        break;
    case 5:
        prefs.SetTables(mode, value);
        break;
    default:
        break;
    }
}

// Row 4 and any number outside 0 to 3 give the monospace face. The result can be null, which
// loadFont() checks.
const char* GenericFace(const Prefs& prefs, int row)
{
    switch (row) {
    case 0:
        return prefs.GetSerifFont();
    case 1:
        return prefs.GetSansSerifFont();
    case 2:
        return prefs.GetCursiveFont();
    case 3:
        return prefs.GetFantasyFont();
    default:
        return prefs.GetMonospaceFont();
    }
}

// Uses the same rows as GenericFace(), including the default: a number outside 0 to 3 would
// overwrite the monospace face.
void SetGenericFace(Prefs& prefs, int row, const char* face)
{
    switch (row) {
    case 0:
        prefs.SetSerifFont(face);
        break;
    case 1:
        prefs.SetSansSerifFont(face);
        break;
    case 2:
        prefs.SetCursiveFont(face);
        break;
    case 3:
        prefs.SetFantasyFont(face);
        break;
    default:
        prefs.SetMonospaceFont(face);
        break;
    }
}

// The style record of an item, or null without a style manager.
Style* StyleOf(const FontItem& item)
{
    StyleManager* styles = StyleManager::Instance();
    if (!styles)
        return nullptr;
    // Extra styles and element types are numbered separately. A Generic item would end up in
    // GetStyle() with its family row as the type, so callers deal with that kind before they come
    // here.
    return item.kind == Target::Extra ? styles->GetExtraStyle(item.number) : styles->GetStyle(item.number);
}

void NoteStyle(const QString& type, const Style& style)
{
    const FontDescription* font = style.GetFontAttributes();
    if (!font)
        return;
    const QFont& face = font->GetFont();
    // pixelSize() is -1 for a font sized in points, so the point size is used then. An upright 12
    // point Courier on type 284 gives: style 284 "Courier" 12, the weight, 0.
    PreferenceTrace::Note(QStringLiteral("style %1 \"%2\" %3 %4 %5")
                              .arg(type, face.family())
                              .arg(face.pixelSize() > 0 ? face.pixelSize() : qRound(face.pointSizeF()))
                              .arg(face.weight())
                              .arg(face.italic() ? 1 : 0));
}

// Assigns the presentation (and the layout, when asked) to a style slot, noting the record.
void AssignTo(Style* target, const Style& from, bool layout, const QString& type)
{
    // The shared default record is left alone, so that a font meant for one type is not written
    // into a record that stands for others.
    if (!target || target == Style::SharedDefault())
        return;
    target->AssignPresentation(from);
    // Without the layout, the target takes over the font and the rest of the presentation but
    // keeps its own layout.
    if (layout)
        target->AssignLayout(from);
    // Noted after the assignment, so the trace shows the font the target now holds.
    NoteStyle(type, *target);
}

}  // namespace

// Builds and connects the controls without loading values; those come from readSettings(). Modes
// and frames stand on the left, fonts on the right, the style sheet line below both. The last
// parameter is ignored.
DocumentAppearanceWidget::DocumentAppearanceWidget(QWidget* parent, const char* name, bool margin, int)
    : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* row = new QHBoxLayout();
    row->setSpacing(DialogBase::spacingHint());
    top->addLayout(row);
    auto* column = new QVBoxLayout();
    column->setSpacing(DialogBase::spacingHint());
    row->addLayout(column);

    auto* modes = new GridButtonGroup(tr("Presentation modes"), this, nullptr, 9, 3);
    column->addWidget(modes);
    QGridLayout* grid = modes->layout();
    grid->setColumnStretch(1, 10);
    // Spans columns 0 and 1 and is aligned right, so the heading ends above the Document boxes in
    // column 1 while the row labels have column 0.
    grid->addWidget(new QLabel(tr("Document"), modes), 0, 0, 1, 2, Qt::AlignRight);
    grid->addWidget(new QLabel(tr("User"), modes), 0, 2, Qt::AlignLeft);
    // Kept across the rows, so the tab order runs Document box, User box, then on to the next row.
    QWidget* previous = nullptr;
    for (int index = 0; index < kModeRows; ++index) {
        auto* label = new QLabel(tr(kModeLabels[index]), modes);
        grid->addWidget(label, index + 1, 0);
        for (int side = 0; side < 2; ++side) {
            // The boxes are named document0, user0 and so on up to user5. The Latin-1 bytes behind
            // the name live only until the end of this statement.
            auto* box = new NoTextCheckBox(
                modes,
                (QString::fromLatin1(side == 0 ? "document" : "user") + QString::number(index)).toLatin1().constData());
            grid->addWidget(box, index + 1, side + 1, side == 0 ? Qt::AlignRight : Qt::AlignLeft);
            m_modes[index][side] = box;
            if (previous)
                setTabOrder(previous, box);
            previous = box;
        }
        label->setBuddy(m_modes[index][0]);
    }
    m_documentMode = new QCheckBox(tr("Document &mode as default"), modes);
    // Row 7 comes after the heading in row 0 and the six mode rows 1 to 6; it has to move if
    // kModeRows grows.
    grid->addWidget(m_documentMode, 7, 0, 1, 3, Qt::AlignTop);

    auto* frames = new VerticalButtonGroup(tr("Frames"), this);
    column->addWidget(frames);
    // Shown only: no setting stands behind these boxes.
    PageLayout::addCheckBox(frames, tr("&Enable frames"));
    PageLayout::addCheckBox(frames, tr("E&nable inline frames"));
    QCheckBox* border = new QCheckBox(tr("&Always show active frame border"), frames);
    frames->layout()->addWidget(border, 10, Qt::AlignTop);

    auto* fonts = new GridButtonGroup(tr("User f&onts and colors"), this, nullptr, 5, 2);
    row->addWidget(fonts, 10);
    QGridLayout* fontGrid = fonts->layout();
    fontGrid->setRowStretch(0, 10);
    m_fonts = new QListWidget(fonts);
    m_fonts->setObjectName(QStringLiteral("fonts"));
    fontGrid->addWidget(m_fonts, 0, 0);
    auto* choose = new QPushButton(tr("Choose"), fonts);
    fontGrid->addWidget(choose, 0, 1, Qt::AlignTop);
    m_sample = new QLineEdit(tr("Sample"), fonts);
    m_sample->setObjectName(QStringLiteral("sampleEdit"));
    m_sample->setAlignment(Qt::AlignCenter);
    // Room for a line of 48 point text is reserved, so selecting a font up to about that size does
    // not change the height of the page.
    QFont tall(font().family(), 48, QFont::Black);
    m_sample->setMinimumHeight(QFontMetrics(tall).lineSpacing());
    fontGrid->addWidget(m_sample, 1, 0);
    m_invert = new QCheckBox(tr("&Invert marked text"), fonts);
    fontGrid->addWidget(m_invert, 2, 0, 1, 2);
    m_minimumSize = new QSpinBox(fonts);
    // The spin box also clamps what readSettings() sets: a stored 4 shows as 6, and the next write
    // stores 6.
    m_minimumSize->setRange(6, 99);
    auto* sizeLabel = new QLabel(tr("Minimum font size (&pixels)"), fonts);
    sizeLabel->setBuddy(m_minimumSize);
    fontGrid->addWidget(sizeLabel, 3, 0);
    fontGrid->addWidget(m_minimumSize, 3, 1);
    // The colour is shown only: no setting stands behind it.
    auto* background = new ColorButton(fonts);
    auto* backgroundLabel = new QLabel(tr("Background color"), fonts);
    backgroundLabel->setBuddy(background);
    fontGrid->addWidget(backgroundLabel, 4, 0);
    fontGrid->addWidget(background, 4, 1);

    // Added in table order, so currentRow() can be used directly as an index into kFontTable and
    // m_loaded.
    for (const FontItem& item : kFontTable)
        m_fonts->addItem(tr(item.text));
    connect(m_fonts, &QListWidget::itemSelectionChanged, this, &DocumentAppearanceWidget::slotSelectFont);
    connect(m_fonts, &QListWidget::itemDoubleClicked, this, &DocumentAppearanceWidget::slotChangeFont);
    connect(choose, &QPushButton::clicked, this, &DocumentAppearanceWidget::slotChangeFont);

    auto* sheet = new HorizontalButtonGroup(tr("User CSS"), this);
    top->addWidget(sheet, 10, Qt::AlignTop);
    m_styleSheet = new QLineEdit(sheet);
    auto* sheetLabel = new QLabel(tr("&CSS file"), sheet);
    sheetLabel->setBuddy(m_styleSheet);
    sheet->layout()->addWidget(sheetLabel);
    sheet->layout()->addWidget(m_styleSheet, 10);
    auto* browse = new QPushButton(tr("Choose"), sheet);
    sheet->layout()->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, &DocumentAppearanceWidget::slotSelectStyleSheet);
}

DocumentAppearanceWidget::~DocumentAppearanceWidget() = default;

// Null for an index outside 0 to 16 and for an item not loaded since the last read. The page keeps
// ownership; the pointer dies when another font is chosen for the item or readSettings() runs
// again.
const QFont* DocumentAppearanceWidget::loadedFont(int item) const
{
    return item >= 0 && item < kFontItems ? m_loaded[item].get() : nullptr;
}

// The argument is ignored: the values always come from the current preferences and style records.
void DocumentAppearanceWidget::readSettings(bool)
{
    // Drops choices that were not written and makes each later selection load afresh. It also
    // keeps writeSettings() from writing fonts left over from before this read.
    for (auto& font : m_loaded)
        font.reset();
    const Prefs* prefs = PagePrefs::Current();
    // Loads the first item's font and shows it in the sample.
    m_fonts->setCurrentRow(0);
    // Called directly because setCurrentRow(0) signals no selection change when row 0 is selected
    // already, and its font has just been dropped. If the signal did come, this second call merely
    // shows the loaded font again.
    slotSelectFont();
    // The sample has its font by now, since style records do not depend on the preferences. The
    // other controls keep their state.
    if (!prefs)
        return;
    m_minimumSize->setValue(prefs->GetMinimumFontSize());
    m_invert->setChecked(prefs->GetInvertActiveElement() != 0);
    for (int row = 0; row < kModeRows; ++row) {
        if (row == kLinksRow)
            continue;
        // The columns cross over the mode index: for row 2 the Document box shows GetUserCSS(1)
        // and the User box GetUserCSS(0).
        for (int side = 0; side < 2; ++side)
            m_modes[row][side]->setChecked(GetModeSetting(*prefs, row, kColumnMode[side]) != 0);
    }
    const char* sheet = prefs->GetLocalCSSFile();
    m_styleSheet->setText(sheet ? QString::fromLatin1(sheet) : QString());
    m_documentMode->setChecked(prefs->GetDocumentMode() != 0);
}

// Fills m_loaded[item] on every path, which slotSelectFont() relies on when it dereferences the
// pointer. The item must be within 0 to 16, as it is not checked here.
void DocumentAppearanceWidget::loadFont(int item)
{
    const FontItem& entry = kFontTable[item];
    if (entry.kind == Target::Generic) {
        const Prefs* prefs = PagePrefs::Current();
        const char* face = prefs ? GenericFace(*prefs, entry.number) : nullptr;
        // Only the family of a generic entry is ever stored, so 12 points and normal weight merely
        // serve the sample and the font dialog.
        m_loaded[item] = std::make_unique<QFont>(QString::fromLatin1(face ? face : ""), 12, QFont::Normal);
        return;
    }
    const Style* style = StyleOf(entry);
    const FontDescription* font = style ? style->GetFontAttributes() : nullptr;
    // A copy of the style's font, so choosing another one leaves the record alone until
    // writeFont() runs. Without a record or font attributes, 12 point times stands in.
    m_loaded[item] = font ? std::make_unique<QFont>(font->GetFont())
                          : std::make_unique<QFont>(QStringLiteral("times"), 12, QFont::Normal);
}

void DocumentAppearanceWidget::slotSelectFont()
{
    const int item = m_fonts->currentRow();
    // currentRow() is -1 while no row is current.
    if (item < 0 || item >= kFontItems)
        return;
    // A font already loaded is kept, so one that the user has chosen survives moving to another
    // item and back.
    if (!m_loaded[item])
        loadFont(item);
    m_sample->setFont(*m_loaded[item]);
}

void DocumentAppearanceWidget::slotChangeFont()
{
    const int item = m_fonts->currentRow();
    if (item < 0 || item >= kFontItems)
        return;
    // The dialog starts from the item's loaded font, or from the page's own font if there is none,
    // and puts its result into the same variable. Cancelling leaves m_loaded as it was.
    QFont chosen = m_loaded[item] ? *m_loaded[item] : font();
    if (!StandardDialogs::Installed()->chooseFont(chosen, this, QString()))
        return;
    // The sample shows the new font when the item is next selected.
    m_loaded[item] = std::make_unique<QFont>(chosen);
}

void DocumentAppearanceWidget::slotSelectStyleSheet()
{
    // Passed in as the current path and filled with the chosen one. After a cancelled dialog or an
    // empty result the line edit keeps its text.
    QString path = m_styleSheet->text();
    if (!StandardDialogs::Installed()->chooseOpenFile(path, this, tr("Browse...")) || path.isEmpty())
        return;
    m_styleSheet->setText(path);
}

// Puts one font into the live style and the preferences. A generic entry passes on its family
// alone; the others build a finished copy of the style, assign it back, store its font and then
// update the styles that follow it.
void DocumentAppearanceWidget::writeFont(int item, const QFont& chosen)
{
    Prefs* prefs = PagePrefs::Current();
    const FontItem& entry = kFontTable[item];
    if (entry.kind == Target::Generic) {
        // Holds the Latin-1 bytes that both calls below point into, so it has to outlive them.
        const QByteArray face = chosen.family().toLatin1();
        if (prefs)
            SetGenericFace(*prefs, entry.number, face.constData());
        // Independent of the preferences: if either side is absent, the other is still updated.
        if (StyleManager* styles = StyleManager::Instance())
            styles->SetGenericFamily(kGenericNames[entry.number], face.constData());
        PreferenceTrace::Note(
            QStringLiteral("generic %1 \"%2\"").arg(QLatin1String(kGenericNames[entry.number]), chosen.family()));
        return;
    }
    Style* style = StyleOf(entry);
    if (!style || !style->GetFontAttributes())
        return;
    // The font is set on a copy, which then serves as the one source for the style itself and for
    // those that follow it.
    Style copy;
    copy.AssignPresentation(*style);
    copy.AssignLayout(*style);
    if (!copy.GetFontAttributes())
        return;
    copy.GetFontAttributes()->SetFont(chosen);
    // The name in the trace: "extra 3" for the button text, plain "284" for PRE.
    const QString type =
        entry.kind == Target::Extra ? QStringLiteral("extra %1").arg(entry.number) : QString::number(entry.number);
    AssignTo(style, copy, true, type);
    // WriteFont() gets the number without its kind, so no Extra entry in kFontTable may share a
    // number with an Element entry. A link font changes the live style only.
    if (prefs && entry.number != kLinkType)
        prefs->WriteFont(entry.number, *copy.GetFontAttributes());
    // Style 2 takes the button font but not the layout, hence the false.
    if (entry.kind == Target::Extra && entry.number == kButtonStyle) {
        if (StyleManager* styles = StyleManager::Instance())
            AssignTo(styles->GetExtraStyle(kPlainButtonStyle), copy, false,
                     QStringLiteral("extra %1").arg(kPlainButtonStyle));
    } else if (entry.kind == Target::Element && entry.number == kPreType) {
        if (StyleManager* styles = StyleManager::Instance()) {
            // These types take PRE's presentation and layout in the live styles; only PRE's own
            // font went to WriteFont() above.
            for (int type : kLikePre)
                AssignTo(styles->GetStyle(type), copy, true, QString::number(type));
        }
    }
}

// Without preferences nothing is written, and the live styles stay unchanged too.
void DocumentAppearanceWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    for (int side = 0; side < 2; ++side) {
        for (int row = 0; row < kModeRows; ++row) {
            if (row != kLinksRow)
                SetModeSetting(*prefs, row, kColumnMode[side], m_modes[row][side]->isChecked() ? 1 : 0);
        }
    }
    // The temporary byte array lasts until the call returns. Latin-1 matches how readSettings()
    // decodes the path.
    prefs->SetLocalCSSFile(m_styleSheet->text().toLatin1().constData());
    prefs->SetDocumentMode(m_documentMode->isChecked() ? 1 : 0);
    prefs->SetInvertActiveElement(m_invert->isChecked() ? 1 : 0);
    prefs->SetMinimumFontSize(m_minimumSize->value());
    // Only items loaded since the last read are written, whether changed or merely looked at. Item
    // 0 is always among them after a read, because readSettings() selects it.
    for (int item = 0; item < kFontItems; ++item) {
        if (m_loaded[item])
            writeFont(item, *m_loaded[item]);
    }
    // Last, so that the commit comes after all the settings and fonts have been set.
    PagePrefs::Commit(this);
}
