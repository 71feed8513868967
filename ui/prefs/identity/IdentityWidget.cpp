// ui/prefs/identity/IdentityWidget.cpp
// The personal information page: name, postal address, telephone, fax, e-mail, home page and three special texts.
#include "ui/prefs/identity/IdentityWidget.h"

#include "ui/dialogs/DialogBase.h"
#include "ui/prefs/PageLayout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// Edits thirteen texts in line edits whose index is the field order of PersonalInfo. The same
// edits and labels are laid out in two column pairs with a note in dialog form, or in one column
// of spaced blocks in page form. Only in page form do readSettings() and writeSettings() move the
// texts between the edits and the preferences, through an array of thirteen strings.
IdentityWidget::IdentityWidget(QWidget* parent, const char* name, bool margin, bool dialogForm)
    : ConfigureWidget(parent, name),
      m_dialogForm(dialogForm)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    // In the field order of PersonalInfo; a label moved here would name another field's text.
    const QString labels[kPersonalInfoFields] = {
        tr("&First name"), tr("&Last name"), tr("&Address"),  tr("&City"),   tr("Stat&e"),
        tr("Co&untry"),    tr("&Telephone"), tr("Tele&fax"),  tr("E-&mail"), tr("&Homepage"),
        tr("Special &1"),  tr("Special &2"), tr("Special &3")};
    QLabel* buddies[kPersonalInfoFields];
    // Created in field order before the layout is chosen. Qt's default tab order follows creation,
    // so it is the same in both forms.
    for (int index = 0; index < kPersonalInfoFields; ++index) {
        m_fields[index] = new QLineEdit(this);
        buddies[index] = new QLabel(labels[index], this);
        buddies[index]->setBuddy(m_fields[index]);
        buddies[index]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // In dialog form fields 0 and 6 head the two edit columns, so a minimum width on these two
    // widens both.
    const int wide = 12 * fontMetrics().maxWidth();
    m_fields[0]->setMinimumWidth(wide);
    m_fields[6]->setMinimumWidth(wide);

    auto* grid = new QGridLayout;
    grid->setSpacing(DialogBase::spacingHint());
    if (dialogForm) {
        auto* note = new QLabel(tr("This information can be pasted into forms using the right mouse button"), this);
        note->setWordWrap(true);
        top->addSpacing(DialogBase::spacingHint());
        top->addWidget(note);
        top->addSpacing(DialogBase::spacingHint());
        for (int index = 0; index < kPersonalInfoFields; ++index) {
            // Fields 0 to 5 go left, 6 to 12 right: field 8 lands in row 2 with its label in
            // column 2 and its edit in column 3.
            const bool left = index < 6;
            const int row = left ? index : index - 6;
            const int column = left ? 0 : 2;
            grid->addWidget(buddies[index], row, column);
            grid->addWidget(m_fields[index], row, column + 1);
        }
    } else {
        // Name, address, numbers and special texts in four blocks, one and a half margins apart.
        const int rows[kPersonalInfoFields] = {0, 1, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15};
        for (int index = 0; index < kPersonalInfoFields; ++index) {
            grid->addWidget(buddies[index], rows[index], 0);
            grid->addWidget(m_fields[index], rows[index], 1);
        }
        // Multiplied before dividing, as this is integer arithmetic: a margin of 11 gives 33 / 2 =
        // 16, while 3 / 2 first would give just 11.
        const int gap = DialogBase::marginHint() * 3 / 2;
        // These are the row numbers left out of the table above, so they hold nothing but the gap.
        for (int row : {2, 7, 12})
            grid->setRowMinimumHeight(row, gap);
    }
    top->addLayout(grid);
    top->addStretch(1);
}

IdentityWidget::~IdentityWidget() = default;

void IdentityWidget::setField(int index, const QString& text)
{
    if (index >= 0 && index < kPersonalInfoFields)
        m_fields[index]->setText(text);
}

QString IdentityWidget::field(int index) const
{
    return index >= 0 && index < kPersonalInfoFields ? m_fields[index]->text() : QString();
}

void IdentityWidget::getFields(QString fields[kPersonalInfoFields]) const
{
    for (int index = 0; index < kPersonalInfoFields; ++index)
        fields[index] = m_fields[index]->text();
}

void IdentityWidget::setFields(const QString fields[kPersonalInfoFields])
{
    for (int index = 0; index < kPersonalInfoFields; ++index)
        m_fields[index]->setText(fields[index]);
}

void IdentityWidget::readSettings(bool)
{
    if (m_dialogForm)
        return;
    QString fields[kPersonalInfoFields];
    // Leaves the array as it is when there are no preferences; the strings are then still empty,
    // and setFields() clears the edits.
    ReadPersonalInfo(fields);
    setFields(fields);
}

void IdentityWidget::writeSettings()
{
    if (m_dialogForm)
        return;
    QString fields[kPersonalInfoFields];
    getFields(fields);
    WritePersonalInfo(fields);
}
