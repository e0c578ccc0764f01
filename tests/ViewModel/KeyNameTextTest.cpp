/*
 * Checks that stored English key names are shown in the language in force, while texts that are
 * not plain key names pass through unchanged. Each ShippedLanguage object sets the language for
 * its own scope, so the last check, made after those scopes have closed, expects English again.
 */
#include "Core/Analysis/Notes/KeyNames.h"
#include "ViewModel/KeyNameText.h"

#include "ShippedLanguage.h"

#include <gtest/gtest.h>

TEST (KeyNameText, KeysAreNamedInTheUsersLanguageAndOtherTextsStay)
{
    {
        const ShippedLanguage german ("de");
        const struct
        {
            const char* stored;
            const char* shown;
        } cases[] = {
            { "C major", "C-Dur" }, { "C minor", "c-Moll" }, { "B major", "H-Dur" }, { "A# minor", "ais-Moll" },
            { "C major *", "C major *" }, { "Dorian", "Dorian" }, { "", "" },
        };
        for (const auto& c : cases)
            EXPECT_EQ (shownKeyName (c.stored), juce::String::fromUTF8 (c.shown)) << c.stored;
    }

    // Every stored name has its entry in every language, not only in German.
    for (const char* code : { "de", "es", "fr", "it", "ja", "nl", "pl" })
    {
        const ShippedLanguage language (code);
        for (int minor = 0; minor < 2; ++minor)
            for (int tonic = 0; tonic < 12; ++tonic)
            {
                const juce::String stored (tonvik::keyNameText ({ tonic, minor == 1 }));
                // An unchanged text counts as a missing entry, so a translation spelled exactly
                // like the stored name would fail here too.
                EXPECT_NE (shownKeyName (stored), stored) << code << ": " << stored;
            }
    }
    EXPECT_EQ (shownKeyName ("F# minor"), "F# minor") << "English as stored";
}
