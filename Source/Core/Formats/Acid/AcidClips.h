#pragma once

#include "Core/Formats/Acid/AcidDocument.h"
#include "Core/Formats/Acid/AcidNotes.h"
#include "Core/Formats/Acid/AcidTempoMap.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One audio clip of the converted tree, for the scan to find its file. */
struct AcidAudioReference
{
    /** The clip's "Clips" element among the children of "Lanes", and the clip in it. */
    std::uint64_t lane = 0;
    std::uint64_t clip = 0;
    /** As stored, backslashes kept. */
    std::string path;
    /** Where the clip starts in its source, in seconds. */
    double startSeconds = 0;
};

namespace acid
{
/** Most notes one conversion copies into its clips: clips share sources by name, so a small
    file may otherwise ask for a vast number of notes. */
inline constexpr std::int64_t kMaxNotes = 4'000'000;

/** The MIDI sources of a project by name, each decoded at most once per conversion. */
class MidiSources
{
public:
    explicit MidiSources (const AcidDocument& document);

    /** The decoded source a clip names, or nothing unless exactly one source has that name. */
    const NoteResult* named (const std::string& name);

    /** Notes still allowed into clips. */
    std::int64_t notesLeft = kMaxNotes;

private:
    struct Source
    {
        std::size_t block = 0;
        int count = 0;
        std::optional<NoteResult> decoded;
    };
    const AcidDocument& document;
    std::map<std::string, Source, std::less<>> sources;
};

struct TrackClips
{
    std::vector<XmlNode> clips;
    std::vector<AcidAudioReference> audio;
    bool hasAudio = false;
    bool hasNotes = false;
    bool muted = false;
    std::string name;

    std::int64_t clipsUnreadable = 0;
    std::int64_t headsUnreadable = 0;
    std::int64_t sourcesUnrecognised = 0;
    std::int64_t midiClipsWithoutNotes = 0;
    std::int64_t notesUnreadable = 0;
    std::int64_t eventsNotRead = 0;
    std::int64_t audioClipsWithPitch = 0;
};

/** One entry of a track's path list: kind 2 is audio, 4 MIDI. */
struct Path
{
    std::uint32_t kind = 0;
    std::string text;
    std::optional<bool> fixedTime;
};

/** The path entries below `block`, in pre-order. */
void collectPaths (const AcidDocument& document, std::size_t block, std::vector<Path>& paths);

/** The head, paths and clips of one track; `lane` is the number of "Clips" lanes made so far. */
TrackClips clipsForTrack (const AcidDocument& document, std::size_t track, std::uint64_t lane, const TempoMap& tempoMap,
                          MidiSources& sources);
} // namespace acid
} // namespace tonvik
