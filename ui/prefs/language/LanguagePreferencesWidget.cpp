// ui/prefs/language/LanguagePreferencesWidget.cpp
// The "Languages" preference page: the ordered languages sent in the Accept-Language request header.
#include "ui/prefs/language/LanguagePreferencesWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/language/AddLanguageDialog.h"
#include "ui/prefs/language/LanguageTable.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// Edits an ordered list of languages whose row order is the order stored. Reading splits the
// stored value into tokens and shows each as a name with the token in brackets; writing cuts the
// tokens out of the entry texts again, so those texts are the page's sole copy of the data.
// Additions arrive by signal from a dialog that is created on first use, and nothing reaches the
// preferences before writeSettings.
LanguagePreferencesWidget::LanguagePreferencesWidget(QWidget* parent, const char* name, bool margin)
    : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* group = new GridButtonGroup(tr("Web pages"), this, nullptr, 5, 2);
    top->addWidget(group);
    QGridLayout* grid = group->layout();
    grid->setRowStretch(4, 1);
    m_list = new QListWidget(group);
    auto* label = new QLabel(tr("&Preferred languages for web pages"), group);
    label->setBuddy(m_list);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_list, 1, 0, 4, 1);
    const QString texts[4] = {tr("&Add"), tr("&Remove"), tr("Move &up"), tr("Move &down")};
    // Runs parallel to the texts above: button n calls action n and sits in grid row n + 1, beside
    // the list that spans rows 1 to 4.
    void (LanguagePreferencesWidget::*actions[4])() = {
        &LanguagePreferencesWidget::slotAddLanguage, &LanguagePreferencesWidget::slotRemoveLanguage,
        &LanguagePreferencesWidget::slotMoveUp, &LanguagePreferencesWidget::slotMoveDown};
    for (int index = 0; index < 4; ++index) {
        auto* button = new QPushButton(texts[index], group);
        grid->addWidget(button, index + 1, 1);
        connect(button, &QPushButton::clicked, this, actions[index]);
    }
    top->addStretch(1);
}

LanguagePreferencesWidget::~LanguagePreferencesWidget() = default;

// Splits without dropping characters: "de,en-us" gives "de" and "en-us", while "a,,b" gives "a"
// and ",b" because the second comma opens a token. An empty value gives one empty token.
QStringList LanguagePreferencesWidget::Tokens(const QString& value)
{
    QStringList tokens;
    qsizetype start = 0;
    for (qsizetype at = 0; at < value.size(); ++at) {
        // A comma that opens a token or ends the value belongs to its token.
        if (value[at] != QLatin1Char(',') || at == start || at == value.size() - 1)
            continue;
        tokens.append(value.mid(start, at - start));
        start = at + 1;
    }
    tokens.append(value.mid(start));
    return tokens;
}

// Takes what lies between the first opening and the last closing bracket: in "German, [de]" they
// are at 8 and 11, so two characters from 9 give "de". Text without brackets, such as a code typed
// by the user, is its own token.
QString LanguagePreferencesWidget::TokenOf(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
    if (open < 0 || close < 0)
        return text;
    return text.mid(open + 1, close - open - 1);
}

void LanguagePreferencesWidget::readSettings(bool)
{
    // Without this a second read would list each language twice.
    m_list->clear();
    fillList();
}

void LanguagePreferencesWidget::fillList()
{
    const Prefs* prefs = PagePrefs::Current();
    const char* stored = prefs ? prefs->GetHTTPAcceptLanguage() : nullptr;
    if (!stored || !*stored)
        return;
    for (QString token : Tokens(QString::fromLatin1(stored))) {
        // Tokens of two or five characters ("de", "en-us") are taken as they are; others
        // lose their leading blanks and whatever follows a blank.
        if (token.size() != 2 && token.size() != 5) {
            // Splitting "de, en" leaves " en", three characters long, which becomes "en" here.
            qsizetype lead = 0;
            while (lead < token.size() && token[lead] == QLatin1Char(' '))
                ++lead;
            token = token.mid(lead);
            const qsizetype blank = token.indexOf(QLatin1Char(' '));
            if (blank >= 0)
                token.truncate(blank);
        }
        const int index = LanguageTable::FindContaining(token);
        const QString name =
            index >= 0 ? QString::fromLatin1(LanguageTable::At(index).name) : QStringLiteral("Userdefined");
        // The name is for display; the bracketed token is what TokenOf finds when the page is
        // stored.
        m_list->addItem(name + QStringLiteral(", [") + token + QLatin1Char(']'));
    }
}

void LanguagePreferencesWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    QStringList tokens;
    for (int row = 0; row < m_list->count(); ++row)
        tokens.append(TokenOf(m_list->item(row)->text()));
    // An emptied list stores an empty text. The Latin-1 buffer is a temporary that lasts until
    // this call returns, so its pointer must not be kept here.
    prefs->SetHTTPAcceptLanguage(tokens.join(QLatin1Char(',')).toLatin1().constData());
    PagePrefs::Commit(this);
}

void LanguagePreferencesWidget::slotAddLanguage()
{
    // Created and connected once, then reused; connecting on each click would insert a pick
    // several times.
    if (!m_add) {
        m_add = new AddLanguageDialog(this, nullptr, true);
        connect(m_add, qOverload<int>(&AddLanguageDialog::selectedLanguage), this,
                qOverload<int>(&LanguagePreferencesWidget::slotInsertLanguage));
        connect(m_add, qOverload<const QString&>(&AddLanguageDialog::selectedLanguage), this,
                qOverload<const QString&>(&LanguagePreferencesWidget::slotInsertLanguage));
    }
    // Returns without waiting for a choice, which comes later through slotInsertLanguage.
    m_add->show();
}

void LanguagePreferencesWidget::slotInsertLanguage(int index)
{
    if (index < 0 || index >= LanguageTable::kCount)
        return;
    const LanguageTable::Entry& entry = LanguageTable::At(index);
    // Uses the same "name, [code]" form as fillList so that TokenOf can read it back.
    slotInsertLanguage(QStringLiteral("%1, [%2]").arg(QLatin1String(entry.name), QLatin1String(entry.code)));
}

void LanguagePreferencesWidget::slotInsertLanguage(const QString& text)
{
    // Appended last with no check for duplicates, so a language picked twice is listed and stored
    // twice.
    m_list->addItem(text);
}

void LanguagePreferencesWidget::slotRemoveLanguage()
{
    const int row = m_list->currentRow();
    // takeItem hands the item over to the caller, so it has to be deleted here.
    if (row >= 0)
        delete m_list->takeItem(row);
}

void LanguagePreferencesWidget::move(int by)
{
    const int row = m_list->currentRow();
    const int to = row + by;
    // Covers no current row as well as moves past either end: with three rows, moving row 2 down
    // gives 3 and nothing happens.
    if (row < 0 || to < 0 || to >= m_list->count())
        return;
    QListWidgetItem* item = m_list->takeItem(row);
    // The target index still fits after the removal: moving A down in A, B, C leaves B, C, and
    // inserting at 1 gives B, A, C.
    m_list->insertItem(to, item);
    m_list->clearSelection();
    // Taking the item out made another row current; restoring it lets repeated clicks carry the
    // same entry along.
    m_list->setCurrentItem(item);
    item->setSelected(true);
}

void LanguagePreferencesWidget::slotMoveUp()
{
    move(-1);
}

void LanguagePreferencesWidget::slotMoveDown()
{
    move(1);
}
