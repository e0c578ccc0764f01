/*
 * Reads one ACID track at a time into clip elements, audio references and counts of what could not
 * be carried over. For each track the head comes first, then the path list, then the clips,
 * because a clip takes its source from one of the first two. MIDI clips copy their notes from
 * MidiSources, which is shared by all tracks of a conversion, while audio clips only record a
 * reference for the later file search. Unreadable data raises a counter and the reading goes on.
 */
#include "Core/Formats/Acid/AcidClips.h"

#include "Core/Formats/Acid/AcidReader.h"
#include "Core/Bytes/NumberText.h"

#include <cstring>

namespace tonvik::acid
{
namespace
{
/** The flag of a list holding an exactly 32-byte meta chunk, its first such chunk deciding. */
std::optional<bool> fixedTimeFlag (const AcidDocument& document, std::size_t list)
{
    const auto& block = document.blocks[list];
    if (! block.isList || block.id != names::acidMeta)
        return std::nullopt;
    for (const auto child : block.children)
    {
        const auto& chunk = document.blocks[child];
        // The low bit of the 16-bit number at offset 8. A cleared bit returns false, not nothing,
        // so callers can tell "flag off" from "no flag here" and stop their search at either.
        if (! chunk.isList && chunk.id == names::acidMeta && chunk.dataSize == 32)
            return (u16 (document, chunk, 8) & 1) != 0;
    }
    return std::nullopt;
}

XmlNode clipElement (std::string time, double beats)
{
    return xmlElement ("Clip", { { "time", std::move (time) }, { "duration", numberAttributeText (beats) } });
}

// Ignores the top bit, so 0 and a lone sign bit (negative zero, if the bits are a double) both
// mean no pitch change.
bool countsAsPitch (std::uint64_t bits)
{
    return (bits & ~(std::uint64_t { 1 } << 63)) != 0;
}

// The number at offset 0 selects between two layouts. With 56, the name follows at 56 and its
// length stands at 28. With 64, a media path starts at 64 with its length at 32, and the name
// follows it directly with its length at 36: a path of 10 bytes puts the name at 74. On failure
// the name and media path stay empty, and the track's clips are still read.
void readHead (const AcidDocument& document, std::size_t track, TrackClips& result, std::string& mediaPath)
{
    const auto head = firstChild (document, track, names::trackHead, false);
    if (! head || document.blocks[*head].dataSize < 56)
    {
        result.headsUnreadable = 1;
        return;
    }
    const auto& block = document.blocks[*head];
    const auto length = u32 (document, block, 0);
    if (length == 56)
    {
        if (auto name = blockText (document, block, 56, u32 (document, block, 28)))
        {
            result.name = std::move (*name);
            // Byte 8 lies inside the block because of the 56-byte check above. The mute bit is
            // read in this layout only.
            result.muted = (document.bytes[block.dataOffset + 8] & 2) != 0;
        }
        else
            result.headsUnreadable = 1;
        return;
    }
    if (length != 64 || block.dataSize < 64)
    {
        result.headsUnreadable = 1;
        return;
    }
    const std::uint64_t mediaLength = u32 (document, block, 32);
    auto media = blockText (document, block, 64, mediaLength);
    std::optional<std::string> name;
    // The subtraction cannot wrap, since the block has at least 64 bytes here. The check keeps the
    // name's start from lying past the block's end.
    if (mediaLength <= block.dataSize - 64)
        name = blockText (document, block, 64 + mediaLength, u32 (document, block, 36));
    if (media && name)
    {
        mediaPath = std::move (*media);
        result.name = std::move (*name);
    }
    else
        result.headsUnreadable = 1;
}
} // namespace

// Only indexes the sources by name; decoding waits for named(). The document is kept by reference
// and must outlive this object.
MidiSources::MidiSources (const AcidDocument& documentToUse) : document (documentToUse)
{
    for (const auto top : document.topLevel)
    {
        if (document.blocks[top].id != names::sourceList)
            continue;
        for (const auto block : descendants (document, top, names::midiSource))
        {
            const auto name = midiSourceName (document, block);
            if (! name)
                continue;
            auto& source = sources[*name];
            // The first block of a name is kept, and later ones only raise the count, which makes
            // named() refuse the name as ambiguous.
            if (source.count++ == 0)
                source.block = block;
        }
    }
}

const NoteResult* MidiSources::named (const std::string& name)
{
    const auto found = sources.find (name);
    if (found == sources.end() || found->second.count != 1)
        return nullptr;
    auto& source = found->second;
    if (! source.decoded)
        source.decoded = readNotes (document, source.block);
    // Points into the map, which gains no entries after construction, so the result stays valid as
    // long as this object.
    return &*source.decoded;
}

void collectPaths (const AcidDocument& document, std::size_t block, std::vector<Path>& paths)
{
    const auto& children = document.blocks[block].children;
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        const auto& child = document.blocks[children[i]];
        if (! child.isList && child.id == names::path)
        {
            Path path;
            // A chunk that is too short is still added, with kind 0 and no text. Clips name their
            // path by its position in this vector, so leaving one out would shift all later ones.
            if (child.dataSize >= 36)
            {
                path.kind = u32 (document, child, 8);
                path.text = blockText (document, child, 36, u32 (document, child, 20)).value_or (std::string());
            }
            // The flag of a path stands in the siblings after it, up to the next path. The
            // assignment tests whether a flag was found, not whether it is on.
            for (auto j = i + 1; j < children.size() && document.blocks[children[j]].id != names::path; ++j)
                if ((path.fixedTime = fixedTimeFlag (document, children[j])))
                    break;
            paths.push_back (std::move (path));
        }
        if (child.isList)
            collectPaths (document, children[i], paths);
    }
}

TrackClips clipsForTrack (const AcidDocument& document, std::size_t track, std::uint64_t lane, const TempoMap& tempoMap,
                          MidiSources& sources)
{
    TrackClips result;
    std::string mediaPath;
    readHead (document, track, result, mediaPath);

    std::vector<Path> paths;
    for (const auto list : descendants (document, track, names::trackPaths))
        collectPaths (document, list, paths);

    // The first flag among the track's direct children. It serves the 112-byte clips, which play
    // the head's media file and have no path entry of their own.
    std::optional<bool> trackFixedTime;
    for (const auto child : document.blocks[track].children)
        if ((trackFixedTime = fixedTimeFlag (document, child)))
            break;

    for (const auto list : descendants (document, track, names::clipList))
    {
        for (const auto child : document.blocks[list].children)
        {
            const auto& clip = document.blocks[child];
            if (clip.id != names::clip)
                continue;
            if ((clip.dataSize != 112 && clip.dataSize != 144) || u64 (document, clip, 24) == 0)
            {
                ++result.clipsUnreadable;
                continue;
            }
            const auto position = u64 (document, clip, 16);
            const auto length = u64 (document, clip, 24);
            auto time = numberAttributeText (position / kTicksPerBeat);
            auto element = clipElement (time, length / kTicksPerBeat);

            Path source;
            if (clip.dataSize == 112)
            {
                // The clip is kept at its place without content, so the arrangement still shows
                // it.
                if (mediaPath.empty())
                {
                    ++result.sourcesUnrecognised;
                    result.clips.push_back (std::move (element));
                    continue;
                }
                source = { 2, mediaPath, trackFixedTime };
            }
            else
            {
                const auto index = u32 (document, clip, 72);
                if (index >= paths.size())
                {
                    ++result.clipsUnreadable;
                    continue;
                }
                source = paths[index];
            }

            if (source.kind == 4)
            {
                // Set before the source is looked up, so a track whose MIDI clips all fail still
                // counts as a note track.
                result.hasNotes = true;
                const auto* notes = sources.named (source.text);
                if (notes == nullptr || ! notes->ok)
                {
                    ++result.clipsUnreadable;
                    continue;
                }
                // Counted per clip, not per source: two clips sharing a source with 3 unreadable
                // notes add 6.
                result.notesUnreadable += notes->notesUnreadable;
                result.eventsNotRead += notes->eventsNotRead;
                if (notes->notes.empty())
                {
                    ++result.midiClipsWithoutNotes;
                    continue;
                }
                const auto count = static_cast<std::int64_t> (notes->notes.size());
                // A clip is taken whole or not at all. With 100 notes left, a clip of 150 is
                // dropped, and a later one of 80 still fits and leaves 20.
                if (count > sources.notesLeft)
                {
                    ++result.clipsUnreadable;
                    continue;
                }
                sources.notesLeft -= count;
                element.children.push_back (xmlElement ("Notes", { { "timeUnit", "beats" } }, notes->notes));
                result.clips.push_back (std::move (element));
                continue;
            }
            if (source.kind != 2)
            {
                ++result.clipsUnreadable;
                continue;
            }

            if (source.fixedTime.value_or (false))
            {
                // The length of a fixed-time clip is in units of 0.0000001 seconds rather than
                // ticks: 20000000 is 2 seconds, or 4 beats at a steady 120 bpm. The tempo map
                // needs the position, as the beats depend on the tempo there. The element built
                // from ticks is then replaced.
                const auto beats = length >= (std::uint64_t { 1 } << 63) ? std::nullopt
                                                                          : tempoMap.beatsFor (position, static_cast<double> (length) * 0.0000001);
                if (! beats)
                {
                    ++result.clipsUnreadable;
                    continue;
                }
                element = clipElement (time, *beats);
            }
            result.hasAudio = true;
            const auto startOffset = u64 (document, clip, 32);
            const auto startSeconds = static_cast<double> (startOffset) * 0.0000001;
            // The present size of `clips` is the index this clip gets when it is pushed below, so
            // nothing may be pushed in between.
            result.audio.push_back ({ lane, result.clips.size(), source.text, startSeconds });
            if (countsAsPitch (u64 (document, clip, 40)))
                ++result.audioClipsWithPitch;
            element.attributes.emplace_back ("contentTimeUnit", "seconds");
            if (startOffset != 0)
                element.attributes.emplace_back ("playStart", numberAttributeText (startSeconds));
            result.clips.push_back (std::move (element));
        }
    }
    return result;
}
} // namespace tonvik::acid
