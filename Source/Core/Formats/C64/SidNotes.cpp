/*
 * Replays a song's register writes frame by frame and derives notes from them. The first pass
 * keeps a 32-byte register image, records each voice's gate edges and stores its pitch and noise
 * state at the end of every frame. The second pass takes the attacks of each voice in order, finds
 * where each one ends, and files it as a pitched note, a noise hit or a mere count. Voices that
 * the init call left gated without a pitch get attacks made up from their pitch changes in
 * between. The result is sorted last, because notes are gathered voice by voice.
 */
#include "Core/Formats/C64/SidNotes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace tonvik
{
namespace
{
constexpr std::uint32_t settleFrames = 200;
constexpr std::uint32_t noiseOnsetFrames = 5;
constexpr int settledRun = 3;

struct Attack
{
    std::uint32_t frame;
    double time;
};

// Attacks and releases are events in ascending frame order, while pitches, noise and frequencyHigh
// hold one entry per frame and are indexed by frame number. A pitch of -1 means the frame ended
// without a playable tone.
struct VoiceTrace
{
    std::vector<Attack> attacks;
    std::vector<std::uint32_t> releases;
    std::vector<std::int32_t> pitches;
    std::vector<std::uint8_t> noise;
    std::vector<std::uint8_t> frequencyHigh;
};

/** The pitch of a note's first frames: the first pitch held for three frames in a row, else the
    one counted most often (ties to the first counted). */
std::int32_t settlePitch (const VoiceTrace& voice, std::uint32_t j, std::uint32_t scanEnd, std::int32_t firstLater, bool& arpeggio)
{
    std::map<std::int32_t, std::pair<int, std::uint32_t>> counts; // pitch -> (count, first frame)
    std::int32_t previous = -1;
    int run = 0;
    for (auto f = j; f < scanEnd; ++f)
    {
        const auto pitch = voice.pitches[f];
        if (pitch < 0)
        {
            // Only the opening frame may lack a pitch; a later gap ends the scan, so pitches from
            // beyond it are not counted.
            if (f == j)
                continue;
            break;
        }
        auto [entry, added] = counts.try_emplace (pitch, 0, f);
        ++entry->second.first;
        run = pitch == previous ? run + 1 : 1;
        previous = pitch;
        if (run >= settledRun)
            return pitch;
    }
    // Reached when the second frame has no pitch either, for instance after a longer noise onset;
    // the caller's first later pitch then stands in.
    if (counts.empty())
        return firstLater;

    int repeated = 0;
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
    {
        if (it->second.first >= 2)
            ++repeated;
        if (it->second.first > best->second.first
            || (it->second.first == best->second.first && it->second.second < best->second.second))
            best = it;
    }
    // Two pitches seen on two or more frames each mark an arpeggio. Frames 60, 64, 67, 60, 64, 67
    // hold no pitch for three frames, count each one twice, and yield 60 because it was seen
    // first.
    arpeggio = repeated >= 2;
    return best->first;
}
/** The notes of a voice that the init leaves gated before it has a pitch: some tunes strike
    every voice once there and play their melody by the frequency alone. Each key the voice
    then holds for a few frames is struck, up to the voice's first gate edge of its own. */
std::vector<Attack> heldFromInit (const VoiceTrace& voice, const std::vector<double>& frameTimes, std::uint32_t frames)
{
    // The made-up attacks must end before the voice's first real attack or its first release after
    // frame 0, whichever is earlier.
    auto stop = frames;
    if (! voice.attacks.empty())
        stop = std::min (stop, voice.attacks.front().frame);
    for (const auto release : voice.releases)
        if (release > 0)
        {
            stop = std::min (stop, release);
            break;
        }
    std::vector<Attack> attacks;
    std::int32_t current = -1;
    for (std::uint32_t f = 1; f < stop; ++f)
    {
        const auto pitch = voice.pitches[f];
        if (pitch < 0 || pitch == current || ! std::isfinite (frameTimes[f]))
            continue;
        bool holds = true;
        // The run is cut at stop, so a key reached one or two frames before it needs to hold only
        // that long.
        for (auto g = f; g < std::min<std::uint32_t> (f + settledRun, stop) && holds; ++g)
            holds = voice.pitches[g] == pitch;
        if (! holds)
            continue;
        attacks.push_back ({ f, frameTimes[f] });
        current = pitch;
    }
    return attacks;
}
} // namespace

void sortSidNotes (std::vector<SidNote>& notes)
{
    std::stable_sort (notes.begin(), notes.end(), [] (const SidNote& l, const SidNote& r)
                      { return l.start < r.start || (l.start == r.start && l.voice < r.voice); });
}

std::int32_t sidKeyOf (std::uint16_t frequency, double clock)
{
    if (frequency == 0 || ! std::isfinite (clock) || clock <= 0.0)
        return -1;
    // The oscillator adds the frequency to a 24-bit accumulator each cycle, hence the division by
    // 2^24. At 985248 Hz a frequency of 7493 gives about 440.03 Hz, which rounds to key 69.
    const double hertz = clock * frequency / 16777216.0;
    const double key = std::round (12.0 * std::log2 (hertz / 440.0) + 69.0);
    if (! (key >= 0.0 && key <= 127.0))
        return -1;
    return static_cast<std::int32_t> (key);
}

SidNotesResult readSidNotes (const SidTrace& trace)
{
    SidNotesResult result;
    const auto frames = trace.frameTimes.size();
    if (frames == 0)
        return result;
    // Frame numbers are 32-bit in the writes, so the count is limited to match.
    const auto n = static_cast<std::uint32_t> (std::min<std::size_t> (frames, UINT32_MAX));

    // The runners write frame by frame; any other order is put in frame order once.
    const auto* writes = &trace.writes;
    std::vector<SidWrite> ordered;
    if (! std::is_sorted (trace.writes.begin(), trace.writes.end(), [] (const SidWrite& l, const SidWrite& r) { return l.frame < r.frame; }))
    {
        ordered = trace.writes;
        std::stable_sort (ordered.begin(), ordered.end(), [] (const SidWrite& l, const SidWrite& r) { return l.frame < r.frame; });
        writes = &ordered;
    }

    std::array<std::uint8_t, 32> image {};
    std::array<bool, 3> gate {};
    std::array<bool, 3> gatedWithoutPitch {};
    std::array<VoiceTrace, 3> voices;
    for (auto& voice : voices)
    {
        voice.pitches.reserve (n);
        voice.noise.reserve (n);
        voice.frequencyHigh.reserve (n);
    }

    std::size_t next = 0;
    for (std::uint32_t frame = 0; frame < n; ++frame)
    {
        // Relies on frame order: next only moves forward, and each write is applied before the
        // state of its frame is sampled below.
        for (; next < writes->size() && (*writes)[next].frame <= frame; ++next)
        {
            const auto& write = (*writes)[next];
            if (write.frame != frame || write.reg > 31)
                continue;
            image[write.reg] = write.value;
            if (write.reg != 4 && write.reg != 11 && write.reg != 18)
                continue;
            const auto v = static_cast<std::size_t> (write.reg / 7);
            const bool on = (write.value & 1) != 0;
            // Edges are taken from each single write, not from the frame's final state, so a gate
            // switched off and on within one frame still yields a release and a new attack. Gate
            // changes during frame 0 update the state but start no note.
            if (gate[v] && ! on)
                voices[v].releases.push_back (frame);
            else if (! gate[v] && on && frame != 0 && std::isfinite (trace.frameTimes[frame]))
                voices[v].attacks.push_back ({ frame, trace.frameTimes[frame] });
            gate[v] = on;
        }

        for (std::size_t v = 0; v < 3; ++v)
        {
            const auto control = image[v * 7 + 4];
            const bool gated = (control & 0x01) != 0;
            const bool waveform = (control & 0x70) != 0;
            // Noise or a set test bit rules out a pitch even if another waveform is selected.
            const bool noiseOrTest = (control & 0x88) != 0;
            const auto frequency = static_cast<std::uint16_t> (image[v * 7] | (image[v * 7 + 1] << 8));
            auto pitch = -1;
            if (gated && waveform && ! noiseOrTest)
                pitch = sidKeyOf (frequency, trace.clock);
            const bool noise = (control & 0x81) == 0x81;
            auto& voice = voices[v];
            voice.pitches.push_back (pitch);
            voice.noise.push_back (noise ? 1 : 0);
            voice.frequencyHigh.push_back (image[v * 7 + 1]);
            if (gated)
                ++result.gateFrames[v];
            // Remembers voices gated by init but still silent in pitch; heldFromInit is used for
            // these alone.
            if (frame == 0)
                gatedWithoutPitch[v] = gated && pitch < 0;
            if (noise)
                ++result.noiseFrames[v];
        }
    }

    for (std::uint32_t v = 0; v < 3; ++v)
        if (gatedWithoutPitch[v])
        {
            auto held = heldFromInit (voices[v], trace.frameTimes, n);
            // Every held attack lies before the voice's first own attack, so inserting at the
            // front keeps the list ascending, as the next loop needs.
            voices[v].attacks.insert (voices[v].attacks.begin(), held.begin(), held.end());
        }

    for (std::uint32_t v = 0; v < 3; ++v)
    {
        const auto& voice = voices[v];
        std::size_t release = 0;
        for (std::size_t k = 0; k < voice.attacks.size(); ++k)
        {
            const auto j = voice.attacks[k].frame;
            const auto t = voice.attacks[k].time;
            // Two attacks in one frame make nextAttack equal to j for the earlier one; its scans
            // are then empty and it ends up only in a counter.
            const auto nextAttack = k + 1 < voice.attacks.size() ? voice.attacks[k + 1].frame : n;

            std::int32_t noiseByte = -1;
            for (auto f = j; f < std::min ({ j + noiseOnsetFrames, n, nextAttack }); ++f)
                if (voice.noise[f] != 0)
                {
                    noiseByte = voice.frequencyHigh[f];
                    break;
                }

            auto endFrame = std::min (n, nextAttack);
            // A release in the attack's own frame belongs to the note before and must not end this
            // one. The cursor never moves back, which works because both lists ascend.
            while (release < voice.releases.size() && voice.releases[release] <= j)
                ++release;
            // The note ends at the earliest of release, next attack and end of trace: attack at
            // 10, release at 14 and next attack at 20 give an end at 14.
            if (release < voice.releases.size() && voice.releases[release] < endFrame)
                endFrame = voice.releases[release];
            const auto endTime = endFrame < n ? trace.frameTimes[endFrame] : trace.endTime;

            const auto window = std::min ({ j + settleFrames, n, nextAttack });
            bool noiseSeen = voice.noise[j] != 0;
            // The search begins after frame j, so a pitch present in frame j alone does not make a
            // note.
            std::int32_t firstLater = -1;
            for (auto f = j + 1; f < window; ++f)
            {
                noiseSeen = noiseSeen || voice.noise[f] != 0;
                if (voice.pitches[f] >= 0)
                {
                    firstLater = voice.pitches[f];
                    break;
                }
            }

            if (firstLater < 0)
            {
                // A noise hit needs both a noise byte from the onset frames and a positive length;
                // noise that starts later than that is counted as omitted.
                if (noiseByte >= 0 && noiseSeen && std::isfinite (endTime) && endTime > t)
                    result.noiseNotes.push_back ({ v, 0, t, endTime - t, noiseByte, false });
                else if (noiseSeen)
                    ++result.noiseOmitted;
                else
                    ++result.tooShort;
                continue;
            }

            auto pitch = firstLater;
            if (endFrame > j)
            {
                bool arpeggio = false;
                // The scan stops at endFrame, so pitches after the release have no say in the
                // note's key.
                pitch = settlePitch (voice, j, std::min (j + settleFrames, endFrame), firstLater, arpeggio);
                if (arpeggio)
                    ++result.arpeggios;
            }
            if (! std::isfinite (endTime))
                continue;
            // Keeps the rule that a stored note's length is above 0.
            if (t >= endTime)
            {
                ++result.tooShort;
                continue;
            }
            result.notes.push_back ({ v, pitch, t, endTime - t, noiseByte, false });
        }
    }

    sortSidNotes (result.notes);
    return result;
}
} // namespace tonvik
