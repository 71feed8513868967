// ui/prefs/cache/CacheWidget.cpp
// The "History and cache" preference page: disk and memory caches and when cached copies are checked on the server.
#include "ui/prefs/cache/CacheWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/PreferenceTrace.h"
#include "ui/prefs/cache/ListBox.h"
#include "url/registry/UrlRegistry.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>

namespace {

// A spin box clamps what it is given to its range, so a stored value above the limit is shown as
// the limit and written back that way: 120000 in a box that ends at 99999 becomes 99999.
QSpinBox* Spin(QWidget* parent, int high, const char* name = nullptr)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(0, high);
    if (name)
        spin->setObjectName(QString::fromLatin1(name));
    return spin;
}

// The width of the check mark itself in the current style, used to indent widgets that belong to a
// box or radio button above them.
int CheckBoxIndent(const QWidget* widget)
{
    return widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
}

// The stored check mode (1 always, 0 never, else after the time) as a button number, and back.
int16_t ModeOfStored(int stored)
{
    // Each stored value other than 0 and 1 becomes button 2, so the result is always a valid index
    // into the three mode buttons.
    return stored == 1 ? 0 : stored == 0 ? 1 : 2;
}

int StoredOfMode(int mode)
{
    // The reverse of ModeOfStored for 0 and 1. Other stored values are folded into one: a stored 3
    // is shown as button 2 and comes back as 2.
    return mode == 0 ? 1 : mode == 1 ? 0 : 2;
}

}  // namespace

CacheWidget::CacheWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* groups = new QGridLayout;
    groups->setSpacing(DialogBase::spacingHint());
    top->addLayout(groups);

    auto* history = new GridButtonGroup(tr("History"), this, nullptr, 3, 3);
    groups->addWidget(history, 0, 0);
    const QString historyTexts[3] = {tr("W&indow history"), tr("Direc&t addressing"), tr("G&lobal history")};
    for (int row = 0; row < 3; ++row) {
        history->layout()->addWidget(new QCheckBox(historyTexts[row], history), row, 0);
        QSpinBox* lines = Spin(history, 255);
        lines->setEnabled(false);
        history->layout()->addWidget(lines, row, 1);
        history->layout()->addWidget(new QLabel(tr("lines"), history), row, 2);
    }

    auto* memory = new GridButtonGroup(tr("RAM cache"), this, nullptr, 4, 4);
    groups->addWidget(memory, 1, 0);
    QGridLayout* memoryGrid = memory->layout();
    memoryGrid->setColumnStretch(2, 1);
    memoryGrid->addWidget(new QCheckBox(tr("E&nable automatic RAM cache"), memory), 0, 0, 1, 4);
    // The first box spans all four columns while the others start in column 1, so this minimum
    // width of the empty column 0 indents them beneath it.
    memoryGrid->setColumnMinimumWidth(0, CheckBoxIndent(this));
    m_memoryDocs = new QCheckBox(tr("Cache do&cuments"), memory);
    m_memoryDocsSize = Spin(memory, 99999, "documentsize");
    m_memoryImages = new QCheckBox(tr("Cache i&mages"), memory);
    m_memoryImagesSize = Spin(memory, 99999, "imagesize");
    QCheckBox* memoryBoxes[2] = {m_memoryDocs, m_memoryImages};
    QSpinBox* memorySizes[2] = {m_memoryDocsSize, m_memoryImagesSize};
    for (int row = 0; row < 2; ++row) {
        // The boxes start unchecked and toggled fires only on a change, so the sizes must start
        // disabled to match.
        memorySizes[row]->setEnabled(false);
        memoryGrid->addWidget(memoryBoxes[row], row + 1, 1);
        memoryGrid->addWidget(memorySizes[row], row + 1, 2);
        memoryGrid->addWidget(new QLabel(tr("Kbytes"), memory), row + 1, 3);
        // A size can be edited only while its kind is cached.
        connect(memoryBoxes[row], &QCheckBox::toggled, memorySizes[row], &QWidget::setEnabled);
    }
    m_renderedImages = new QCheckBox(tr("Cache rendered image&s"), memory);
    memoryGrid->addWidget(m_renderedImages, 3, 1, 1, 3);

    auto* disk = new GridButtonGroup(tr("Disk cache"), this, nullptr, 6, 2);
    // Spans two rows, so the disk group stands beside both the history and the RAM group.
    groups->addWidget(disk, 0, 1, 2, 1);
    QGridLayout* diskGrid = disk->layout();
    m_diskSize = Spin(disk, 999999);
    diskGrid->addWidget(m_diskSize, 0, 0);
    auto* kbytes = new QLabel(tr("Kbytes"), disk);
    kbytes->setBuddy(m_diskSize);
    diskGrid->addWidget(kbytes, 0, 1);
    m_diskDocs = new QCheckBox(tr("C&ache documents"), disk);
    m_diskImages = new QCheckBox(tr("Cache ima&ges"), disk);
    m_diskOther = new QCheckBox(tr("Cache othe&r"), disk);
    m_emptyOnExit = new QCheckBox(tr("Empty on e&xit"), disk);
    QCheckBox* diskBoxes[4] = {m_diskDocs, m_diskImages, m_diskOther, m_emptyOnExit};
    for (int row = 0; row < 4; ++row)
        diskGrid->addWidget(diskBoxes[row], row + 1, 0, 1, 2);
    auto* emptyNow = new QPushButton(tr("&Empty now"), disk);
    diskGrid->addWidget(emptyNow, 5, 0, 1, 2, Qt::AlignHCenter);
    // Acts at once on the click and does not wait for writeSettings, so cancelling the dialog does
    // not undo it.
    connect(emptyNow, &QPushButton::clicked, this, &CacheWidget::slotEmptyNow);

    auto* check = new VerticalButtonGroup(tr("Check modified"), this);
    top->addWidget(check);
    // The radio buttons sit in a plain widget so that the titled group does not take them
    // into its own button group: the hidden group below numbers them.
    auto* body = new QWidget(check);
    check->layout()->addWidget(body);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    row->addLayout(left, 1);
    m_kinds = new ListBox(body, "listbox", 3);
    // The row numbers double as indexes into m_records, so this order has to match the one in
    // readSettings and writeSettings. Row 2 is also singled out in slotModifyTypeChanged.
    m_kinds->addItems({tr("Documents"), tr("Images"), tr("Other")});
    left->addWidget(m_kinds, 1);
    m_redirect = new QCheckBox(tr("&Always check redirect"), body);
    left->addWidget(m_redirect);
    row->addStretch(1);
    auto* right = new QVBoxLayout;
    row->addLayout(right);
    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->setExclusive(true);
    const QString modeTexts[3] = {tr("Always"), tr("Never"), tr("Days, hours, min.")};
    for (int mode = 0; mode < 3; ++mode) {
        m_modes[mode] = new QRadioButton(modeTexts[mode], body);
        // The explicit id equals the index in m_modes and the mode kept in a record, and it is the
        // number that slotModifyRadioChanged receives.
        m_modeGroup->addButton(m_modes[mode], mode);
        right->addWidget(m_modes[mode]);
    }
    auto* times = new QHBoxLayout;
    right->addLayout(times);
    // Shifts the time fields right so that they line up roughly with the text of the radio button
    // above, past its mark.
    times->addSpacing(CheckBoxIndent(this) + 6);
    m_days = Spin(body, 99, "days");
    m_hours = Spin(body, 23, "hours");
    m_minutes = Spin(body, 59, "minutes");
    const int spinWidth = 4 * fontMetrics().maxWidth();
    for (QSpinBox* spin : {m_days, m_hours, m_minutes}) {
        spin->setFixedWidth(spinWidth);
        times->addWidget(spin, 0, Qt::AlignTop);
    }
    connect(m_kinds, &QListWidget::currentRowChanged, this, &CacheWidget::slotModifyTypeChanged);
    // idClicked reports only clicks by the user, not setChecked calls. Code that checks a button
    // must therefore call slotModifyRadioChanged itself.
    connect(m_modeGroup, &QButtonGroup::idClicked, this, &CacheWidget::slotModifyRadioChanged);
}

CacheWidget::~CacheWidget() = default;

// Copies the widgets' present state into a record. It does not know which kind is on view, so the
// caller must pass the record of the kind that is shown.
void CacheWidget::storeCheckRecord(CacheCheckRecord& record) const
{
    // The casts lose nothing, as the spin boxes end at 99, 23 and 59.
    record.days = static_cast<int16_t>(m_days->value());
    record.hours = static_cast<int16_t>(m_hours->value());
    record.minutes = static_cast<int16_t>(m_minutes->value());
    record.mode = m_modes[0]->isChecked() ? 0 : m_modes[1]->isChecked() ? 1 : 2;
    record.redirect = m_redirect->isChecked() ? 1 : 0;
}

// The three kinds share one set of widgets. This slot saves the outgoing kind's state to its
// record, then loads the new kind's. Going from Documents to Images stores the fields in record 0,
// shows record 1 and sets m_current to 1.
void CacheWidget::slotModifyTypeChanged(int kind)
{
    // The list reports row -1 when nothing is current. Returning here keeps the shown kind and its
    // record as they are.
    if (kind < 0 || kind >= kKinds)
        return;
    // Must run before any widget is changed below, or the new kind's values would be saved as the
    // old kind's. An m_current of -1 means that no kind is shown yet and there is nothing to save.
    if (m_current >= 0 && m_current < kKinds)
        storeCheckRecord(m_records[m_current]);
    const CacheCheckRecord& record = m_records[kind];
    // The mode is used as an index without a check. It stays within 0 to 2 because records are
    // filled only through ModeOfStored and storeCheckRecord.
    m_modes[record.mode]->setChecked(true);
    // Needed because checking the button from code does not emit idClicked; without it the time
    // fields would keep the enabled state of the previous kind.
    slotModifyRadioChanged(record.mode);
    m_days->setValue(record.days);
    m_hours->setValue(record.hours);
    m_minutes->setValue(record.minutes);
    // "Other" has no redirect setting. The box is cleared as well as disabled, so storing this
    // kind later puts 0 in its record.
    if (kind == 2) {
        m_redirect->setEnabled(false);
        m_redirect->setChecked(false);
    } else {
        m_redirect->setEnabled(true);
        m_redirect->setChecked(record.redirect != 0);
    }
    // Set last, since the save at the top needs the number of the outgoing kind.
    m_current = kind;
}

void CacheWidget::slotModifyRadioChanged(int button)
{
    // Only button 2 uses a time. The disabled fields keep their numbers, which are still stored,
    // so the user finds them again on going back to that mode.
    const bool timed = button == 2;
    m_days->setEnabled(timed);
    m_hours->setEnabled(timed);
    m_minutes->setEnabled(timed);
}

void CacheWidget::slotEmptyNow()
{
    // Noted as asked, also where no registry exists (the tools have none); nothing is reported.
    PreferenceTrace::Note(QStringLiteral("call EmptyDiskCache"));
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->EmptyDiskCache();
}

void CacheWidget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    m_diskSize->setValue(prefs->GetSizeH());
    m_diskDocs->setChecked(prefs->GetCacheDocsField() != 0);
    m_diskImages->setChecked(prefs->GetCacheFigsField() != 0);
    m_diskOther->setChecked(prefs->GetCacheOther() != 0);
    m_emptyOnExit->setChecked(prefs->GetEmptyOnExit() != 0);
    m_memoryDocsSize->setValue(prefs->GetDocument());
    m_memoryImagesSize->setValue(prefs->GetFigure());
    // Checking a memory box also enables its size field through the toggled connection. The sizes
    // themselves can be set above while the fields are still disabled.
    m_memoryDocs->setChecked(prefs->GetCacheDocs() != 0);
    m_memoryImages->setChecked(prefs->GetCacheFigs() != 0);
    m_renderedImages->setChecked(prefs->GetTurboMode() != 0);

    int days = 0;
    int hours = 0;
    int minutes = 0;
    // The same three variables serve all three kinds, so each record must be filled before the
    // next call overwrites them.
    prefs->GetDocsExpiry(&days, &hours, &minutes);
    m_records[0] = {static_cast<int16_t>(days), static_cast<int16_t>(hours), static_cast<int16_t>(minutes),
                    ModeOfStored(prefs->GetDocsModification()),
                    static_cast<uint8_t>(prefs->GetAlwaysCheckRedirect() != 0)};
    prefs->GetFigsExpiry(&days, &hours, &minutes);
    m_records[1] = {static_cast<int16_t>(days), static_cast<int16_t>(hours), static_cast<int16_t>(minutes),
                    ModeOfStored(prefs->GetFigsModification()),
                    static_cast<uint8_t>(prefs->GetAlwaysCheckRedirectImages() != 0)};
    prefs->GetOtherExpiry(&days, &hours, &minutes);
    // The closing 0 is the redirect flag, for which this kind has no preference.
    m_records[2] = {static_cast<int16_t>(days), static_cast<int16_t>(hours), static_cast<int16_t>(minutes),
                    ModeOfStored(prefs->GetOtherModification()), 0};

    // Marks that no kind is shown. Without it the slotModifyTypeChanged call below would first
    // save the widgets' old contents over a record that has just been read.
    m_current = -1;
    {
        // The first kind is shown by the call below, whether or not the row changes.
        const QSignalBlocker quiet(m_kinds);
        m_kinds->setCurrentRow(0);
    }
    slotModifyTypeChanged(0);
}

void CacheWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    // The kind on view has its latest edits only in the widgets. The other two were saved to their
    // records when the user moved away from them.
    if (m_current >= 0 && m_current < kKinds)
        storeCheckRecord(m_records[m_current]);
    auto on = [](const QCheckBox* box) { return box->isChecked() ? 1 : 0; };
    prefs->SetDiskCacheSize(m_diskSize->value());
    prefs->SetDiskCacheKinds(on(m_diskDocs), on(m_diskImages), on(m_diskOther));
    prefs->SetEmptyCacheOnExit(on(m_emptyOnExit));
    prefs->SetMemoryCacheKinds(on(m_memoryDocs), on(m_memoryImages));
    prefs->SetMemoryCacheLimits(m_memoryDocsSize->value(), m_memoryImagesSize->value());
    prefs->SetTurboMode(on(m_renderedImages));
    // The times are written for every mode, also where the kind is set to "Always" or "Never".
    prefs->SetDocsExpiry(m_records[0].days, m_records[0].hours, m_records[0].minutes);
    prefs->SetFigsExpiry(m_records[1].days, m_records[1].hours, m_records[1].minutes);
    prefs->SetOtherExpiry(m_records[2].days, m_records[2].hours, m_records[2].minutes);
    // The records hold button numbers, so they are turned back into the stored form here:
    // "Always", button 0, is written as 1, and "Never", button 1, as 0.
    prefs->SetDiskCacheModification(StoredOfMode(m_records[0].mode), StoredOfMode(m_records[1].mode),
                                    StoredOfMode(m_records[2].mode));
    prefs->SetAlwaysCheckRedirect(m_records[0].redirect);
    prefs->SetAlwaysCheckRedirectImages(m_records[1].redirect);
    // Comes after all the setters so that a single commit covers the whole page.
    PagePrefs::Commit(this);
}
