/*
 * Plays the flattened voices against a common clock of jiffies and turns them into notes, tempos
 * and markers placed in beats. Tempo and one of the utility lengths are shared, so the scheduler
 * advances whichever voice is furthest behind, one command at a time, and a change reaches the
 * others at the right moment. Beats are worked out after the run, once the tempo commands of all
 * voices are known. Strict mode withholds the notes of a voice with problems; lenient mode keeps
 * the music up to a cut, which may apply to one voice or to the whole song.
 */
#include "Core/Formats/C64/SidplayerSchedule.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace tonvik::sidplayer_detail
{
namespace
{
// The triplet value belongs to this tempo: tripletWholeFor (144) is 96.
constexpr std::uint8_t startTempo = 144;
constexpr std::uint8_t startTripletWhole = 96;
constexpr std::uint8_t startSharedUtility = 12;

// What one voice carries from command to command, along with what it has recorded so far in
// jiffies.
struct VoiceState
{
    std::size_t next = 0;
    // The jiffy at which the next command takes effect; notes and rests are what move it on.
    std::uint64_t time = 0;
    std::uint8_t voiceUtility = 0;
    // There is no starting value for the voice's own utility length: notes that ask for it before
    // it is set fail.
    bool voiceUtilitySet = false;
    // Counts downwards: playNote subtracts 12 semitones for each unit, so a positive shift lowers
    // the note.
    std::int32_t octaveShift = 0;
    std::int32_t semitoneShift = 0;
    // The last absolute transposition, to which a relative command of 0x5B returns.
    std::int32_t savedOctaveShift = 0;
    std::int32_t savedSemitoneShift = 0;
    bool tie = false;
    bool active = false;
    std::vector<RawNote> rawNotes;
    std::vector<RawMarker> rawMarkers;
    bool usesJif = false;
    bool tempoUnreadable = false;
    bool soundCommandsIgnored = false;
    bool usesUtilityLength = false;
    bool usesSixtyFourths = false;
    // Anything above 0 makes the voice unreadable in the result.
    std::uint64_t problems = 0;
    bool cut = false;
    std::uint64_t cutJiffy = 0;
};

// Asked late in step, after the commands with an effect on timing or pitch have been picked out.
bool isExtraSoundCommand (std::uint8_t b0)
{
    switch (b0)
    {
        case 0x0E: case 0x26: case 0x46: case 0x4E: case 0x56: case 0x66: case 0x6E:
        case 0x76: case 0x86: case 0x96: case 0xB6: case 0xC6: case 0xD6: case 0xE6:
            return true;
        default:
            return (b0 & 0x0F) == 0x02 || (b0 & 0x0F) == 0x0A || (b0 & 0x03) == 3;
    }
}

// Runs the voices in step and leaves raw results in its public members for schedule to read. It
// keeps references to the command lists and failure flags, so both must outlive it.
class Scheduler
{
public:
    Scheduler (const std::vector<CommandList>& lists, const std::vector<bool>& included, const std::vector<bool>& failed,
               bool lenient, bool tempoUnknown)
        : lists (lists), failed (failed), lenient (lenient), songCut (tempoUnknown), states (lists.size())
    {
        for (std::size_t v = 0; v < states.size(); ++v)
        {
            // A voice whose expansion failed is still played as far as its commands go, but starts
            // with one problem.
            states[v].active = included[v];
            states[v].problems = failed[v] ? 1 : 0;
        }
    }

    void run()
    {
        for (;;)
        {
            std::optional<std::size_t> picked;
            // Picks the earliest time, and on a tie the lowest voice, because the comparison is
            // strict: times 96, 48, 48 pick the second voice. Reordering this would change which
            // notes see a new tempo.
            for (std::size_t v = 0; v < states.size(); ++v)
                if (states[v].active && (! picked || states[v].time < states[*picked].time))
                    picked = v;
            if (! picked)
                return;
            step (*picked);
        }
    }

    void cutWithSong (std::size_t v)
    {
        auto& s = states[v];
        s.cut = true;
        s.cutJiffy = s.time;
        songCut = true;
        // The earliest cut wins, whichever voice reports it first.
        songCutJiffy = std::min (songCutJiffy, s.time);
    }

    const std::vector<CommandList>& lists;
    const std::vector<bool>& failed;
    const bool lenient;
    bool songCut;
    // Stays at the maximum until a voice cuts the song. An unknown tempo sets songCut from the
    // start, but with this value it removes nothing.
    std::uint64_t songCutJiffy = std::numeric_limits<std::uint64_t>::max();
    std::vector<VoiceState> states;
    std::vector<RawTempo> tempos;

private:
    void stop (std::size_t v)
    {
        states[v].active = false;
        ++states[v].problems;
    }

    /** A failing command stops the voice; the whole song is cut only when a tempo or shared
        length command was still to come, since the music after it may then be mistimed. */
    void failCommand (std::size_t v)
    {
        stop (v);
        if (! lenient)
            return;
        auto& s = states[v];
        s.cut = true;
        s.cutJiffy = s.time;
        const auto& list = lists[v];
        // step has already moved `next` past the failing command, so the search covers what the
        // voice would still have played.
        const bool timing = std::any_of (list.begin() + static_cast<std::ptrdiff_t> (s.next), list.end(),
                                         [] (const Command& c) { return c.first == 0x06 || c.first == 0x16; });
        if (timing)
            cutWithSong (v);
    }

    void step (std::size_t v)
    {
        auto& s = states[v];
        // Counted over all voices together. Past the limit each further step stops one voice, so
        // the run still comes to an end.
        if (++steps > maxScheduleSteps)
        {
            stop (v);
            if (lenient)
                cutWithSong (v);
            return;
        }
        if (s.next >= lists[v].size())
        {
            s.active = false;
            // Running out of commands without a halt is a problem, unless the constructor has
            // already counted one for this voice.
            if (! failed[v])
                ++s.problems;
            if (lenient)
                cutWithSong (v);
            return;
        }

        const auto c = lists[v][s.next++];
        const auto b0 = c.first;
        const auto b1 = c.second;
        // The order of the tests matters, since wide masks follow exact values: 0x01 with 0x2E
        // must fail before the test for low bits 01 takes it as a sound command. Measure numbers
        // put the top two bits of the first byte above the second: 0x5E with 10 gives 256 + 10 =
        // 266. A command that no test matches stops the voice.
        if ((b0 & 0x03) == 0)
            playNote (v, b0, b1);
        else if (b0 == 0x06)
            setTempo (v, b1);
        else if ((b0 & 0x3F) == 0x1E)
            s.rawMarkers.push_back ({ s.time, static_cast<std::uint16_t> ((b0 >> 6) * 256 + b1) });
        else if ((b0 & 0x3F) == 0x3E)
            s.usesJif = s.tempoUnreadable = true;
        else if (isHalt (c))
            s.active = false;
        else if (b0 == 0x2E)
            transposeRelative (s, b1);
        else if (b0 == 0xA6)
            transposeAbsolute (s, b1);
        else if (b0 == 0x01 && b1 == 0x2E)
            failCommand (v);
        else if ((b0 & 0x03) == 1)
            s.soundCommandsIgnored = true;
        else if (b0 == 0x16)
            sharedUtility = b1;
        else if (b0 == 0xF6)
        {
            s.voiceUtility = b1;
            s.voiceUtilitySet = true;
        }
        else if (isExtraSoundCommand (b0))
            s.soundCommandsIgnored = true;
        else
            failCommand (v);
    }

    /** The length in jiffies of a note or rest, or nothing when the tempo cannot give it. */
    std::optional<std::uint32_t> lengthOf (const VoiceState& s, std::uint8_t b0) const
    {
        // Selects the kind of length: 1 is a utility length, 0 the shortest note, and 2 to 7 a
        // whole note halved m - 2 times.
        const auto m = (b0 >> 2) & 7;
        const bool bit5 = (b0 & 0x20) != 0;
        const bool bit7 = (b0 & 0x80) != 0;
        // A tempo byte of 0 stands for 256, one more than a byte can hold.
        const std::uint32_t tempo = tempoByte == 0 ? 256u : tempoByte;
        std::uint32_t length = 0;

        if (m == 1)
        {
            if (bit5 && ! s.voiceUtilitySet)
                return std::nullopt;
            length = bit5 ? s.voiceUtility : sharedUtility;
        }
        else if (m == 0)
        {
            if (! bit7)
            {
                // Takes a 64th of the tempo: 192 gives 3 jiffies and 0, read as 256, gives 4. The
                // starting tempo 144 has a bit of 0x3C set and gives none.
                if ((tempoByte & 0x3C) != 0)
                    return std::nullopt;
                length = tempoByte == 0 ? 4u : std::uint32_t (tempoByte >> 6);
            }
            else
            {
                if (tripletWhole == 0 || (tripletWhole & 0x3F) != 0)
                    return std::nullopt;
                length = tripletWhole >> 6;
            }
        }
        else
        {
            // Bit 7 alone means triplet; together with bit 5 it means a double dot.
            const bool triplet = bit7 && ! bit5;
            if (triplet && tripletWhole == 0)
                return std::nullopt;
            std::uint32_t value = triplet ? tripletWhole : tempo;
            for (int i = 0; i < m - 2; ++i)
            {
                // An odd value cannot be halved into whole jiffies. At tempo 144, m = 4 gives 144,
                // 72, 36, while m = 7 gets down to 9 and fails at the last step.
                if (value % 2 != 0)
                    return std::nullopt;
                value /= 2;
            }
            length = value;
            if (bit5)
            {
                // A dot adds half and a second dot a quarter: 36 becomes 54, then 63. Both parts
                // must be whole and the sum must fit in a byte.
                if (value == 0 || value % 2 != 0 || value + value / 2 > 255)
                    return std::nullopt;
                length = value + value / 2;
                if (bit7)
                {
                    if (value % 4 != 0 || value + value / 2 + value / 4 > 255)
                        return std::nullopt;
                    length = value + value / 2 + value / 4;
                }
            }
        }
        // Rejects a utility length of 0 and the whole note of 256 at tempo byte 0. Every accepted
        // length therefore moves the voice on.
        if (length < 1 || length > 255)
            return std::nullopt;
        return length;
    }

    void playNote (std::size_t v, std::uint8_t b0, std::uint8_t b1)
    {
        auto& s = states[v];
        const auto length = lengthOf (s, b0);
        if (! length)
        {
            failCommand (v);
            return;
        }
        const auto m = (b0 >> 2) & 7;
        if (m == 1)
            s.usesUtilityLength = true;
        if (m == 0)
            s.usesSixtyFourths = true;

        // A value of 0 in the low three bits is a rest: it takes time but makes no note.
        if ((b1 & 7) != 0)
        {
            static constexpr std::int32_t semitones[8] = { -1, 0, 2, 4, 5, 7, 9, 11 };
            const auto octave = (b1 >> 3) & 7;
            const auto accidental = (b1 >> 6) == 1 ? 1 : (b1 >> 6) == 3 ? -1 : 0;
            // Stored octaves count downwards: 0x21 is octave 4, step 1 and gives 12 * (8 - 4) + 0
            // = 48; 0x61 adds a sharp and gives 49.
            const std::int32_t key = 12 * (8 - octave) + semitones[b1 & 7] + accidental + s.semitoneShift - 12 * s.octaveShift;
            if (key < 0 || key > 127)
            {
                failCommand (v);
                return;
            }
            // `tie` was set by the command before this one. An equal key lengthens the last note,
            // a different key starts a new one.
            if (s.tie && ! s.rawNotes.empty() && s.rawNotes.back().key == key)
                s.rawNotes.back().end += *length;
            else
                s.rawNotes.push_back ({ s.time, s.time + *length, static_cast<std::uint8_t> (key) });
        }
        // Set after its use above, as the bit ties this command to the next.
        s.tie = (b0 & 0x40) != 0;
        s.time += *length;
    }

    void setTempo (std::size_t v, std::uint8_t value)
    {
        tempoByte = value;
        tripletWhole = tripletWholeFor (value);
        // The bpm is 14400 divided by the byte, so 144 gives 100, and 0, read as 256, gives 56.25.
        tempos.push_back ({ states[v].time, v, value, value == 0 ? 56.25 : 14400.0 / value });
    }

    static void transposeAbsolute (VoiceState& s, std::uint8_t v)
    {
        // The lowest bit chooses the direction. 0x2E gives octave shift 0 and 2 semitones up; 0x93
        // gives octave shift 1 and -2 semitones, 14 down in total.
        if ((v & 1) != 0)
        {
            s.octaveShift = (v >> 1) & 7;
            s.semitoneShift = (v >> 4) - 11;
        }
        else
        {
            s.octaveShift = ((v >> 1) & 7) - 7;
            s.semitoneShift = v >> 4;
        }
        s.savedOctaveShift = s.octaveShift;
        s.savedSemitoneShift = s.semitoneShift;
    }

    static void transposeRelative (VoiceState& s, std::uint8_t v)
    {
        // Read as an ordinary value, 0x5B would change nothing (11 - 11 and 3 - 3), which leaves
        // it free to mean a return to the saved shift.
        if (v == 0x5B)
        {
            s.octaveShift = s.savedOctaveShift;
            s.semitoneShift = s.savedSemitoneShift;
            return;
        }
        s.semitoneShift += (v >> 3) - 11;
        // Carries whole octaves over without changing the pitch: 10 + 3 = 13 semitones become 1,
        // and octaveShift drops by 1, which is 12 up.
        while (s.semitoneShift < 0)
        {
            s.semitoneShift += 12;
            ++s.octaveShift;
        }
        while (s.semitoneShift > 11)
        {
            s.semitoneShift -= 12;
            --s.octaveShift;
        }
        s.octaveShift += (v & 7) - 3;
    }

    // Shared by all voices: a command in one changes the lengths that the others read from then
    // on.
    std::uint8_t tempoByte = startTempo;
    std::uint8_t tripletWhole = startTripletWhole;
    std::uint8_t sharedUtility = startSharedUtility;
    std::uint64_t steps = 0;
};
} // namespace

std::uint8_t tripletWholeFor (std::uint8_t tempoByte)
{
    // Two thirds of the tempo with its low three bits dropped: 144 gives 18, then 16 * 6 = 96. 152
    // gives 19, which 3 does not divide, so it has no triplets and returns 0.
    const auto index = tempoByte >> 3;
    if (index == 0 || index % 3 != 0 || index > 30)
        return 0;
    return static_cast<std::uint8_t> (16 * (index / 3));
}

std::vector<SidplayerVoice> schedule (const std::vector<CommandList>& expanded, const std::vector<bool>& included,
                                      const std::vector<bool>& failed, const std::vector<bool>& expansionFailed, bool lenient,
                                      bool tempoUnknown)
{
    Scheduler run (expanded, included, failed, lenient, tempoUnknown);
    run.run();

    // Must follow the run, because the cut is made at the time the voice has reached by then.
    if (lenient)
        for (std::size_t v = 0; v < expanded.size(); ++v)
            if (expansionFailed[v] && failed[v])
                run.cutWithSong (v);

    // Commands at one jiffy run voice by voice, so the last tempo command there is the one that holds.
    auto tempos = run.tempos;
    // The scheduler may record a jiffy's commands out of voice order, so the voice breaks ties; a
    // stable sort keeps several from one voice in the order played.
    std::stable_sort (tempos.begin(), tempos.end(), [] (const RawTempo& a, const RawTempo& b) {
        return a.jiffy != b.jiffy ? a.jiffy < b.jiffy : a.voice < b.voice;
    });
    std::vector<std::pair<std::uint64_t, RawTempo>> kept;
    for (const auto& tempo : tempos)
    {
        // Leaves one tempo per jiffy, in rising order, which beatAt is then given for every
        // conversion.
        if (! kept.empty() && kept.back().first == tempo.jiffy)
            kept.back().second = tempo;
        else
            kept.push_back ({ tempo.jiffy, tempo });
    }
    const auto beat = [&kept] (std::uint64_t t) { return beatAt (kept, t, [] (const RawTempo& r) { return r.value; }); };
    const bool songCut = lenient && run.songCut;
    const auto cutAt = run.songCutJiffy;

    std::vector<SidplayerVoice> voices (expanded.size());
    for (std::size_t v = 0; v < voices.size(); ++v)
    {
        const auto& s = run.states[v];
        auto& voice = voices[v];
        voice.readable = included[v] && s.problems == 0;
        voice.endedEarly = lenient && (s.cut || failed[v]);
        voice.endJiffy = lenient && (s.cut || failed[v]) ? s.cutJiffy : s.time;
        voice.problems = s.problems;
        voice.usesJif = s.usesJif;
        voice.tempoUnreadable = s.tempoUnreadable;
        voice.soundCommandsIgnored = s.soundCommandsIgnored;
        voice.usesUtilityLength = s.usesUtilityLength;
        voice.usesSixtyFourths = s.usesSixtyFourths;

        // Each tempo goes to the voice whose command held. One exactly at the cut is dropped, as
        // it would affect just the music after it.
        for (const auto& [jiffy, tempo] : kept)
            if (tempo.voice == v && ! (songCut && jiffy >= cutAt))
                voice.tempos.push_back ({ beat (jiffy), tempo.value, static_cast<std::uint8_t> (tempo.value >> 3),
                                          tripletWholeFor (tempo.value), tempo.bpm, jiffy });

        // In strict mode an unreadable voice hands over its tempos, which the other voices were
        // timed by, but no notes or markers.
        if (! lenient && ! voice.readable)
            continue;
        // A note that crosses the cut is dropped whole, one that ends on it stays: with a cut at
        // 480, 432 to 480 is kept and 470 to 490 is not.
        for (const auto& note : s.rawNotes)
            if (! (songCut && note.end > cutAt))
            {
                const auto start = beat (note.start);
                voice.notes.push_back ({ start, beat (note.end) - start, note.key, note.start, note.end });
            }
        for (const auto& marker : s.rawMarkers)
            if (! (songCut && marker.jiffy >= cutAt))
                voice.markers.push_back ({ beat (marker.jiffy), marker.number, marker.jiffy });
    }

    // Strict mode gives nothing when the tempo is unknown. Voices that were readable so far get a
    // problem here; the others have theirs already or were not included.
    if (! lenient && tempoUnknown)
        for (auto& voice : voices)
        {
            voice.tempos.clear();
            if (voice.readable)
            {
                voice.notes.clear();
                voice.markers.clear();
                voice.readable = false;
                ++voice.problems;
            }
        }
    return voices;
}
} // namespace tonvik::sidplayer_detail
