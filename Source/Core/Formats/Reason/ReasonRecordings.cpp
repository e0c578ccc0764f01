/*
 * Turns audio clip chunks into Clip elements and links them to the audio embedded in the song. The
 * recordings are gathered first, by key; a clip then looks up the key it plays, and the
 * recording's stream number leads to the stream in the document. Warps are written only when key,
 * stream, tempo, name, offset and length all fit; otherwise the clip goes out with place and name
 * alone. Clip times are ticks and audio lengths are frames, so the recording's tempo is what
 * brings both to beats.
 */
#include "Core/Formats/Reason/ReasonRecordings.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Reason/ReasonAudio.h"
#include "Core/Formats/Reason/ReasonChunks.h"
#include "Core/Formats/Reason/ReasonClipData.h"
#include "Core/Formats/Reason/ReasonLimits.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <string_view>

namespace tonvik::reason
{
namespace
{
bool endsWith (std::string_view text, std::string_view end)
{
    // The size test has to come first: with a shorter text the start would wrap and substr would
    // throw.
    return text.size() >= end.size() && text.substr (text.size() - end.size()) == end;
}

/** The name without a trailing import mark; a name that is only the mark keeps it. */
std::string withoutImportMark (std::string name)
{
    constexpr std::string_view german = " (Importiert)";
    constexpr std::string_view english = " (Imported)";
    // At most one mark is taken off, so "Take (Imported) (Imported)" keeps its first.
    if (name.size() > german.size() && endsWith (name, german))
        name.resize (name.size() - german.size());
    else if (name.size() > english.size() && endsWith (name, english))
        name.resize (name.size() - english.size());
    return name;
}

/** A text whose 32-bit length stands at `lengthOffset`, without trailing zero bytes; empty
    when it does not fit. */
std::string textAt (const std::uint8_t* payload, std::uint64_t size, std::uint64_t lengthOffset, std::uint64_t textOffset)
{
    if (size < lengthOffset + 4)
        return {};
    const std::uint64_t length = readBe32 (payload + lengthOffset);
    // The offset is checked before it is subtracted, so the difference cannot wrap and an
    // oversized length is caught without forming a sum.
    if (length == 0 || textOffset > size || length > size - textOffset)
        return {};
    std::string text (reinterpret_cast<const char*> (payload + textOffset), length);
    while (! text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

/** The Warps of an attached clip, or nothing when a number cannot be written. */
std::optional<XmlNode> warpsOf (double clipBeats, double playStart, const Recording& recording, const ReasonAudioStream& stream)
{
    // Thousandths of a BPM to beats per second: 120000 gives 2. audioClip has already ruled out a
    // tempo of 0, by which the reach would be divided below.
    const auto bps = recording.tempo / 60000.0;
    const auto seconds = static_cast<double> (stream.frames) / stream.sampleRate;
    // The second warp must lie no earlier than the clip's last beat and the end of the audio. At
    // 120 BPM, 10 seconds of audio and a clip that needs 8 beats give a reach of 20 beats, written
    // against 10 seconds.
    const auto reach = std::max (clipBeats + playStart, seconds * bps);
    const auto reachText = shortestNumberText (reach, false);
    const auto contentText = shortestNumberText (reach / bps, false);
    const auto secondsText = shortestNumberText (seconds, false);
    if (! reachText || ! contentText || ! secondsText)
        return std::nullopt;
    auto audio = xmlElement ("Audio", { { "duration", *secondsText }, { "sampleRate", std::to_string (stream.sampleRate) },
                                        { "channels", std::to_string (stream.channels) } },
                             { xmlElement ("File", { { "path", reasonAudioPath (recording.stream, recording.name) }, { "external", "false" } }) });
    return xmlElement ("Warps", { { "timeUnit", "beats" }, { "contentTimeUnit", "seconds" } },
                       { xmlElement ("Warp", { { "time", "0" }, { "contentTime", "0" } }),
                         xmlElement ("Warp", { { "time", *reachText }, { "contentTime", *contentText } }), std::move (audio) });
}
} // namespace

std::map<std::uint32_t, Recording> recordingsOf (const ReasonDocument& document, std::uint64_t index)
{
    std::map<std::uint32_t, Recording> recordings;
    for (const auto description : descendants (document, index, "TREF"))
    {
        if (document.chunks[description].end <= description + 1)
            continue;
        const auto info = firstDescendant (document, description, "TRRI");
        // 17 bytes hold the key and the stream number. The name behind them may be missing and is
        // then empty.
        if (! info || document.payloadSize (*info) < 17)
            continue;
        const auto* payload = document.payload (*info);
        const auto size = document.payloadSize (*info);
        Recording recording;
        const auto key = readBe32 (payload + 5);
        recording.stream = readBe32 (payload + 13);
        recording.name = withoutImportMark (textAt (payload, size, 29, 33));
        // Without a tempo chunk of exactly this size the tempo stays 0, and audioClip attaches no
        // audio to the clips of this recording.
        if (const auto tempo = firstDescendant (document, description, "TRTM"); tempo && document.payloadSize (*tempo) == 18)
            recording.tempo = readBe32 (document.payload (*tempo) + 10);

        // A key described twice does not say which recording is meant. The first entry stays but
        // loses its stream, so no clip gets the wrong audio.
        if (const auto [known, added] = recordings.try_emplace (key, std::move (recording)); ! added)
            known->second.stream = 0;
    }
    return recordings;
}

std::optional<XmlNode> audioClip (const ReasonDocument& document, std::uint64_t index, const std::map<std::uint32_t, Recording>& recordings,
                                  std::vector<std::string>& fileNames, bool& attached)
{
    // Cleared first, so that no early return leaves the value of an earlier clip standing.
    attached = false;
    std::optional<ClipHead> head;
    // Only direct children are looked at, and the last head counts if there are several.
    for (const auto child : document.children (index))
        if (document.is (child, "SNIC"))
            head = readClipHead (document.payload (child), document.payloadSize (child));
    if (! head || head->length == 0)
        return std::nullopt;

    const auto references = descendants (document, index, "ACRC");
    std::vector<std::string> names;
    for (const auto reference : references)
    {
        const auto size = document.payloadSize (reference);
        if (size < 17)
            continue;
        const std::uint64_t length = readBe32 (document.payload (reference) + 13);
        // The length was widened to 64 bits, so 17 + length cannot wrap.
        if (length != 0 && 17 + length <= size)
            names.emplace_back (reinterpret_cast<const char*> (document.payload (reference) + 17), length);
    }

    auto name = head->name;
    // A clip without a name of its own takes the file name only when there is exactly one; with
    // two or more it stays unnamed.
    if (name.empty() && names.size() == 1)
        name = names.front();
    const auto time = beatText (head->position);
    const auto duration = beatText (head->length);
    if (! time || ! duration)
        return std::nullopt;
    auto clip = xmlElement ("Clip", { { "time", *time }, { "duration", *duration } });
    if (! name.empty())
        clip.attributes.emplace_back ("name", name);
    if (head->muted)
        clip.attributes.emplace_back ("enable", "false");

    // The way out for the conditions below that rule out the audio. It moves the clip away, so it
    // may only be called in a return.
    const auto silent = [&]
    {
        fileNames.insert (fileNames.end(), names.begin(), names.end());
        return std::optional<XmlNode> (std::move (clip));
    };

    const auto plays = firstDescendant (document, index, "ARIT");
    // Both chunks need 9 bytes for the number at offset 5: the key in ARIT, the offset into the
    // audio in ACRC. Of several references only the first decides from here on.
    if (references.empty() || ! plays || document.payloadSize (references.front()) < 9 || document.payloadSize (*plays) < 9)
        return silent();
    const auto recording = recordings.find (readBe32 (document.payload (*plays) + 5));
    if (recording == recordings.end() || recording->second.stream == 0 || recording->second.tempo == 0)
        return silent();
    const auto stream = document.audioStreams.find (recording->second.stream);
    if (stream == document.audioStreams.end())
        return silent();
    const auto* reference = document.payload (references.front());
    const auto referenceName = withoutImportMark (textAt (reference, document.payloadSize (references.front()), 13, 17));
    // The names are compared without their import marks. A name missing on either side is no
    // contradiction.
    if (! referenceName.empty() && ! recording->second.name.empty() && referenceName != recording->second.name)
        return silent();
    // A signed number of ticks, negative when the clip starts inside the audio. A positive one
    // would give a negative playStart.
    const auto offset = static_cast<std::int32_t> (readBe32 (reference + 5));
    if (offset > 0)
        return silent();

    // Converted to double before the sign is turned, because the lowest 32-bit value has no
    // positive counterpart.
    const auto playStart = -static_cast<double> (offset) / ticksPerBeat;
    const auto clipBeats = head->length / ticksPerBeat;
    const auto& audio = stream->second;
    // The length of the audio in beats at the recording's tempo, with two frames of slack for a
    // clip that ends together with its audio. 441000 frames at 44100 Hz and 120 BPM give just over
    // 20 beats, so a clip that needs 21 gets no audio.
    const auto audioBeats = (static_cast<double> (audio.frames) + 2.0) * recording->second.tempo / (static_cast<double> (audio.sampleRate) * 60000.0);
    if (clipBeats + playStart > audioBeats)
        return silent();

    auto warps = warpsOf (clipBeats, playStart, recording->second, audio);
    const auto playStartText = shortestNumberText (playStart, false);
    if (! warps || ! playStartText)
        return silent();
    clip.attributes.emplace_back ("contentTimeUnit", "beats");
    if (offset != 0)
        clip.attributes.emplace_back ("playStart", *playStartText);
    clip.children.push_back (std::move (*warps));
    // Set only here, after the last step that can still fall back to the silent clip.
    attached = true;
    return clip;
}
} // namespace tonvik::reason
