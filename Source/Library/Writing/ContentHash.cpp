/*
 * Turns a clip and its inner clips into a tagged byte stream and hashes that. contentHash calls
 * contentHashBytes, which runs the recursive emitClip from level 1; emitClip appends to one shared
 * buffer and takes the bytes of each notes content from packNotes. An error at any level stops the
 * walk, and contentHashBytes then empties the buffer, so a partial stream is never hashed.
 */
#include "Library/Writing/ContentHash.h"

#include "Core/Bytes/Sha256.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Writing/PacketFrame.h"

namespace tonvik
{
namespace
{
// These values are hashed along with the data, so changing one changes the hashes of the clips
// that use it. Zero must stay free: it marks an absent optional text.
enum Tag : std::uint8_t
{
    textBlock = 0x01,
    packetBlock = 0x02,
    clipStart = 0x10,
    clipEnd = 0x11,
    contentStart = 0x12,
    contentEnd = 0x13,
    clipPoint = 0x14,
    warp = 0x15
};

// The byte count keeps neighbouring texts apart: "ab" then "c" and "a" then "bc" give different
// streams. The text "4.0" becomes 01 03 00 00 00 34 2E 30.
void putBlock (std::vector<std::uint8_t>& out, std::uint8_t tag, const std::uint8_t* bytes, std::size_t count)
{
    out.push_back (tag);
    packet::putU32 (out, (std::uint32_t) count);
    out.insert (out.end(), bytes, bytes + count);
}

void putText (std::vector<std::uint8_t>& out, const std::string& text)
{
    putBlock (out, textBlock, reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
}

void putText (std::vector<std::uint8_t>& out, const std::optional<std::string>& text)
{
    if (text.has_value())
        putText (out, *text);
    else
        out.push_back (0x00);
}

std::string emitClip (const Clip& clip, std::vector<std::uint8_t>& out, int level, NotesPacketsByContent* packets)
{
    if (level > maxClipNesting)
        return clipNestingError();

    out.push_back (clipStart);
    for (const auto* text : { &clip.time, &clip.duration, &clip.playStart, &clip.playStop, &clip.loopStart, &clip.loopEnd,
                              &clip.timeUnit, &clip.contentTimeUnit, &clip.fadeTimeUnit, &clip.fadeInTime,
                              &clip.fadeOutTime, &clip.enable })
        putText (out, *text);

    // No point count is written; the tag before each point is enough, since a text can only start
    // with 00 or 01.
    for (const auto& point : clip.points)
    {
        out.push_back (clipPoint);
        putText (out, point.time);
        putText (out, point.value);
        putText (out, point.interpolation);
        putText (out, point.unit);
    }

    std::vector<std::uint8_t> notesPacket;
    for (const auto& content : clip.contents)
    {
        // A file the clip keeps without playing it leaves the clip what it was, whether found or not.
        if (! playsContent (content))
            continue;
        out.push_back (contentStart);
        putText (out, std::string (contentKindName (content.kind)));
        if (content.kind == ContentKind::notes)
        {
            if (auto error = packNotes (content.notes, notesPacket); ! error.empty())
                return error;
            putBlock (out, packetBlock, notesPacket.data(), notesPacket.size());
            // Keyed by the content's address, so the map holds good only while the clip tree stays
            // where it is. Entries made before a later error remain in it.
            if (packets != nullptr)
                (*packets)[&content] = notesPacket;
        }
        else
        {
            putText (out, content.audioPath);
            for (const auto* text : { &content.audioExternal, &content.audioDuration, &content.audioChannels,
                                      &content.audioSampleRate, &content.audioAlgorithm })
                putText (out, *text);
            for (const auto& contentWarp : content.warps)
            {
                out.push_back (warp);
                putText (out, contentWarp.time);
                putText (out, contentWarp.contentTime);
            }
        }
        out.push_back (contentEnd);
    }

    for (const auto& inner : clip.innerClips)
        if (auto error = emitClip (inner, out, level + 1, packets); ! error.empty())
            return error;

    out.push_back (clipEnd);
    return {};
}
} // namespace

std::string clipNestingError()
{
    return "clips nest deeper than " + std::to_string (maxClipNesting) + " levels";
}

std::string contentHashBytes (const Clip& clip, std::vector<std::uint8_t>& out, NotesPacketsByContent* packets)
{
    out.clear();
    // Level 1 is the outer clip, so with a limit of 200 the 200th level is still written and the
    // 201st is refused.
    if (auto error = emitClip (clip, out, 1, packets); ! error.empty())
    {
        out.clear();
        return error;
    }
    return {};
}

std::string contentHash (const Clip& clip, std::string& out, NotesPacketsByContent* packets)
{
    out.clear();
    std::vector<std::uint8_t> stream;
    if (auto error = contentHashBytes (clip, stream, packets); ! error.empty())
        return error;
    out = sha256Hex (stream.data(), stream.size());
    return {};
}
} // namespace tonvik
