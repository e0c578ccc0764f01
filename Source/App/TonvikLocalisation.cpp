/*
 * Turns a language setting into one code, installs the translations for that code and records it
 * as active. applyLanguage() and applyStoredLanguage() both go through installLanguage(), which
 * asks resolve() for the code; only the first goes on to set the interface font. The installed
 * translations and the active code are shared by the whole process, so a later call replaces what
 * an earlier one set.
 */
#include "App/TonvikLocalisation.h"

#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/ActiveLanguage.h"
#include "Library/Places/TonvikRead.h"
#include "UI/Theme/InterfaceFont.h"

#include <sqlite3.h>

namespace TonvikLocalisation
{
namespace
{
struct Alias
{
    const char* code;
    // Lower case, because resolve() compares them with lower-cased text.
    std::initializer_list<const char*> names;
};

// Two- and three-letter codes (ISO 639-1, -2/T and -2/B) that systems put into their
// language texts.
const Alias aliases[] = {
    { "de", { "de", "deu", "ger" } }, { "es", { "es", "spa" } },        { "fr", { "fr", "fra", "fre" } },
    { "it", { "it", "ita" } },        { "nl", { "nl", "nld", "dut" } }, { "pl", { "pl", "pol" } },
    { "ja", { "ja", "jpn" } },
};

void setCurrent (const juce::String& code)
{
    setActiveLanguage (code);
    InterfaceFont::setLanguage (code);
}
} // namespace

juce::String resolve (const juce::String& setting, const juce::String& systemLanguage)
{
    if (setting != "auto")
        return languageCodes.contains (setting) ? setting : juce::String ("en");

    // Only the part before the region counts: "de_AT" and "de-CH" both become "de". The whole
    // remainder must equal an alias, so "pt_BR" becomes "pt", matches none and ends as English.
    const auto language = systemLanguage.upToFirstOccurrenceOf ("-", false, false)
                              .upToFirstOccurrenceOf ("_", false, false)
                              .trim()
                              .toLowerCase();
    for (const auto& alias : aliases)
        for (const char* name : alias.names)
            if (language == name)
                return alias.code;
    return "en";
}

juce::String systemLanguage()
{
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (variable, {});
        // The first variable with a value decides, even if its language has no translation: LC_ALL
        // "pt_BR" with LANG "de_DE" gives "pt_BR", hence English.
        if (value.isNotEmpty())
            return value.upToFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf ("@", false, false);
    }
    return {};
}

namespace
{
/** Installs the translations of the setting's language; English installs none. */
juce::String installLanguage (const juce::String& setting)
{
    // An empty setting becomes "auto" here because resolve() follows the system for that exact
    // text only.
    const auto code = resolve (setting.isEmpty() ? juce::String ("auto") : setting, systemLanguage());
    const auto text = code == "en" ? juce::String() : translationFor (code);
    // The framework takes ownership of the new object and deletes the one it replaces. With null,
    // TRANS gives back the English key.
    juce::LocalisedStrings::setCurrentMappings (text.isNotEmpty() ? new juce::LocalisedStrings (text, false) : nullptr);
    setActiveLanguage (code);
    return code;
}
} // namespace

void applyLanguage (const juce::String& setting)
{
    InterfaceFont::setLanguage (installLanguage (setting));
}

juce::String applyStoredLanguage (const juce::File& database)
{
    // Stays empty when the file, the open or the row is missing, and installLanguage() then
    // follows the system.
    juce::String setting;
    TonvikDatabase reader;
    if (database.existsAsFile() && reader.open (database, TonvikDatabase::Role::Reader))
    {
        TonvikDatabase::Statement select (reader, "SELECT value FROM app_config WHERE key = 'language'");
        if (select.stmt != nullptr && sqlite3_step (select.stmt) == SQLITE_ROW)
            setting = TonvikRead::string (select.stmt, 0);
    }
    return installLanguage (setting);
}

void useEnglish()
{
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    setCurrent ("en");
}

juce::String translationFor (const juce::String& code)
{
    return EmbeddedTranslations::text (code);
}

juce::String currentLanguage()
{
    return activeLanguage();
}
} // namespace TonvikLocalisation

juce::StringArray TonvikLocalisation::labels()
{
    // Each language in its own words, so that a user who cannot read the one shown finds theirs;
    // "Auto" names none and is read in the language shown.
    juce::StringArray names { TRANS ("Auto") };
    // The names follow the order of settingCodes after "auto", since a menu position stands for
    // the same entry in both lists. They are UTF-8 bytes, hence CharPointer_UTF8. "Français" is
    // split in two literals because the "a" would otherwise be read as part of the hex escape.
    for (const char* name : { "English", "Deutsch", "Espa\xc3\xb1ol", "Fran\xc3\xa7" "ais", "Italiano", "Nederlands",
                              "Polski", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" })
        names.add (juce::String (juce::CharPointer_UTF8 (name)));
    return names;
}
