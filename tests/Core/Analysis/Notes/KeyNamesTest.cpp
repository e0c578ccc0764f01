/*
 * Covers the one spelling of key names used throughout, the scales behind them, and the looser
 * reading of keys from file names. Names are written with sharps and parsed back strictly, while
 * the file name reader accepts flats, short forms and mixed case and turns them into that same
 * spelling. It either gives a key or a reason, never both.
 */
#include "Core/Analysis/Names/KeyFromFilename.h"
#include "Core/Analysis/Notes/KeyNames.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tonvik;

TEST (KeyNames, EveryKeyTextReadsBackAndNothingElseDoes)
{
    for (std::int32_t tonic = 0; tonic < 12; ++tonic)
        for (const bool minor : { false, true })
        {
            const KeyName key { tonic, minor };
            EXPECT_EQ (parseKeyName (keyNameText (key)), key) << keyNameText (key);
        }

    EXPECT_EQ (keyNameText ({ 1, true }), "C# minor");
    EXPECT_EQ (keyNameText ({ 9, false }), "A major");

    // Strictness keeps text and key one to one: flats, short forms, other case and extra spaces
    // are all refused instead of normalised.
    for (const char* text : { "Eb major", "c major", "C maj", "C  major", "C major ", "", "C", "C#",
                              "H major", "C Major", "Cm", "C#m minor", " C major" })
        EXPECT_EQ (parseKeyName (text), std::nullopt) << '"' << text << '"';
}

TEST (KeyNames, PitchClassOutsideTheOctaveHasNoText)
{
    EXPECT_EQ (pitchClassName (0), "C");
    EXPECT_EQ (pitchClassName (11), "B");
    // Values are not reduced to the octave: 60 is a multiple of 12, yet it gives no name instead
    // of C. Callers holding a MIDI pitch must reduce it first.
    for (const std::int32_t pc : { -1, 12, 60, std::numeric_limits<std::int32_t>::min() })
    {
        EXPECT_EQ (pitchClassName (pc), "") << pc;
        EXPECT_EQ (keyNameText ({ pc, true }), "") << pc;
    }
}

TEST (KeyNames, ScaleHoldsBothSeventhsInMinor)
{
    struct Case
    {
        std::int32_t pitch, tonic;
        bool minor, inScale;
    };

    // The pitch is taken relative to the tonic and wrapped into 0 to 11, so MIDI pitches work
    // directly: 66 - 1 = 65 leaves 5, the fourth. D in B major is 2 - 11 = -9, which wraps to 3, a
    // minor third and outside; a bare C++ remainder would stay negative.
    const Case cases[] = {
        { 11, 0, true, true },   // raised seventh
        { 10, 0, true, true },   // natural seventh
        { 4, 0, true, false },   // major third
        { 3, 0, true, true },
        { 1, 0, false, false },
        { 61, 1, false, true },  // a MIDI pitch: tonic of C# major
        { 66, 1, false, true },  // F#, the fourth of C# major
        { 67, 1, false, false },
        { 2, 11, false, false }, // D is not in B major
        { 3, 11, false, true },  // D# is
    };

    for (const auto& c : cases)
        EXPECT_EQ (inKeyScale (c.pitch, c.tonic, c.minor), c.inScale)
            << c.pitch << " in " << keyNameText ({ c.tonic, c.minor });
}

TEST (KeyFromFilename, ReadsTheKeyANameStates)
{
    struct Case
    {
        const char* name;
        const char* key;    // empty when a reason is expected
        const char* reason;
    };

    // A note letter needs a mode beside it, joined directly or by a space, underscore or hyphen; a
    // small b after the letter is a flat, a capital B is not. Noise words are judged before keys,
    // so "kick_C" reports them and not a missing key. Several mentions are fine while they name
    // one key: Cm and C minor agree, Cm and Gm do not. Both kinds of slash end a folder, and a
    // path with no file name is an error.
    const Case cases[] = {
        { "Pad_A#m_120.wav", "A# minor", "" },
        { "Lead Ebm.aif", "D# minor", "" },
        { "Keys C major.wav", "C major", "" },
        { "/lib/Synth/Stab_F#Minor.wav", "F# minor", "" },
        { "C:\\Loops\\Bbmajor groove.wav", "A# major", "" },
        { "bbmin.wav", "A# minor", "" },
        { "bmaj.wav", "B major", "" },
        { "Cb_major.wav", "B major", "" },       // flats below C wrap round
        { "E#-min.wav", "F minor", "" },
        { "Cm_C_minor.wav", "C minor", "" },     // one key spelt twice
        { "Dm7.wav", "", "nicht_im_namen" },
        { "Bass_Am.wav", "", "nicht_im_namen" }, // "Am" is too common a word
        { "EBm.wav", "", "nicht_im_namen" },
        { "Emaj7.wav", "", "nicht_im_namen" },
        { "E.wav", "", "nicht_im_namen" },
        { "kick_C.wav", "", "schlagzeug_oder_geraeusch" },
        { "Oh_Yeah_Cm.wav", "", "schlagzeug_oder_geraeusch" },
        { "Riser Fx Am.wav", "", "schlagzeug_oder_geraeusch" },
        { "Kicks_Cm.wav", "C minor", "" },       // only whole tokens are noise words
        { "Chords_Cm_Gm.wav", "", "mehrere_werte" },
        { "A_minor_C_major.wav", "", "mehrere_werte" },
        { "samples/", "", "fehler" },
        { "", "", "fehler" },
    };

    for (const auto& c : cases)
    {
        const auto key = keyFromFilename (c.name);
        // A non-empty expected key means success, so each case checks that the value is empty on
        // failure and the reason empty on success.
        EXPECT_EQ (key.known, *c.key != 0) << c.name;
        EXPECT_EQ (key.value, c.key) << c.name;
        EXPECT_EQ (key.reason, c.reason) << c.name;
        // The origin names the file name as source only when a key was read from it; failures fall
        // back to the file.
        EXPECT_EQ (key.origin, key.known ? Origin::filename : Origin::file) << c.name;
    }
}
