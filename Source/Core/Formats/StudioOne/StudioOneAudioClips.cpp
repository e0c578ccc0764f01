/*
 * Fills the document's audio clips from the media pool and a track's audio events from the song.
 * readAudioClips has to run before readAudioEvent, because it builds the map from media id to clip
 * index in which an event looks up its clip. The two treat bad input differently: an unreadable
 * tempo segment ends the reading of clips with an error, while an unreadable event is counted and
 * left out. Whether a clip is bent depends on the archive too, since its bend data lies in entries
 * that the clip names by url.
 */
#include "Core/Formats/StudioOne/StudioOneAudioClips.h"

#include "Core/Formats/StudioOne/StudioOneXml.h"

namespace tonvik::studioone_internal
{
namespace
{
// An absent attribute, an unreadable text, zero and a negative number all give nullopt, so a
// caller needs just one check before it divides by the value or counts with it.
std::optional<std::int64_t> positiveInteger (const XmlNode& element, std::string_view name)
{
    const auto* text = element.findAttribute (name);
    const auto value = text != nullptr ? readIntegerText (*text) : std::nullopt;
    return value && *value > 0 ? value : std::nullopt;
}

void collectBendMarkers (const XmlNode& node, std::vector<const XmlNode*>& found)
{
    // The search goes to any depth and also goes on below a match. The collected pointers point
    // into the tree, so they hold only while the tree stays unchanged.
    for (const auto& child : node.children)
    {
        if (const auto* xid = child.findAttribute ("xid"); xid != nullptr && *xid == "bendMarkers")
            found.push_back (&child);
        collectBendMarkers (child, found);
    }
}

const ZipEntry* entryOfUrl (const ZipDirectory& directory, const std::string& url)
{
    // The name is tried in three forms, and the first hit wins: the lookup by url, the name taken
    // from the url, then that name in code page 437, the classic character set of zip entry names.
    if (const auto* entry = findMediaEntry (directory, url))
        return entry;
    const auto name = mediaEntryName (url);
    if (! name)
        return nullptr;
    if (const auto* entry = directory.find (*name))
        return entry;
    const auto legacy = toCodepage437 (*name);
    return legacy ? directory.find (*legacy) : nullptr;
}

/** Songs carry a bend element on every audio clip; only bend data with events bends the audio.
    Data that cannot be read counts as bent, so a bent clip is never played straight. */
bool isBent (const XmlNode& clip, const ZipArchiveReader& archive)
{
    std::vector<const XmlNode*> markers;
    collectBendMarkers (clip, markers);
    for (const auto* marker : markers)
    {
        // A marker without a url names no data to look at, so it counts as bent. One bent marker
        // decides for the whole clip, and a clip without markers is not bent.
        const auto* url = marker->findAttribute ("url");
        if (url == nullptr || ! entryHoldsNoEvents (archive, entryOfUrl (archive.directory(), *url)))
            return true;
    }
    return false;
}
} // namespace

bool readAudioClips (const XmlNode& mediaPoolRoot, const ZipArchiveReader& archive, StudioOneDocument& document, std::map<std::string, std::size_t>& clipIndexes, std::string& error)
{
    std::vector<const XmlNode*> elements;
    collectByName (mediaPoolRoot, "AudioClip", elements);
    for (const auto* element : elements)
    {
        StudioOneAudioClip clip;
        if (const auto* path = findChildByXid (*element, "path"))
            clip.url = attrText (*path, "url");
        if (const auto* format = findChildByXid (*element, "format"))
        {
            clip.frameCount = positiveInteger (*format, "frameCount");
            clip.sampleRate = positiveInteger (*format, "sampleRate");
            clip.channelCount = positiveInteger (*format, "numChannels");
        }
        if (const auto* tempoMap = findChildByXid (*element, "tempoMap"))
        {
            clip.tempoApproved = attrText (*tempoMap, "tempoApproved");
            for (const auto& segment : tempoMap->children)
            {
                if (segment.name != "AudioTempoMapSegment")
                    continue;
                // A missing offset means 0, the start of the clip, but a missing tempo has no
                // default and fails like an unreadable one.
                const auto offset = attrDoubleOr (segment, "offset", 0.0);
                const auto tempo = attrDouble (segment, "tempo");
                if (! offset || ! tempo)
                {
                    error = "Studio One: an AudioTempoMapSegment has an invalid offset or tempo";
                    return false;
                }
                clip.tempoSegments.emplace_back (*offset, *tempo);
            }
        }
        clip.bendMarkers = isBent (*element, archive);
        // The size before the push_back below is the index this clip is about to get, so the two
        // steps must keep their order.
        if (const auto* mediaId = element->findAttribute ("mediaID"))
            clipIndexes[*mediaId] = document.audioClips.size();
        document.audioClips.push_back (std::move (clip));
    }
    return true;
}

void readAudioEvent (const XmlNode& eventElement, const std::map<std::string, std::size_t>& clipIndexes, StudioOneTrack& track,
                     std::int64_t& invalidCount)
{
    StudioOneAudioEvent event;
    const auto start = attrDoubleOr (eventElement, "start", 0.0);
    const auto offset = attrDoubleOr (eventElement, "offset", 0.0);
    const auto speed = attrDoubleOr (eventElement, "speed", 1.0);
    const auto transpose = attrDoubleOr (eventElement, "transpose", 0.0);
    const auto tune = attrDoubleOr (eventElement, "tune", 0.0);
    const auto length = attrDouble (eventElement, "length");
    // Only length is required, and it must be above zero; the other numbers fall back to their
    // defaults when absent. One bad number drops the whole event, and nothing has been added to
    // the track by then.
    if (! start || ! offset || ! speed || ! transpose || ! tune || ! length || *length <= 0)
    {
        ++invalidCount;
        return;
    }
    event.name = attrText (eventElement, "name");
    event.start = *start;
    event.offset = *offset;
    event.speed = *speed;
    event.transpose = *transpose;
    event.tune = *tune;
    event.length = *length;
    event.timeFormat = attrText (eventElement, "timeFormat");
    event.mute = attrIsOne (eventElement, "mute");
    event.loop = attrIsOne (eventElement, "loopEnabled");
    // An event with no clip id, or with one the pool does not know, is still added; audioClipIndex
    // then keeps its initial value.
    if (const auto* clipId = eventElement.findAttribute ("clipID"))
        if (const auto found = clipIndexes.find (*clipId); found != clipIndexes.end())
            event.audioClipIndex = found->second;
    track.audioEvents.push_back (std::move (event));
}
} // namespace tonvik::studioone_internal
