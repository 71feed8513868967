// ui/prefs/AccessibilityWidget.cpp
// The "Accessibility and style" preference page: list underlining, button hover highlighting and the widget style.
#include "ui/prefs/AccessibilityWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/ButtonHoverStyle.h"
#include "ui/prefs/ColorButton.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/PreferenceTrace.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QStyleFactory>

// Builds the page and moves its settings between the controls and three different places:
// underlining goes to the current Prefs, the hover choices to the program-wide ButtonHoverStyle
// record, and the style straight to QApplication. The constructor lays out the controls without
// loading values; readSettings fills them and writeSettings stores them. The list of styles and
// m_keys are filled together and must keep the same order, because a row number in the list is
// used as an index into m_keys.
AccessibilityWidget::AccessibilityWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);

    auto* access = new VerticalButtonGroup(tr("Accessibility"), this);
    top->addWidget(access);
    const auto addBox = &PageLayout::addCheckBox;
    m_menuStyle = addBox(access, tr("&Menu style item selection in Hotlist window"));
    m_screenReader = addBox(access, tr("&Screen reader compatible menus"));
    m_underline = addBox(access, tr("&Underline mouse hovered list items"));

    auto* styles = new VerticalButtonGroup(tr("Styles"), this);
    top->addWidget(styles, 1);
    m_hoverBackground = addBox(styles, tr("Highlight toolbar button background when hovered by mouse"));
    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(DialogBase::spacingHint());
    // Made directly instead of through addBox because it has to share a row with the colour
    // button.
    m_hoverText = new QCheckBox(tr("Highlight toolbar button text when hovered by mouse"), styles);
    textRow->addWidget(m_hoverText);
    m_hoverColor = new ColorButton(styles, "hovercolor");
    textRow->addWidget(m_hoverColor);
    textRow->addStretch(1);
    styles->layout()->addLayout(textRow);
    styles->layout()->addWidget(new QLabel(tr("Interface style"), styles));
    auto* listRow = new QHBoxLayout;
    m_styles = new QListWidget(styles);
    m_styles->setObjectName(QStringLiteral("styles"));
    m_keys = styleKeys();
    m_styles->addItems(m_keys);
    m_styles->setMinimumWidth(fontMetrics().maxWidth() * 10);
    listRow->addWidget(m_styles);
    listRow->addStretch(1);
    styles->layout()->addLayout(listRow, 1);
}

AccessibilityWidget::~AccessibilityWidget() = default;

QStringList AccessibilityWidget::styleKeys()
{
    QStringList keys = QStyleFactory::keys();
    const qsizetype windows = keys.indexOf(QStringLiteral("Windows"));
    // With keys "Fusion", "Windows" the index is 1 and the entry moves to the front; at 0 nothing
    // changes; at -1 the name is added although the factory did not report it. So the list is
    // never empty and row 0 is "Windows".
    if (windows > 0)
        keys.move(windows, 0);
    else if (windows < 0)
        keys.prepend(QStringLiteral("Windows"));
    return keys;
}

int AccessibilityWidget::currentStyleIndex(const QStringList& keys)
{
    // A style the factory did not make (a proxy, our own) has no name of its own.
    const QString name = QApplication::style()->name();
    // Case is ignored because a style may report "fusion" where the factory key is "Fusion".
    for (int index = 0; index < keys.size(); ++index) {
        if (keys[index].compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    return 0;
}

void AccessibilityWidget::readSettings(bool)
{
    m_menuStyle->setChecked(false);
    m_screenReader->setChecked(false);
    // Without a current Prefs the box keeps the state it already had.
    if (const Prefs* prefs = PagePrefs::Current())
        m_underline->setChecked(prefs->GetUnderlineListItems() != 0);
    const ButtonHoverStyle& hover = ButtonHoverStyle::Global();
    m_hoverBackground->setChecked(hover.highlightBackground);
    m_hoverText->setChecked(hover.highlightText);
    m_hoverColor->setColor(hover.textColor);
    m_styles->setCurrentRow(currentStyleIndex(m_keys));
}

void AccessibilityWidget::writeSettings()
{
    if (Prefs* prefs = PagePrefs::Current())
        prefs->SetUnderlineListItems(m_underline->isChecked() ? 1 : 0);
    // A reference to the shared record, so each assignment below changes it at once, whether or
    // not a Prefs was there.
    ButtonHoverStyle& hover = ButtonHoverStyle::Global();
    hover.highlightBackground = m_hoverBackground->isChecked();
    hover.highlightText = m_hoverText->isChecked();
    hover.textColor = m_hoverColor->color();
    PreferenceTrace::Note(QStringLiteral("hover %1 %2 %3")
                              .arg(hover.highlightBackground ? 1 : 0)
                              .arg(hover.highlightText ? 1 : 0)
                              .arg(hover.textColor.name()));
    // The row is -1 while nothing is selected. The early returns skip only the style, so it must
    // stay the last step here.
    const int row = m_styles->currentRow();
    if (row < 0 || row >= m_keys.size())
        return;
    const QString& key = m_keys[row];
    // Only a different choice installs a style; the application owns it from then on.
    if (key.compare(QApplication::style()->name(), Qt::CaseInsensitive) == 0)
        return;
    // The factory answers null for a key it cannot make, which can happen for the added "Windows";
    // the present style then stays.
    if (QStyle* style = QStyleFactory::create(key)) {
        PreferenceTrace::Note(QStringLiteral("call setStyle ") + key);
        QApplication::setStyle(style);
    }
}
