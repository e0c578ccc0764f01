/*
 * Feeds whole song files, as bytes or built from command lists, to the reader and checks which
 * voices can be read and what they play. Files with a bad header give an error and no voices,
 * whereas a fault within a voice makes just that voice unreadable. Reading is strict at first; the
 * lenient retry has to be asked for and accepts voices that end without a halt. The phrase and
 * repeat tests rely on bodies being unfolded into a flat run of commands, which is also what the
 * size limit counts.
 */
#include "Core/Formats/C64/SidplayerSong.h"
#include "Core/Formats/C64/SidplayerSongs.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test::sidplayer;

// The default is the strict reading, so a test that wants the retry has to say so.
SidplayerRead readSong (const Bytes& bytes, bool lenientRetry = false)
{
    return readSidplayer (bytes.data(), bytes.size(), lenientRetry);
}



TEST (SidplayerSong, HeaderAndVoiceLengths)
{
    const auto song = musFile ({ { c4(), halt }, { halt }, { rest(), halt } });
    EXPECT_EQ (readSong (song).voices.size(), 3u);
    EXPECT_EQ (notesOf (readSong (song).voices[0]), "0-36:60 ");

    auto withText = musFile ({ { c4(), halt }, { halt }, { rest(), halt } }, "SONG TEXT\r");
    EXPECT_EQ (notesOf (readSong (withText).voices[0]), "0-36:60 ") << "the text part after the voices is not read";

    // Each command takes two bytes, so a voice length must be even. Byte 4 is the low byte of
    // voice 2's length, which is 2 for its lone halt.
    auto oddLength = song;
    oddLength[4] = 3;
    auto shortByOne = song;
    shortByOne.pop_back();
    auto zeroLength = song;
    zeroLength[4] = 0;
    const std::pair<const char*, Bytes> bad[] {
        { "8 bytes", Bytes (8, 0) },
        { "7 bytes", Bytes (7, 2) },
        { "an odd voice length", oddLength },
        { "one byte short", shortByOne },
        { "a voice of length 0", zeroLength },
    };
    for (const auto& [what, bytes] : bad)
    {
        const auto read = readSong (bytes);
        // The message is spelled out here to pin its wording; the last check of this test uses the
        // constant instead.
        EXPECT_EQ (read.error, "The Sidplayer file could not be read because its header or voice lengths are invalid") << what;
        EXPECT_TRUE (read.voices.empty()) << what;
    }
    // No data at all gives the same error as a damaged header.
    EXPECT_EQ (readSidplayer (nullptr, 0, false).error, tonvik::sidplayer::badHeader);
}

TEST (SidplayerSong, FinaleNotationFilesAreRecognised)
{
    // The first form holds the byte 0xAA, and its length is given as 6 + 1 + 2 = 9 bytes. The
    // space after the escape ends it, as a hex digit there would be taken into it.
    const std::string forms[] = { std::string ("Finale\xAA 1", 9), "Finale(TM) 1", "Finale(TM) PC 1", "Finale(TM) 2", "Finale(R) PC 2",
                                  "ENIGMA BINARY FILE" };
    for (const auto& form : forms)
    {
        const Bytes whole (form.begin(), form.end());
        EXPECT_TRUE (isFinaleNotationFile (whole.data(), whole.size())) << form;
        // Each form is the complete text that is looked for, so a file that ends one byte earlier
        // must not match.
        const Bytes cut (form.begin(), form.end() - 1);
        EXPECT_FALSE (isFinaleNotationFile (cut.data(), cut.size())) << form << " without its last byte";
    }
    const auto song = musFile ({ { halt }, { halt }, { halt } });
    EXPECT_FALSE (isFinaleNotationFile (song.data(), song.size()));
    EXPECT_FALSE (isFinaleNotationFile (nullptr, 0));
}

TEST (SidplayerSong, AVoiceWithoutHaltIsReadOnlyByTheLenientRetry)
{
    // Voice 1 runs out after two notes, while the other two voices end properly.
    const std::vector<Voice> song = { { c4(), c4() }, { rest(), halt }, { halt } };
    const auto strict = voicesOf (song);
    EXPECT_EQ (notesOf (strict[0]), "");
    EXPECT_FALSE (strict[0].readable);
    EXPECT_TRUE (strict[1].readable);

    const auto lenient = voicesOf (song, true);
    // Voices 2 and 3 halt at jiffies 36 and 0 without cutting the song: a halt is a proper end, so
    // voice 1 keeps both notes up to 72.
    EXPECT_EQ (notesOf (lenient[0]), "0-36:60 36-72:60 ");
    EXPECT_TRUE (lenient[0].endedEarly);
    EXPECT_EQ (lenient[0].endJiffy, 72u);
    EXPECT_EQ (lenient[0].problems, 1u) << "it ended without its halt";

    // A voice left out of the strict pass lends no phrase to the others.
    const auto borrowed = voicesOf ({ { define (1), c4(), phraseEnd }, { call (1), halt }, { halt } });
    // Voice 2 has its halt, but the phrase it calls is defined in voice 1, which fails for lack of
    // one.
    EXPECT_FALSE (borrowed[1].readable);
    EXPECT_EQ (notesOf (borrowed[1]), "");
}

TEST (SidplayerSong, PhrasesArePlayedWhereDefinedAndWhereCalled)
{
    const auto d4 = note (quarter, 2, 3);
    const auto e4 = note (quarter, 3, 3);
    // Definitions are collected from the voices before calls are resolved, so voice 1 can call a
    // phrase that comes later. Defining a phrase also plays it, hence the note in both voices.
    const auto forward = voicesOf ({ { call (17), halt }, { define (17), e4, phraseEnd, halt }, { halt } });
    EXPECT_EQ (notesOf (forward[0]), "0-36:64 ") << "a phrase defined later in another voice";
    EXPECT_EQ (notesOf (forward[1]), "0-36:64 ") << "the body plays where it is defined";

    // Defined twice at the top level of one voice: each call plays the body defined last before it.
    const Voice redefined = { define (2), c4(), phraseEnd, call (2), define (2), d4, phraseEnd, call (2), halt };
    // In jiffies: the first body plays at 0 and its call at 36, the second body at 72 and its call
    // at 108. The key changes from 60 to 62 with the second definition.
    EXPECT_EQ (notesOf (voicesOf ({ redefined, { halt }, { halt } })[0]), "0-36:60 36-72:60 72-108:62 108-144:62 ");

    struct Case
    {
        const char* what;
        std::vector<Voice> voices;
        // Index of the voice that must fail, counted from 0.
        std::size_t failing;
    };
    // A phrase defined once may be called before its definition or from another voice, but one
    // that is defined twice may not, as it would be unclear which body is meant. Defining it again
    // works just within one voice and outside repeats.
    const Case failures[] = {
        { "a call before the first of two definitions", { { call (2), define (2), c4(), phraseEnd, define (2), d4, phraseEnd, halt }, { halt }, { halt } }, 0 },
        { "a redefinable phrase called from another voice", { redefined, { call (2), halt }, { halt } }, 1 },
        { "a phrase defined in two voices", { { define (3), c4(), phraseEnd, halt }, { define (3), d4, phraseEnd, call (3), halt }, { halt } }, 1 },
        { "a second definition inside a repeat", { { define (3), c4(), phraseEnd, repeatStart (1), define (3), d4, phraseEnd, repeatEnd, call (3), halt }, { halt }, { halt } }, 0 },
        { "a phrase that calls itself", { { define (4), c4(), call (4), phraseEnd, halt }, { halt }, { halt } }, 0 },
        { "an undefined phrase", { { call (5), halt }, { halt }, { halt } }, 0 },
    };
    for (const auto& c : failures)
    {
        const auto voices = voicesOf (c.voices);
        EXPECT_FALSE (voices[c.failing].readable) << c.what;
        // Notes read before the fault are not kept: the self-calling phrase has already played a
        // note when it fails.
        EXPECT_EQ (notesOf (voices[c.failing]), "") << c.what;
        EXPECT_GT (voices[c.failing].problems, 0u) << c.what;
    }
}

TEST (SidplayerSong, NestingAndRepeatLimits)
{
    Voice five;
    for (std::uint8_t p = 0; p < 5; ++p)
        five.push_back (define (p));
    five.push_back (c4());
    five.insert (five.end(), 5, phraseEnd);
    five.push_back (halt);
    EXPECT_TRUE (voicesOf ({ five, { halt }, { halt } })[0].readable) << "five nested definitions";
    auto six = five;
    six.insert (six.begin(), define (6));
    // The extra end goes before the halt, so all six definitions are closed and the depth is the
    // sole reason to fail.
    six.insert (six.end() - 1, phraseEnd);
    EXPECT_FALSE (voicesOf ({ six, { halt }, { halt } })[0].readable) << "a sixth open definition goes one level too deep";

    // The count is the total number of times the body plays, not the number of extra rounds: 1
    // plays it once.
    for (const auto& [count, notes] : { std::pair { 1, 1u }, std::pair { 3, 3u } })
        EXPECT_EQ (voicesOf ({ { repeatStart (static_cast<std::uint8_t> (count)), c4(), repeatEnd, halt }, { halt }, { halt } })[0].notes.size(), notes);
    EXPECT_FALSE (voicesOf ({ { repeatStart (0), c4(), repeatEnd, halt }, { halt }, { halt } })[0].readable) << "a repeat count of 0";

    // Unfolded, this voice is 999,999 rests and its halt: the most a voice may give.
    const auto atLimit = [] (std::uint8_t lastRests) {
        // Phrases 1 and 3 play where they are defined and add to the sum: 100 + 10,000 + 980,000 +
        // 9,800 = 999,900. The last repeat adds 99 to reach the limit, or 100 to pass it.
        return Voice { define (1), repeatStart (100), rest (sixteenth), repeatEnd, phraseEnd,     // 100
                       define (2), repeatStart (100), call (1), repeatEnd, phraseEnd,             // 10,000
                       repeatStart (98), call (2), repeatEnd,                                     // 980,000
                       define (3), repeatStart (98), call (1), repeatEnd, phraseEnd,              // 9,800
                       repeatStart (lastRests), rest (sixteenth), repeatEnd, halt };
    };
    const auto limit = voicesOf ({ atLimit (99), { halt }, { halt } })[0];
    EXPECT_TRUE (limit.readable);
    // A sixteenth rest lasts 144 / 16 = 9 jiffies, so the end position shows that no rest was lost
    // or counted twice.
    EXPECT_EQ (limit.endJiffy, 999999u * 9u);
    EXPECT_FALSE (voicesOf ({ atLimit (100), { halt }, { halt } })[0].readable) << "one command past the limit, the halt";
}
} // namespace
