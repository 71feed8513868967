// ui/prefs/WindowWidget.cpp
// The "Windows" preference page: new document windows, their bars and the default zoom.
#include "ui/prefs/WindowWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/PreferenceTrace.h"
#include "windows/seams/WindowListServices.h"
#include "windows/window/WindowList.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Shows the window options and the default zoom, and moves them between the controls and the
// current Prefs. This table drives the zoom box: zoomTexts turns it into the entries, readSettings
// searches it for the stored scale, and zoomOf turns the selected text back into a number.
// writeSettings stores the values and commits them, while applySettings sends some of them
// straight to the open windows. The position in the table equals the index in the box, so both
// must keep the same order.
constexpr int kZooms[] = {20,  30,  50,  70,  80,  90,  100, 110, 120, 150, 180,
                          200, 250, 300, 400, 500, 600, 700, 800, 900, 1000};

}  // namespace

WindowWidget::WindowWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);

    auto* general = new VerticalButtonGroup(tr("General"), this);
    top->addWidget(general);
    const auto addBox = &PageLayout::addCheckBox;
    m_maximize = addBox(general, tr("&Maximize new window if appropriate"));
    m_autoTile = addBox(general, tr("&Tile windows automatically"));
    m_avoidFlicker = addBox(general, tr("&Avoid Flicker"));
    m_dropdown = addBox(general, tr("&Enable automatic dropdown when entering URL"));
    m_animation = addBox(general, tr("Enable window resize animation"));
    m_animation->setChecked(true);
    m_animation->setEnabled(false);

    auto* windows = new GridButtonGroup(tr("Document windows"), this, nullptr, 9, 2);
    top->addWidget(windows);
    QGridLayout* grid = windows->layout();
    m_scrollBars = new QCheckBox(tr("Show &scroll bars"), windows);
    grid->addWidget(m_scrollBars, 0, 0);
    m_progressBar = new QCheckBox(tr("Show &progress bar"), windows);
    grid->addWidget(m_progressBar, 1, 0);
    auto* apply = new QPushButton(tr("Apply settings to open windows"), windows);
    // Spans rows 0 and 1, beside the scroll bar and progress bar boxes.
    grid->addWidget(apply, 0, 1, 2, 1);
    connect(apply, &QPushButton::clicked, this, &WindowWidget::applySettings);
    m_toolbars = new QCheckBox(tr("Show &news toolbar when appropriate"), windows);
    grid->addWidget(m_toolbars, 2, 0, 1, 2);
    m_windowSize = new QCheckBox(tr("Show &window size"), windows);
    grid->addWidget(m_windowSize, 3, 0, 1, 2);
    m_restoreFocus = new QCheckBox(tr("&Restore keyboard focus on document change"), windows);
    grid->addWidget(m_restoreFocus, 4, 0, 1, 2);
    m_newWindow = new QCheckBox(tr("Open new window automatically"), windows);
    grid->addWidget(m_newWindow, 5, 0, 1, 2);
    m_createWindows = new QCheckBox(tr("Allow documents to create windows"), windows);
    grid->addWidget(m_createWindows, 6, 0, 1, 2);
    auto* zoomRow = new QHBoxLayout;
    auto* zoomLabel = new QLabel(tr("&Default scaling"), windows);
    m_zoom = new QComboBox(windows);
    // With no free typing, the current text comes from zoomTexts, so zoomOf gets a form it can
    // read.
    m_zoom->setEditable(false);
    m_zoom->addItems(zoomTexts());
    zoomLabel->setBuddy(m_zoom);
    zoomRow->addWidget(zoomLabel);
    zoomRow->addWidget(m_zoom);
    // Takes the spare width, so that the label and the box stay together on the left.
    zoomRow->addStretch(1);
    grid->addLayout(zoomRow, 7, 0, 1, 2);
    grid->setRowMinimumHeight(8, DialogBase::spacingHint());

    top->addStretch(1);
}

WindowWidget::~WindowWidget() = default;

// Builds the texts in table order, for example 20 becomes "20%". The trailing sign is what zoomOf
// strips again.
QStringList WindowWidget::zoomTexts()
{
    QStringList texts;
    for (int zoom : kZooms)
        texts.append(QString::number(zoom) + QLatin1Char('%'));
    return texts;
}

// "150%" loses its sign and gives 150, and plain "150" gives the same. An empty text, letters, a
// second "%" or a number too large for 64 bits fails to convert and gives 100.
int WindowWidget::zoomOf(const QString& text)
{
    QString number = text;
    // One sign at most is removed: "50%%" becomes "50%", which does not convert and so gives 100.
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    bool converted = false;
    const qulonglong value = number.toULongLong(&converted, 10);
    // The mask wraps large numbers instead of limiting them: 70000 gives 70000 - 65536 = 4464.
    // Zero converts and is returned as 0, not as the fallback.
    return converted ? static_cast<int>(value & 0xffff) : 100;
}

void WindowWidget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    m_maximize->setChecked(prefs->GetMaximizeNewWindowsWhenAppropriate() != 0);
    m_autoTile->setChecked(prefs->GetAutoTile() != 0);
    m_scrollBars->setChecked(prefs->GetShowScrollBars() != 0);
    m_progressBar->setChecked(prefs->GetShowProgressDialog() != 0);
    m_toolbars->setChecked(prefs->GetShowWindowToolBars() != 0);
    m_windowSize->setChecked(prefs->GetShowWindowSize() != 0);
    m_restoreFocus->setChecked(prefs->GetEnableLastActiveChildOnDocWindowChange() != 0);
    m_newWindow->setChecked(prefs->GetNewWindow() != 0);
    m_createWindows->setChecked(false);
    // A stored zoom that is not one of the texts shows the first one.
    int index = 0;
    // A stored scale of 100 is found at entry 6, which selects "100%". A stored 75 matches nothing
    // and leaves index 0, so the box shows "20%" and a later writeSettings stores 20.
    for (int entry = 0; entry < static_cast<int>(std::size(kZooms)); ++entry) {
        if (kZooms[entry] == prefs->GetScale()) {
            index = entry;
            break;
        }
    }
    m_zoom->setCurrentIndex(index);
}

void WindowWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    prefs->SetAutoTile(m_autoTile->isChecked() ? 1 : 0);
    prefs->SetMaximizeNewWindowsWhenAppropriate(m_maximize->isChecked() ? 1 : 0);
    prefs->SetShowScrollBars(m_scrollBars->isChecked() ? 1 : 0);
    prefs->SetShowProgressDialog(m_progressBar->isChecked() ? 1 : 0);
    prefs->SetShowWindowToolBars(m_toolbars->isChecked() ? 1 : 0);
    prefs->SetShowWindowSize(m_windowSize->isChecked() ? 1 : 0);
    prefs->SetEnableLastActiveChildOnDocWindowChange(m_restoreFocus->isChecked() ? 1 : 0);
    prefs->SetNewWindow(m_newWindow->isChecked() ? 1 : 0);
    // The number is taken from the text, not from the index: "120%" is stored as 120. If the box
    // had no current entry, its empty text would store 100.
    prefs->SetScale(zoomOf(m_zoom->currentText()));
    // Comes last so that one commit covers every key set above.
    PagePrefs::Commit(this);
}

// Reads the controls rather than Prefs, so choices not yet saved reach the open windows while the
// stored settings stay as they are.
void WindowWidget::applySettings()
{
    // The window list takes the scroll bars, the bars and the zoom; the progress bar and
    // window size boxes reach the windows only once stored.
    const bool scrollBars = m_scrollBars->isChecked();
    const bool toolbars = m_toolbars->isChecked();
    const int zoom = zoomOf(m_zoom->currentText());
    // Noted before the lookup, so the trace gets its entry even when there is no window list to
    // call.
    PreferenceTrace::Note(
        QStringLiteral("call ApplyPreferences %1 %2 %3").arg(scrollBars ? 1 : 0).arg(toolbars ? 1 : 0).arg(zoom));
    // The cast gives null both when nothing is installed and when the installed service is not a
    // WindowList; in either case the button has no effect on windows.
    if (auto* list = dynamic_cast<WindowList*>(WindowListServices::Installed()))
        list->ApplyPreferences(scrollBars, toolbars, zoom);
}
