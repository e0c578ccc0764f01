/*
 * Checks how the language is chosen, what the translation lists contain and whether translated
 * texts fit the interface. The first tests go from locale variables or a stored setting to the
 * applied language. The next ones compare each language's list with the English keys and hold the
 * texts to wording rules, then measure them in the interface font. Near the end the source tree is
 * searched for looked-up texts that lack a key. Environment variables, current mappings, default
 * look and interface font belong to the whole process, so a test that changes them puts them back
 * before it ends.
 */
#include "App/TonvikLocalisation.h"
#include "Library/Database/TonvikDatabase.h"
#include "MusicDna/DnaBarsModel.h"
#include "MusicDna/DnaFigures.h"
#include "UI/Library/LibraryWidths.h"
#include "UI/Library/ProjectTable.h"
#include "UI/MusicDna/MusicDnaView.h"
#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ProjectListModel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace
{
// Puts the locale variables back when a test ends, also when a failed ASSERT returns early. A
// variable that was unset is kept as nullopt and unset again, since an empty value is not the same
// as none.
struct EnvironmentGuard
{
    EnvironmentGuard()
    {
        // The value is copied into a string because a later setenv may invalidate the pointer that
        // getenv returned.
        for (const char* name : names)
            saved.push_back (std::getenv (name) != nullptr ? std::optional<std::string> (std::getenv (name)) : std::nullopt);
    }
    ~EnvironmentGuard()
    {
        for (size_t i = 0; i < std::size (names); ++i)
            if (saved[i])
                setenv (names[i], saved[i]->c_str(), 1);
            else
                unsetenv (names[i]);
    }
    // The order matters: saved values are matched to names by index, and the locale test below
    // lists its values in this same order.
    static constexpr const char* names[] = { "LC_ALL", "LC_MESSAGES", "LANG" };
    std::vector<std::optional<std::string>> saved;
};

juce::StringArray keysOf (const juce::LocalisedStrings& strings)
{
    // Sorted with case respected, so that two lists compare equal whatever order their files hold
    // the keys in.
    auto keys = strings.getMappings().getAllKeys();
    keys.sort (false);
    return keys;
}

// Upper-case words of four or more letters are the placeholders a caller replaces.
juce::StringArray placeholdersIn (const juce::String& text)
{
    static const std::regex word ("[A-Z][A-Z0-9_]{3,}");
    juce::StringArray words;
    const auto s = text.toStdString();
    for (auto it = std::sregex_iterator (s.begin(), s.end(), word); it != std::sregex_iterator(); ++it)
    {
        // The pattern can also match inside a longer word, so the characters on both sides are
        // checked. In "VALUE varies" the match ends at a blank and counts; in "VALUEs" the letter
        // after it rules it out. The cast to unsigned char is needed because UTF-8 bytes may be
        // negative as char, which isalnum does not allow.
        const auto at = (size_t) it->position();
        const auto end = at + (size_t) it->length();
        const bool alone = (at == 0 || ! std::isalnum ((unsigned char) s[at - 1]))
                           && (end == s.size() || ! std::isalnum ((unsigned char) s[end]));
        if (alone)
            words.add (it->str());
    }
    return words;
}

std::filesystem::path sourceFolder()
{
    return std::filesystem::path (TONVIK_SOURCE_ROOT);
}

// A C++ string literal's text as the program sees it.
juce::String unescaped (const std::string& literal)
{
    std::string out;
    for (size_t i = 0; i < literal.size(); ++i)
    {
        // A backslash at the very end has nothing to escape and is copied as it stands. Otherwise
        // it is dropped and the next character decides: n, t and r become control characters, and
        // others, such as a quote or a second backslash, stand for themselves.
        if (literal[i] != '\\' || i + 1 == literal.size())
        {
            out += literal[i];
            continue;
        }
        const char c = literal[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return juce::String::fromUTF8 (out.c_str());
}
} // namespace

TEST (Localisation, ResolvesTheSettingAgainstTheSystemLanguage)
{
    struct Case
    {
        const char* setting;
        const char* system;
        const char* code;
    };
    // With "auto", the system tag is trimmed, its case ignored and its region dropped, and
    // three-letter codes work too: " NLD " gives "nl" and "spa-ES" gives "es". Languages without a
    // translation, "C" and an empty tag give "en". The setting itself is matched strictly: "DE",
    // "klingon" and "" give "en" even on a German system, so a bad setting does not fall back to
    // the system language.
    const Case cases[] = {
        { "auto", "de-AT", "de" }, { "auto", "de_AT", "de" }, { "auto", "pt_BR", "en" }, { "auto", "ja", "ja" },
        { "auto", "fre", "fr" },   { "auto", "", "en" },      { "auto", " NLD ", "nl" }, { "auto", "ger", "de" },
        { "auto", "POL", "pl" },   { "auto", "C", "en" },     { "auto", "spa-ES", "es" }, { "auto", "ita", "it" },
        { "fr", "de-AT", "fr" },   { "en", "ja", "en" },      { "DE", "de", "en" },      { "klingon", "de", "en" },
        { "", "de", "en" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TonvikLocalisation::resolve (c.setting, c.system), c.code) << "(" << c.setting << ", " << c.system << ")";
}

TEST (Localisation, SystemLanguageComesFromTheLocaleVariables)
{
    EnvironmentGuard guard;
    struct Case
    {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty variable counts as unset, so ""
    // in LC_ALL lets "nl_BE@euro" through. The encoding after the dot and the modifier after the
    // at sign are cut off, but the region stays for resolve to handle.
    const Case cases[] = {
        { nullptr, nullptr, "de_AT.UTF-8", "de_AT" }, { nullptr, "fr_CA.UTF-8", "de_AT.UTF-8", "fr_CA" },
        { "ja_JP.UTF-8", "fr_CA", "de_AT", "ja_JP" }, { "", nullptr, "nl_BE@euro", "nl_BE" },
        { nullptr, nullptr, "C.UTF-8", "C" },         { nullptr, nullptr, nullptr, "" },
    };
    for (const auto& c : cases)
    {
        const char* values[] = { c.lcAll, c.lcMessages, c.lang };
        // Each variable is either set or unset for each case; otherwise a value from the case
        // before, or from the machine running the test, would leak in.
        for (size_t i = 0; i < 3; ++i)
            if (values[i] != nullptr)
                setenv (EnvironmentGuard::names[i], values[i], 1);
            else
                unsetenv (EnvironmentGuard::names[i]);
        EXPECT_EQ (TonvikLocalisation::systemLanguage(), c.expected) << (c.lang != nullptr ? c.lang : "(no LANG)");
    }

    // Runs the whole path once: "de_DE.UTF-8" is read as "de_DE" and resolved to "de". The other
    // two variables must be unset because they would take precedence over LANG.
    setenv ("LANG", "de_DE.UTF-8", 1);
    unsetenv ("LC_ALL");
    unsetenv ("LC_MESSAGES");
    TonvikLocalisation::applyLanguage ("auto");
    EXPECT_EQ (TonvikLocalisation::currentLanguage(), "de");
    TonvikLocalisation::useEnglish();
}

// The command-line tools take the language from the library they work on, as the window does.
TEST (Localisation, ToolsTakeTheStoredSettingElseTheSystemsLanguage)
{
    EnvironmentGuard guard;
    unsetenv ("LC_ALL");
    unsetenv ("LC_MESSAGES");
    setenv ("LANG", "de_DE.UTF-8", 1);
    const auto folder = juce::File::createTempFile ("stored-language");
    ASSERT_TRUE (folder.createDirectory());
    const auto library = folder.getChildFile ("tonvik.db");
    {
        // The inner scope destroys the writer before applyStoredLanguage reads the same file.
        TonvikDatabase writer;
        ASSERT_TRUE (writer.open (library, TonvikDatabase::Role::Writer)) << writer.lastError;
        ASSERT_TRUE (writer.execute ("INSERT INTO app_config (key, value) VALUES ('language', 'ja')"));
    }
    struct Case
    {
        juce::File database;
        const char* code;
        const char* cancel;
    };
    // The library with a stored "ja" comes first although LANG is German, which shows that the
    // setting beats the system. The two cases after it must return to "de", so they also show that
    // the Japanese of the first case does not linger.
    const Case cases[] = {
        { library, "ja", "キャンセル" },
        { folder.getChildFile ("none.db"), "de", "Abbrechen" },
        // A file that is no library has no setting either.
        { folder.getChildFile ("text.db"), "de", "Abbrechen" },
    };
    // The table above holds only paths, so this file may be written after the table is built, as
    // long as it exists before the loop.
    ASSERT_TRUE (folder.getChildFile ("text.db").replaceWithText ("not a library"));
    for (const auto& c : cases)
    {
        EXPECT_EQ (TonvikLocalisation::applyStoredLanguage (c.database), c.code) << c.database.getFileName();
        EXPECT_EQ (TonvikLocalisation::currentLanguage(), c.code);
        EXPECT_EQ (TRANS ("Cancel"), juce::String::fromUTF8 (c.cancel)) << c.database.getFileName();
    }
    // With neither a setting nor a usable system language the result is English, which means no
    // mappings are installed at all. This also leaves the process in English for the tests that
    // follow.
    setenv ("LANG", "C.UTF-8", 1);
    EXPECT_EQ (TonvikLocalisation::applyStoredLanguage (folder.getChildFile ("none.db")), "en");
    EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings(), nullptr);
    folder.deleteRecursively();
}

TEST (Localisation, AppliedLanguageTranslatesAndMissingKeysStayEnglish)
{
    // Holds only while the tests that ran earlier in this process have gone back to English.
    EXPECT_EQ (TonvikLocalisation::currentLanguage(), "en") << "before any language is applied";

    TonvikLocalisation::applyLanguage ("de");
    EXPECT_EQ (TonvikLocalisation::currentLanguage(), "de");
    EXPECT_EQ (TRANS ("Cancel"), juce::String ("Abbrechen"));
    EXPECT_EQ (TRANS ("Project library"), juce::String ("Projektbibliothek"));
    EXPECT_EQ (TRANS ("A text nobody translated"), juce::String ("A text nobody translated"));
    EXPECT_EQ (TRANS ("cancel"), juce::String ("cancel")) << "keys are case-sensitive";

    // Installed before Japanese is applied, because the typeface check below asks the default
    // look. It is a local object, so the default must be reset before the test returns.
    TonvikLookAndFeel look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    TonvikLocalisation::applyLanguage ("ja");
    // Needs fromUTF8, since the plain String constructor takes char text as ASCII.
    EXPECT_EQ (TRANS ("Cancel"), juce::String::fromUTF8 ("キャンセル"));
    EXPECT_EQ (InterfaceFont::family(), InterfaceFont::chooseFamily ("ja", juce::Font::findAllTypefaceNames()))
        << "Japanese needs a family with its glyphs";
    // Asks for the generic sans-serif name, as framework controls do; the look must answer with
    // the interface family instead of the platform's default.
    const juce::Font plain (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::plain);
    EXPECT_EQ (juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (plain)->getName(), InterfaceFont::family())
        << "framework controls follow the interface family";

    TonvikLocalisation::useEnglish();
    EXPECT_EQ (TonvikLocalisation::currentLanguage(), "en");
    EXPECT_EQ (TRANS ("Cancel"), juce::String ("Cancel"));
    EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings(), nullptr) << "English installs no translations";
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (Localisation, EveryLanguageFileHoldsExactlyTheKeysOfTheEnglishList)
{
    const auto englishText = TonvikLocalisation::translationFor ("en");
    ASSERT_TRUE (englishText.isNotEmpty());
    // The second argument keeps the keys case-sensitive here and for the other lists, so two keys
    // that differ only in case stay apart.
    const juce::LocalisedStrings english (englishText, false);
    const auto keys = keysOf (english);
    for (const auto& key : keys)
        EXPECT_EQ (english.translate (key), key) << "en.txt maps every key to itself";

    struct Header
    {
        const char* code;
        const char* name;
        juce::StringArray countries;
    };
    // What the head of each list must declare. The countries are compared in order, so "at" before
    // "de" would fail for German.
    const Header headers[] = {
        { "en", "English", { "us", "gb" } },        { "de", "German", { "de", "at", "ch" } },
        { "es", "Spanish", { "es", "mx", "ar" } },  { "fr", "French", { "fr", "be", "ca", "ch" } },
        { "it", "Italian", { "it", "ch" } },        { "nl", "Dutch", { "nl", "be" } },
        { "pl", "Polish", { "pl" } },               { "ja", "Japanese", { "jp" } },
    };
    for (const auto& header : headers)
    {
        const auto text = TonvikLocalisation::translationFor (header.code);
        ASSERT_TRUE (text.isNotEmpty()) << header.code;
        const juce::LocalisedStrings strings (text, false);
        EXPECT_EQ (strings.getLanguageName(), header.name);
        EXPECT_EQ (strings.getCountryCodes(), header.countries) << header.code;
        EXPECT_EQ (keysOf (strings), keys) << header.code << ".txt must hold the keys of en.txt, no more, no fewer";

        for (const auto& key : keys)
        {
            // A caption in capitals has words, not placeholders.
            if (key == "EXPORT REPORT")
                continue;
            const auto translation = strings.translate (key);
            // Polish gives a counted text's two plural forms in one translation.
            const auto forms = juce::StringArray::fromTokens (translation, "|", {});
            EXPECT_TRUE (forms.size() == 1 || (header.code == juce::String ("pl") && forms.size() == 2))
                << header.code << ": \"" << translation << "\" has " << forms.size() << " forms";
            // Each plural form must carry the key's placeholders by itself. The lists are compared
            // element by element, so the number and the order of the placeholders must match too:
            // for "MISSING of TOTAL samples missing" a translation has to name MISSING before
            // TOTAL.
            for (const auto& form : forms)
                EXPECT_EQ (placeholdersIn (form), placeholdersIn (key))
                    << header.code << ": placeholders of \"" << key << "\" became \"" << translation << "\"";
        }
    }
    // A code without a list gives an empty text rather than English, and codes are matched by
    // exact case.
    EXPECT_TRUE (TonvikLocalisation::translationFor ("pt").isEmpty());
    EXPECT_TRUE (TonvikLocalisation::translationFor ("DE").isEmpty());
}

// A text that names the Music DNA calls it as its tab does, in every language.
TEST (Localisation, TheMusicDnaHasOneNameInEachLanguage)
{
    for (const auto& code : TonvikLocalisation::languageCodes)
    {
        const juce::LocalisedStrings strings (TonvikLocalisation::translationFor (code), false);
        // The translation of the bare key is the reference for the longer texts. Case is ignored
        // in the comparison below, but the key filter respects it, so a key with the name in
        // capitals is skipped.
        const auto name = strings.translate ("Music DNA");
        for (const auto& key : keysOf (strings))
        {
            if (! key.contains ("Music DNA"))
                continue;
            EXPECT_TRUE (strings.translate (key).containsIgnoreCase (name)) << code << ": \"" << strings.translate (key) << "\"";
        }
    }
}

// The German texts speak to the user as "du" throughout. A capitalised "Sie" or "Ihr..." that
// does not open a sentence is the formal address ("they" and "their" are lower case there).
TEST (Localisation, GermanAddressesTheUserInOneForm)
{
    const juce::LocalisedStrings german (TonvikLocalisation::translationFor ("de"), false);
    // Group 1 is the start of the text or a character that ends no sentence, followed by a blank;
    // group 2 is the pronoun. "Wenn Sie" matches, while "Fertig. Sie" does not, because the full
    // stop is excluded. The closing word boundary keeps longer words that merely begin this way
    // from matching.
    static const std::regex formal (R"re((^|[^.!?:]\s)(Sie|Ihnen|Ihr|Ihre|Ihren|Ihrem|Ihrer|Ihres)\b)re");
    const auto& mappings = german.getMappings();
    for (const auto& key : mappings.getAllKeys())
    {
        const auto text = mappings[key].toStdString();
        // A pronoun at position 0 opens the text, where a capital is normal, so only later ones
        // are reported.
        for (auto it = std::sregex_iterator (text.begin(), text.end(), formal); it != std::sregex_iterator(); ++it)
            if (it->position (2) > 0)
                ADD_FAILURE() << "formal address in \"" << text << "\"";
    }
}

// Texts wrap at blanks: Japanese keeps a number with its counter ("2つ", not "2" at the end of
// one line and "つ" at the start of the next), and German couples every word of a name that
// leads a compound ("FL-Studio-Projekt", as the code couples the names it fills in).
TEST (Localisation, NoBlankSplitsANumberFromItsCounterNorANameFromItsCompound)
{
    // The expressions run over UTF-8 bytes, which is why the Japanese counter is written as bytes.
    // The German one finds "FL Studio-Projekt" but passes "FL-Studio-Projekt" and "FL Studio"
    // standing alone.
    const struct
    {
        const char* code;
        std::regex wrong;
    } rules[] = {
        { "ja", std::regex ("[0-9] \xe3\x81\xa4") },
        { "de", std::regex (R"re((FL Studio|Logic Pro|Pro Tools|Studio One|Ableton Live|Adobe Audition|Digital Performer|Cakewalk Sonar)-\w)re") },
    };
    for (const auto& rule : rules)
    {
        const juce::LocalisedStrings strings (TonvikLocalisation::translationFor (rule.code), false);
        const auto& mappings = strings.getMappings();
        for (const auto& key : mappings.getAllKeys())
        {
            const auto text = mappings[key].toStdString();
            EXPECT_FALSE (std::regex_search (text, rule.wrong)) << rule.code << ": \"" << text << "\"";
        }
    }
}

// At their starting widths, in each language's interface font, the library's columns show
// whole what would lose its meaning cut: an automated tempo with its decimals and a compound
// signature with their "varies" word, a version with its build, and the count of missing
// samples ("28 / 28 samples missing" cut after "found" said the opposite in Japanese).
TEST (Localisation, StartingColumnWidthsShowTextsThatACutWouldChange)
{
    // One table serves all languages, and nothing here resizes its columns, so the loop measures
    // against the starting widths.
    ProjectTable table;
    using Column = ProjectListModel::Column;
    for (const char* code : { "en", "de", "es", "fr", "it", "nl", "pl", "ja" })
    {
        // Must come before the font is made, so that the text is measured in the family this
        // language uses.
        InterfaceFont::setLanguage (code);
        const auto font = TonvikLookAndFeel::font (11.0f, false);
        const juce::LocalisedStrings strings (TonvikLocalisation::translationFor (code), false);
        const auto varies = strings.translate ("VALUE varies");
        // The numbers are filled in after translation, because the key has to be looked up with
        // its placeholders. Replacing respects case, so the lower-case "missing" of the English
        // text survives: "28 of 28 samples missing".
        const auto missing = strings.translate ("MISSING of TOTAL samples missing").replace ("MISSING", "28").replace ("TOTAL", "28");
        // Pairs each column with the text it must hold. The check adds 12 to the measured width,
        // so a text has to be at least that much narrower than its column.
        for (const auto& [column, shown] : { std::pair { (int) Column::Tempo, varies.replace ("VALUE", "120,761") },
                                             std::pair { (int) Column::TimeSignature, varies.replace ("VALUE", "12/8") },
                                             std::pair { (int) Column::Version, juce::String ("10.0.2 (3165.29)") },
                                             std::pair { (int) Column::Content, missing } })
            EXPECT_LE (TextMeasure::width (shown, font) + 12, table.header().getColumnWidth (column)) << code << ": " << shown;
    }
    InterfaceFont::setLanguage ("en");
}

// At the window's starting width the Music DNA versions card shows its days whole in every
// language: the song count after them may give way, the words around the days may not.
TEST (Localisation, TheMusicDnaVersionsCardKeepsItsDaysWholeAtTheStartingWidth)
{
    MusicDnaView view;
    // The size and the data must both be set before the loop asks for the card's bounds.
    view.setSize (LibraryWidths::full(), 800);
    MusicDnaViewData data;
    data.sections = { "How you work" };
    // An empty card is enough to give the grid something to lay out. The text under test comes
    // from dnaVersionsCard, and this card only supplies the width.
    data.cards.push_back ({});
    view.setData (data);
    DnaFigures figures;
    figures.multiVersionSongs = 12;
    figures.medianVersions = 4.5;
    figures.medianVersionDays = 365;
    for (const char* code : { "en", "de", "es", "fr", "it", "nl", "pl", "ja" })
    {
        InterfaceFont::setLanguage (code);
        const auto text = TonvikLocalisation::translationFor (code);
        // JUCE takes ownership of the new mappings and deletes the ones they replace. They must be
        // in place before the TRANS call and dnaVersionsCard below, which build their texts in the
        // current language.
        juce::LocalisedStrings::setCurrentMappings (text.isNotEmpty() ? new juce::LocalisedStrings (text, false) : nullptr);
        // The 365 repeats medianVersionDays from above, so this is the exact wording the card has
        // to begin with.
        const auto days = TRANS ("DAYS days from first to last version (median)").replace ("DAYS", "365");
        const auto line = MusicDnaCards::detailArea (view.cardGrid().cardBounds (0)).getWidth();
        const auto shown = MusicDnaCards::shownDetail (dnaVersionsCard (figures).card.detail, line);
        // The two checks belong together: the start shows that the days survived the shortening,
        // and the width shows that the shortened line really fits.
        EXPECT_TRUE (shown.startsWith (days)) << code << ": " << shown;
        EXPECT_LE (TextMeasure::width (shown, TonvikLookAndFeel::font (11.0f, false)), line) << code << ": " << shown;
    }
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    InterfaceFont::setLanguage ("en");
}

// Later work keeps this true: a text shown through the lookup needs its key in en.txt, or
// the translators never see it.
TEST (Localisation, EveryTranslatedTextInTheCodeHasItsKey)
{
    const juce::LocalisedStrings english (TonvikLocalisation::translationFor ("en"), false);
    const auto known = english.getMappings();

    // TRANS ("...") and juce::translate ("..."), with adjacent literals joined; a counted text's
    // two keys after its count.
    const std::regex call (R"re((?:\bTRANS|\btranslate)\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re");
    // Skips the arguments before the first literal without crossing a semicolon or a quote, then
    // takes one or two keys. For countedText (n, "a", "b") the groups are "a" and "b"; with a
    // single key the second group stays unmatched.
    const std::regex counted (
        R"re(\b(?:countedText|CountedText::form|addCountedLine)\s*\([^;"]*?,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)(?:,\s*((?:"(?:[^"\\]|\\.)*"\s*)+))?[,)])re");
    // Captures what stands between the quotes with its escapes untouched; they are resolved once
    // the pieces are joined.
    const std::regex literal (R"re("((?:[^"\\]|\\.)*)")re");

    // A key whose Polish translation holds its plural forms gives them all to a plain lookup.
    const juce::LocalisedStrings polish (TonvikLocalisation::translationFor ("pl"), false);

    int calls = 0;
    juce::StringArray missing, plainlyLookedUp;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (sourceFolder()))
    {
        const auto extension = entry.path().extension();
        if (! entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;

        std::ifstream in (entry.path());
        std::stringstream contents;
        contents << in.rdbuf();
        const auto code = contents.str();
        // Joins the pieces of a literal the way the compiler does, so "Can" "cel" is looked up as
        // "Cancel". It notes an unknown key and returns the key, so that plain lookups can be
        // tested for plural forms too.
        const auto check = [&] (const std::string& literals)
        {
            std::string joined;
            for (auto part = std::sregex_iterator (literals.begin(), literals.end(), literal); part != std::sregex_iterator(); ++part)
                joined += (*part)[1].str();
            ++calls;
            const auto key = unescaped (joined);
            if (! known.containsKey (key))
                missing.add (juce::String (entry.path().filename().string()) + ": \"" + key + "\"");
            return key;
        };
        for (auto it = std::sregex_iterator (code.begin(), code.end(), call); it != std::sregex_iterator(); ++it)
        {
            // A bar in the Polish text means that a plain lookup would show both forms at once.
            // Polish alone is asked because the list test above allows no other language a second
            // form. Counted calls in the next loop are exempt.
            if (const auto key = check ((*it)[1].str()); polish.translate (key).containsChar ('|'))
                plainlyLookedUp.add (juce::String (entry.path().filename().string()) + ": \"" + key + "\"");
        }
        for (auto it = std::sregex_iterator (code.begin(), code.end(), counted); it != std::sregex_iterator(); ++it)
        {
            check ((*it)[1].str());
            if ((*it)[2].matched)
                check ((*it)[2].str());
        }
    }
    EXPECT_GT (calls, 0) << "the scan found no translated text at all in " << sourceFolder().string();
    EXPECT_TRUE (missing.isEmpty()) << "keys missing from Localization/en.txt:\n" << missing.joinIntoString ("\n");
    EXPECT_TRUE (plainlyLookedUp.isEmpty()) << "texts with several plural forms looked up without their count:\n"
                                            << plainlyLookedUp.joinIntoString ("\n");
}

// Linux has no Finder: the file manager is opened through the desktop, and the texts say so.
TEST (Localisation, NoTextNamesTheFinder)
{
    // The keys suffice for the English texts, since the English list maps each key to itself.
    const juce::LocalisedStrings english (TonvikLocalisation::translationFor ("en"), false);
    for (const auto& key : english.getMappings().getAllKeys())
        EXPECT_FALSE (key.contains ("Finder")) << key;
}
