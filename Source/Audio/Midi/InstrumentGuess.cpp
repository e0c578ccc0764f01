/*
 * Guesses General MIDI sounds from names, notes or MIDI events. Names pass through ordered chains
 * of word tests: the first test that holds decides, so moving a test can change results as surely
 * as editing its text. A chain that finds nothing returns kind 0, which leaves the decision to the
 * next one. Names of one-shot drums take a separate path with its own word splitting, where two
 * different answers cancel each other. The functions share only constant tables, so calls do not
 * affect one another.
 */
#include "Audio/Midi/InstrumentGuess.h"

#include "Core/Analysis/Names/DrumWords.h"
#include "Core/Analysis/Notes/NoteLabels.h"
#include "Core/Analysis/Names/WordsOf.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>

namespace tonvikAudio
{
namespace
{
    // These follow the numbering of InstrumentChoice. ArrangementAutoInstrument numbers its kinds
    // differently, so arrangementAutoInstruments writes its own numbers instead.
    constexpr std::int32_t kindDrums = 1;
    constexpr std::int32_t kindProgram = 2;

    // The words of one name, split once and then asked many times. starts() also matches longer
    // words (mute finds muted), so a text that begins unrelated words belongs in is(): ep as a
    // beginning would match epic.
    class Words
    {
    public:
        explicit Words (std::string_view name) : words (tonvik::wordsOf (name)) {}

        /** Some word equals one of the texts. */
        bool is (std::initializer_list<std::string_view> texts) const
        {
            return std::any_of (words.begin(), words.end(), [&] (const std::string& w)
                                { return std::find (texts.begin(), texts.end(), w) != texts.end(); });
        }

        /** Some word begins with one of the texts. */
        bool starts (std::initializer_list<std::string_view> texts) const
        {
            return std::any_of (words.begin(), words.end(), [&] (const std::string& w)
                                { return std::any_of (texts.begin(), texts.end(),
                                                      [&] (std::string_view t) { return w.starts_with (t); }); });
        }

        bool anyDrumProduct() const
        {
            return std::any_of (words.begin(), words.end(), [] (const std::string& w) { return tonvik::isDrumProductWord (w); });
        }

    private:
        std::vector<std::string> words;
    };

    InstrumentChoice program (std::int32_t number) { return { kindProgram, number, 0, 0 }; }
    InstrumentChoice drums() { return { kindDrums, 0, 0, 0 }; }
    InstrumentChoice nothing() { return {}; }

    // Called once a bass word was found, so the tests only refine it. 303 is tested before synth:
    // the words synth, bass and 303 give 39, not 38.
    InstrumentChoice bassRules (const Words& w)
    {
        if (w.is ({ "303" }))
            return program (39);
        if (w.starts ({ "synth" }) || w.is ({ "syn", "sub", "808" }))
            return program (38);
        if (w.starts ({ "slap" }))
            return program (36);
        if (w.starts ({ "pick" }))
            return program (34);
        if (w.starts ({ "fretless" }))
            return program (35);
        if (w.starts ({ "acoustic", "upright", "kontrabass" }))
            return program (32);
        return program (33);
    }

    InstrumentChoice pianoRules (const Words& w)
    {
        if (w.starts ({ "rhodes", "wurli", "epiano", "electric" }) || w.is ({ "ep", "e" }))
            return program (4);
        if (w.starts ({ "honky" }))
            return program (3);
        if (w.starts ({ "bright" }))
            return program (1);
        return program (0);
    }

    InstrumentChoice guitarRules (const Words& w)
    {
        if (w.starts ({ "dist", "overdrive", "rock" }))
            return program (30);
        if (w.starts ({ "mute" }))
            return program (28);
        if (w.starts ({ "jazz" }))
            return program (26);
        if (w.starts ({ "acoustic", "nylon" }))
            return program (24);
        if (w.starts ({ "steel" }))
            return program (25);
        return program (27);
    }

    // How the strings are played is tested before which instrument plays: the words violin and
    // pizz give 45, not 40.
    InstrumentChoice stringRules (const Words& w)
    {
        if (w.starts ({ "pizz" }))
            return program (45);
        if (w.starts ({ "trem" }))
            return program (44);
        if (w.starts ({ "synth" }))
            return program (50);
        if (w.starts ({ "violin", "geige", "vln" }))
            return program (40);
        if (w.starts ({ "cello" }))
            return program (42);
        return program (48);
    }

    InstrumentChoice brassRules (const Words& w)
    {
        if (w.starts ({ "trumpet", "trompete" }))
            return program (56);
        if (w.starts ({ "trombone", "posaune" }))
            return program (57);
        if (w.starts ({ "tuba" }))
            return program (58);
        if (w.starts ({ "synth" }))
            return program (62);
        return program (61);
    }

    // Runs before the bass tests, so bassdrum counts as drums although it begins with bass. Words
    // such as tom must match whole, because tomorrow begins with it too.
    bool saysDrums (const Words& w)
    {
        return (w.starts ({ "drum", "perc" }) || w.is ({ "kit", "beat", "beats" }))
            || (w.is ({ "kick", "kicks" }) || w.starts ({ "snare", "hihat" }))
            || (w.is ({ "hat", "hats", "hh" }) || w.starts ({ "clap", "cymbal" }))
            || (w.is ({ "ride", "rides" }) || w.starts ({ "crash" }))
            || (w.is ({ "tom", "toms", "rim" })
                || w.starts ({ "rimshot", "conga", "bongo", "shaker", "tambourin", "schlagzeug", "trommel" }))
            || (w.is ({ "bd", "sd", "cp", "drm", "brk", "fpc", "snap", "snaps", "909", "clave", "claves" })
                || w.starts ({ "kik", "hatcl", "marac", "triangle", "cowbell", "bassdrum", "guiro" }))
            || w.anyDrumProduct();
    }

    // The order of the tests settles names that fit several: the words bass and guitar go to
    // bassRules and give 33, never reaching the guitar test. Kind 0 at the end means that no
    // instrument word was found.
    InstrumentChoice instrumentWord (const Words& w)
    {
        // Stands before saysDrums, since the words taiko and drum would otherwise give the plain
        // drum kind.
        if (w.starts ({ "taiko" }))
            return program (116);
        if (saysDrums (w))
            return drums();
        if (w.starts ({ "noise" }))
            return program (122);
        if (w.starts ({ "riser", "uplift", "downlift", "sweep", "whoosh" }))
            return program (119);
        if (w.starts ({ "impact" }))
            return program (55);
        if ((w.is ({ "fx" }) && ! w.is ({ "re" })) || w.is ({ "sfx", "lfo" }) || w.starts ({ "sidechain" }))
            return program (103);
        // bassoon begins with bass, so this test has to come before the bass test.
        if (w.starts ({ "bassoon", "fagott" }))
            return program (70);
        if (w.starts ({ "bass", "baixo", "reese" }) || w.is ({ "sub", "808", "303" }))
            return bassRules (w);
        if (w.starts ({ "piano", "keyboard", "klavier", "rhodes", "wurli", "epiano" }) || w.is ({ "keys", "ep" }))
            return pianoRules (w);
        if (w.starts ({ "guitar", "gitarre" }) || w.is ({ "gtr" }))
            return guitarRules (w);
        if (w.starts ({ "organ", "orgel", "hammond" }))
        {
            if (w.starts ({ "rock" }))
                return program (18);
            if (w.starts ({ "church", "kirchen" }))
                return program (19);
            return program (16);
        }
        // orch counts as strings, but the words orch and brass skip this test and reach brassRules
        // below, which gives 61.
        if (w.starts ({ "string", "violin", "viola", "cello", "streicher", "geige", "vln" }) || w.is ({ "vla" })
            || (w.starts ({ "orch" }) && ! w.starts ({ "brass" })))
            return stringRules (w);
        // chor must be a whole word: as a beginning it would also match chord, which roleWord maps
        // to 90.
        if (w.starts ({ "choir" }) || w.is ({ "chor" }))
            return program (52);
        if (w.starts ({ "brass", "trumpet", "trompete", "trombone", "posaune", "tuba" }) || w.is ({ "horn", "horns" }))
            return brassRules (w);
        if (w.starts ({ "sax" }))
        {
            if (w.starts ({ "tenor" }))
                return program (66);
            if (w.starts ({ "bari" }))
                return program (67);
            return program (65);
        }
        if (w.starts ({ "flute", "piccolo" }))
            return program (73);
        if (w.starts ({ "clarinet", "klarinette" }))
            return program (71);
        if (w.starts ({ "oboe" }))
            return program (68);
        if (w.starts ({ "harp", "harfe" }))
            return program (46);
        if (w.starts ({ "glock" }))
            return program (9);
        if (w.starts ({ "vibra" }) || w.is ({ "vibes" }))
            return program (11);
        if (w.starts ({ "marimba" }))
            return program (12);
        if (w.starts ({ "xylo" }))
            return program (13);
        if (w.starts ({ "timpani" }) || w.is ({ "timp" }))
            return program (47);
        if (w.starts ({ "kalimba" }))
            return program (108);
        if (w.starts ({ "celest" }))
            return program (8);
        if (w.starts ({ "flaut" }))
            return program (73);
        if (w.starts ({ "whistle" }))
            return program (78);
        if (w.is ({ "bell", "bells" }))
            return program (14);
        if (w.starts ({ "chant" }))
            return program (52);
        if (w.starts ({ "vocal", "voice" }) || w.is ({ "vox" }))
            return program (53);
        return nothing();
    }

    // Its result counts only when neither name gave an instrument. The broad synth test stands
    // last, so synth and pad give 89, and only a name without a closer role gets 90.
    InstrumentChoice roleWord (const Words& w)
    {
        if (w.starts ({ "lead" }))
            return program (w.starts ({ "saw" }) ? 81 : 80);
        if (w.is ({ "pad", "pads" }) || w.starts ({ "flaeche" }))
            return program (89);
        if (w.starts ({ "pluck" }))
            return program (45);
        if (w.starts ({ "arp" }))
            return program (81);
        if (w.starts ({ "spiccato", "staccato", "legato", "pizz", "trem", "legno" }) || w.is ({ "sord" }))
        {
            if (w.starts ({ "pizz" }))
                return program (45);
            if (w.starts ({ "trem" }))
                return program (44);
            return program (48);
        }
        if (w.starts ({ "drone", "ambient", "atmo" }))
            return program (89);
        if (w.starts ({ "chord" }))
            return program (90);
        if (w.starts ({ "stab" }))
            return program (62);
        if (w.starts ({ "acid" }))
            return program (39);
        if (w.starts ({ "saw", "square" }))
            return program (w.starts ({ "square" }) ? 80 : 81);
        if (w.starts ({ "synth" }) || w.is ({ "syn" }))
            return program (90);
        return nothing();
    }

    // Bytes from 128 up pass too: they are parts of UTF-8 letters such as ä, which would otherwise
    // split a word in two.
    bool isAsciiAlnum (unsigned char c) noexcept
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 128;
    }

    /** Words split only at characters that are neither letters nor digits, lower-cased. */
    std::vector<std::string> plainWordsOf (std::string_view name)
    {
        // Example: "Open-HH 2" gives open, hh and 2, while "HiHat" stays the one word hihat, which
        // drumKeyFromName looks for.
        std::vector<std::string> words;
        std::string word;
        for (const auto byte : name)
        {
            const auto c = static_cast<unsigned char> (byte);
            if (! isAsciiAlnum (c))
            {
                if (! word.empty())
                    words.push_back (std::move (word));
                // A moved-from string holds an unspecified value, so it is cleared before the next
                // word.
                word.clear();
                continue;
            }
            word.push_back (c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : static_cast<char> (c));
        }
        if (! word.empty())
            words.push_back (std::move (word));
        return words;
    }

    struct DrumRow
    {
        std::vector<std::string_view> words;
        std::int32_t note;
    };

    // The order of the rows does not matter, because drumKeyFromName gives nothing when rows with
    // different notes match. Hats are not listed here, since their note depends on a second word.
    // Plurals need their own entry, as words are compared whole.
    const std::vector<DrumRow> drumRows {
        { { "kick", "kicks", "kik", "bd", "bassdrum" }, 36 },
        { { "snare", "snares", "sd" }, 38 },
        { { "clap", "claps", "cp" }, 39 },
        { { "rim", "rimshot" }, 37 },
        { { "ride", "rides" }, 51 },
        { { "crash", "cymbal", "cymbals", "becken" }, 49 },
        { { "tom", "toms" }, 45 },
        { { "conga", "congas" }, 63 },
        { { "shaker", "shakers" }, 70 },
        { { "tambourine", "tamb", "tamburin" }, 54 },
        { { "cowbell", "kuhglocke" }, 56 },
    };

    template <typename Texts>
    bool holdsAny (const std::vector<std::string>& words, const Texts& texts)
    {
        return std::any_of (words.begin(), words.end(), [&] (const std::string& w)
                            { return std::find (texts.begin(), texts.end(), w) != texts.end(); });
    }
} // namespace

InstrumentChoice instrumentFromNames (std::string_view firstName, std::string_view secondName)
{
    const Words first (firstName);
    const Words second (secondName);
    // All four results are computed before the loop starts; it takes the first with a kind. For
    // the names lead and violins, the second name's instrument (40) comes before the first name's
    // role (80).
    for (const auto& result : { instrumentWord (first), instrumentWord (second), roleWord (first), roleWord (second) })
        if (result.kind != 0)
            return result;
    return nothing();
}

InstrumentChoice withDrumsFromNotes (const InstrumentChoice& choice, const std::vector<tonvik::UsedNote>& notes)
{
    if (choice.kind != 0 || choice.autoKind != 0)
        return choice;

    // kind stays 0, so the result remains a guess and the choice still counts as Auto.
    auto result = choice;
    for (const auto& label : tonvik::noteLabels (notes))
        if (label.label == "drums")
            result.autoKind = kindDrums;
    return result;
}

std::optional<std::int32_t> drumKeyFromName (std::string_view name)
{
    const auto words = plainWordsOf (name);
    std::optional<std::int32_t> candidate;
    using Texts = std::initializer_list<std::string_view>;
    // The words for open matter only beside a hat word: "Closed Hat" gives 42, while "Open Snare"
    // leaves this empty and gets 38 below.
    if (holdsAny (words, Texts { "hat", "hats", "hh", "hihat", "hihats" }))
        candidate = holdsAny (words, Texts { "open", "oh", "offen", "offene", "offenes", "offener" }) ? 46 : 42;

    for (const auto& row : drumRows)
    {
        if (! holdsAny (words, row.words))
            continue;
        // "Hat + Ride" arrives with 42, meets 51 and gives nothing. The loop goes on after a match
        // for this reason; stopping there would give such names the note found first.
        if (candidate && *candidate != row.note)
            return std::nullopt;
        candidate = row.note;
    }
    return candidate;
}

std::vector<ArrangementAutoInstrument> arrangementAutoInstruments (const ArrangementProgramme& programme)
{
    std::vector<ArrangementAutoInstrument> result;
    result.reserve (programme.tracks.size());
    for (const auto& track : programme.tracks)
    {
        // sounding holds the channels that have real notes. Programs are gathered for all 16
        // channels, because a program change usually comes before the first note of its channel.
        std::set<int> sounding;
        std::set<int> programs[16];
        for (const auto& e : track.programme.events)
        {
            // Statuses from 0xF0 up carry no channel in their low four bits, so they are left out
            // before the split; 0x99 splits into kind 0x90 and channel 9.
            if (e.status >= 0xF0)
                continue;
            const auto kind = e.status & 0xF0;
            const auto channel = e.status & 0x0F;
            // A note-on with velocity 0 is a note-off in MIDI and does not make its channel sound.
            if (kind == 0x90 && e.data2 > 0)
                sounding.insert (channel);
            else if (kind == 0xC0)
                programs[channel].insert (e.data1);
        }

        ArrangementAutoInstrument guess;
        // Two sounding channels count as mixed even when both use the same program.
        if (sounding.size() > 1)
            guess.kind = 3;
        else if (sounding.size() == 1)
        {
            const auto channel = *sounding.begin();
            const auto& used = programs[channel];
            // Channels count from 0 here, so 9 is the General MIDI drum channel, usually called
            // 10. Program changes on it do not affect the guess.
            if (channel == 9)
                guess.kind = 2;
            else if (used.size() == 1)
                guess = { 1, *used.begin() };
            else if (used.size() > 1)
                guess.kind = 3;
        }
        // Added for every track, so positions match programme.tracks. A track without notes keeps
        // kind 0, as does one whose single sounding channel, other than 9, has no program change.
        result.push_back (guess);
    }
    return result;
}
} // namespace tonvikAudio
