// tests/ui/tst_LanguagePages.cpp
// Tests of the languages page and the "Accept Language" dialog: tokens read, entries shown, values stored.
#include "PrefsPageFixture.h"

#include "tests/support/TestNames.h"
#include "ui/prefs/PageWidget.h"
#include "ui/prefs/language/AddLanguageDialog.h"
#include "ui/prefs/language/AddLanguageWidget.h"
#include "ui/prefs/language/LanguagePreferencesWidget.h"

#include <QListWidget>

namespace tirel::test {
namespace {

class LanguagePageTest : public PrefsPageTest {
protected:
    std::unique_ptr<LanguagePreferencesWidget> MakePage()
    {
        std::unique_ptr<LanguagePreferencesWidget> page(
            static_cast<LanguagePreferencesWidget*>(PageWidget::MakePage(8, nullptr)));
        page->show();
        return page;
    }
    static QListWidget* List(QWidget* page) { return page->findChild<QListWidget*>(); }
    static QStringList Entries(QWidget* page)
    {
        QStringList texts;
        for (int row = 0; row < List(page)->count(); ++row)
            texts.append(List(page)->item(row)->text());
        return texts;
    }
    std::string Stored()
    {
        const std::vector<std::string> found = WritesOf("Adv User Prefs|HTTP Accept Language=");
        return found.empty() ? std::string("(none)")
                             : found.back().substr(std::strlen("Adv User Prefs|HTTP Accept Language="));
    }
};

struct TokenCase {
    const char* name;
    const char* stored;
    QStringList shown;
    const char* written;
};

const TokenCase kTokenCases[] = {
    {"TwoCodes", "de,en", {"German, [de]", "English, [en]"}, "de,en"},
    {"BlankAfterComma", "de, en", {"German, [de]", "English, [en]"}, "de,en"},
    {"FiveCharactersKeptAndUnknown", "en-us", {"Userdefined, [en-us]"}, "en-us"},
    {"OneCharacterMatchesFirstCodeHoldingIt", "e", {"Byelorussian, [e]"}, "e"},
    {"CaseIgnoredWhenRead", "DE", {"German, [DE]"}, "DE"},
    {"TrailingCommaStaysInItsToken", "de,", {"Userdefined, [de,]"}, "de,"},
    {"LeadingCommaStaysInItsToken", ",de", {"Userdefined, [,de]"}, ",de"},
    {"TextAfterABlankIsCut", "en;q=0.5 x,fr", {"Userdefined, [en;q=0.5]", "French, [fr]"}, "en;q=0.5,fr"},
    {"QualityAfterBlankDropped", "  fr extra", {"French, [fr]"}, "fr"},
    {"NoValueNoEntries", "", {}, ""},
};

class LanguageTokenTest : public LanguagePageTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(LanguageTokenTest, ShowsTokensAndStoresThemBack)
{
    const TokenCase& test = GetParam();
    Load(std::string("[Adv User Prefs]\nHTTP Accept Language=") + test.stored + "\n");
    auto page = MakePage();
    EXPECT_EQ(Entries(page.get()), test.shown);
    page->writeSettings();
    EXPECT_EQ(Stored(), test.written);
    EXPECT_FALSE(prefs->Store().HasChanges());
}

INSTANTIATE_TEST_SUITE_P(Tokens, LanguageTokenTest, ::testing::ValuesIn(kTokenCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(LanguagePageTest, MovesAtTheEndsAndRemoveWithoutCurrentDoNothing)
{
    Load("[Adv User Prefs]\nHTTP Accept Language=de,en,fr\n");
    auto page = MakePage();
    page->slotRemoveLanguage();
    EXPECT_EQ(List(page.get())->count(), 3);
    List(page.get())->setCurrentRow(0);
    page->slotMoveUp();
    List(page.get())->setCurrentRow(2);
    page->slotMoveDown();
    EXPECT_EQ(Entries(page.get()), (QStringList {"German, [de]", "English, [en]", "French, [fr]"}));
    page->slotMoveUp();
    EXPECT_EQ(List(page.get())->currentRow(), 1);
    EXPECT_EQ(List(page.get())->selectedItems().size(), 1);
    List(page.get())->setCurrentRow(0);
    page->slotRemoveLanguage();
    page->writeSettings();
    EXPECT_EQ(Stored(), "fr,en");
}

TEST_F(LanguagePageTest, AddedEntriesFromTheDialog)
{
    Load("");
    auto page = MakePage();
    page->slotAddLanguage();
    auto* dialog = page->findChild<AddLanguageDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Accept Language"));
    auto* field = dialog->body()->findChild<QLineEdit*>();
    auto* list = dialog->body()->findChild<QListWidget*>();
    ASSERT_EQ(list->count(), 131);
    EXPECT_EQ(list->item(21)->text(), QStringLiteral("[de] German"));
    EXPECT_EQ(list->currentRow(), 0);
    // The list's current entry, a code of the table typed exactly, a code of the user's own.
    list->setCurrentRow(21);
    dialog->body()->writeSettings();
    field->setText(QStringLiteral("fr"));
    dialog->body()->writeSettings();
    field->setText(QStringLiteral("  DE "));
    dialog->body()->writeSettings();
    EXPECT_EQ(Entries(page.get()), (QStringList {"German, [de]", "French, [fr]", "DE"}));
    page->writeSettings();
    EXPECT_EQ(Stored(), "de,fr,DE");
    // The same dialog comes back keeping its field.
    dialog->hide();
    page->slotAddLanguage();
    EXPECT_EQ(page->findChildren<AddLanguageDialog*>().size(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("  DE "));
}

TEST_F(LanguagePageTest, DoubleClickOnAnEntryTakesItAndCloses)
{
    Load("");
    auto page = MakePage();
    page->slotAddLanguage();
    auto* dialog = page->findChild<AddLanguageDialog*>();
    auto* list = dialog->body()->findChild<QListWidget*>();
    // A double click makes the entry current, then activates it.
    list->setCurrentRow(24);
    emit list->itemActivated(list->item(24));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Entries(page.get()), QStringList {"English, [en]"});
}

TEST(LanguageTokens, CommasThatSeparate)
{
    EXPECT_EQ(LanguagePreferencesWidget::Tokens(QStringLiteral("de,,en")), (QStringList {"de", ",en"}));
    EXPECT_EQ(LanguagePreferencesWidget::Tokens(QStringLiteral("de")), QStringList {"de"});
    EXPECT_EQ(LanguagePreferencesWidget::TokenOf(QStringLiteral("a [b] [c]")), QStringLiteral("b] [c"));
    EXPECT_EQ(LanguagePreferencesWidget::TokenOf(QStringLiteral("DE")), QStringLiteral("DE"));
}

}  // namespace
}  // namespace tirel::test
