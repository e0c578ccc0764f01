/*
 * Selects the audio events of a document that can become clips, builds those clips with their
 * audio files and counts what was left out. The constructor counts unreadable events once for the
 * whole document, so usable can skip them silently and be called repeatedly. clip adds to the
 * unsourced count and the missing list on each call, so addFindings belongs after the last clip.
 */
#include "Core/Formats/Maschine/MaschineAudioClips.h"

#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"

#include <algorithm>
#include <limits>

namespace tonvik::maschine
{
namespace
{
std::string number (double value) { return shortestNumberText (value, false).value_or (""); }
} // namespace

// Keeps references to both arguments, so they must outlive this object. A list used by several
// slots is checked for each of them, because validity depends on the slot's sound and the
// pattern's length.
AudioClips::AudioClips (const MaschineDocument& d, const SampleLookup& l) : document (d), lookup (l)
{
    for (const auto& pattern : document.patterns)
        for (const auto& slot : pattern.slots)
        {
            if (! slot.list)
                continue;
            const auto events = document.audioEvents.find (*slot.list);
            if (events == document.audioEvents.end())
                continue;
            for (const auto& event : events->second)
                if (! valid (event, slot.sound, pattern.length))
                    ++unreadCount;
        }
}

bool AudioClips::valid (const MaschineAudioEvent& event, std::int64_t sound, std::int64_t patternLength) const
{
    // Accepts only events that play their sample whole: from 0, with the largest 64-bit value as
    // the end.
    if (event.sampleStart != 0 || event.sampleEnd != std::numeric_limits<std::int64_t>::max())
        return false;
    // In a pattern of 3840 ticks the last valid start is 3839.
    if (event.start < 0 || event.start >= patternLength)
        return false;
    const auto sample = document.audioSamples.find (event.sample);
    return sample != document.audioSamples.end() && sample->second.sound == sound && sample->second.playable;
}

// The pointers lead into the document's event lists and hold only while those stay unchanged.
std::vector<const MaschineAudioEvent*> AudioClips::usable (const MaschinePattern& pattern, const MaschinePattern::Slot& slot) const
{
    std::vector<const MaschineAudioEvent*> events;
    if (! slot.list)
        return events;
    const auto found = document.audioEvents.find (*slot.list);
    if (found == document.audioEvents.end())
        return events;
    for (const auto& event : found->second)
        if (valid (event, slot.sound, pattern.length))
            events.push_back (&event);
    return events;
}

double AudioClips::length (const MaschineAudioEvent& event, const MaschinePattern& pattern) const
{
    // 960 ticks are one beat. In a pattern of 3840 an event at 1920 has 2 beats left, so a sample
    // of 4 beats is cut to 2. at throws for an unknown sample, so the event must have passed
    // valid.
    return std::min (static_cast<double> (pattern.length - event.start) / 960.0, document.audioSamples.at (event.sample).beats);
}

XmlNode AudioClips::clip (const MaschineAudioEvent& event, double time, double duration, const std::string& name,
                          const std::string& track, const std::string& slot)
{
    const auto& sample = document.audioSamples.at (event.sample);
    auto clipNode = xmlElement ("Clip", { { "time", number (time) }, { "duration", number (duration) }, { "contentTimeUnit", "beats" } });
    if (! name.empty())
        clipNode.attributes.emplace_back ("name", name);
    const auto file = lookup ? lookup (sample.path) : SampleFile {};
    if (file.exists && file.header && usableAudioHeader (*file.header))
    {
        const auto seconds = static_cast<double> (file.header->frames) / static_cast<double> (file.header->sampleRate);
        auto warps = xmlElement ("Warps", { { "timeUnit", "beats" }, { "contentTimeUnit", "seconds" } });
        // Two points stretch the whole sample evenly, even if the clip ends sooner. A sample of 4
        // beats with 96,000 frames at 48,000 Hz ties beat 4 to second 2.
        warps.children.push_back (xmlElement ("Warp", { { "time", "0" }, { "contentTime", "0" } }));
        warps.children.push_back (xmlElement ("Warp", { { "time", number (sample.beats) }, { "contentTime", number (seconds) } }));
        warps.children.push_back (audioElement (sample.path, *file.header, number (seconds)));
        clipNode.children.push_back (std::move (warps));
        return clipNode;
    }
    // Counts every clip left without audio, whereas the missing list takes only files that a
    // lookup did not find. A file that exists with an unusable header is therefore counted but not
    // listed.
    ++unsourcedCount;
    // Track and time are given only for an arrangement clip; a scene clip is located by its slot
    // alone.
    if (lookup && ! file.exists)
        missing.push_back ({ sample.path, slot.empty() ? track : "", slot.empty() ? number (time) : "", slot, sample.path });
    // The clip keeps its time, duration and name even with no audio inside.
    return clipNode;
}

void AudioClips::addFindings (std::vector<ImportFinding>& findings) const
{
    // Findings come in this fixed order, and a count of 0 adds none. besideNotesCount is only read
    // here; whoever holds the object must raise it before this call.
    for (const auto& [code, count] : { std::pair<const char*, std::int64_t> { tonvik::finding ("maschine_audio_nicht_gelesen"), unreadCount },
                                       { tonvik::finding ("maschine_audio_ohne_tonquelle"), unsourcedCount },
                                       { tonvik::finding ("maschine_audio_neben_noten"), besideNotesCount } })
        if (count > 0)
            findings.push_back ({ code, std::to_string (count) + " Audio-Clips", count });
}
} // namespace tonvik::maschine
