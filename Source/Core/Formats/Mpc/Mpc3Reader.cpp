/*
 * Turns the bytes of a project file into an Mpc3Project by unpacking the gzip stream, checking the
 * five header lines, parsing the rest as JSON and then walking the "data" object. A fault in the
 * first steps ends the read with an error; from there on, the helpers take what they can. They
 * hand a null JsonValue pointer along the chain of lookups, so an unexpected shape ends as an
 * absent value. The sequence and matrix helpers also raise the shared unreadParts counter, passed
 * down by reference. Values are taken over without range checks.
 */
#include "Core/Formats/Mpc/Mpc3Reader.h"

#include "Core/Formats/Mpc/Mpc3Effects.h"
#include "Core/Formats/Mpc/Mpc3Json.h"
#include "Core/Bytes/GzipReader.h"
#include "Core/Data/JsonReader.h"

#include <array>
#include <string_view>

namespace tonvik
{
namespace
{
using namespace mpc;
using Kind = JsonValue::Kind;

Mpc3Read failed (std::string error)
{
    return { std::nullopt, std::move (error) };
}

// The caller has seen a "note" member, but not that it is an object. If it is of another kind,
// pitch, length and velocity stay absent, and the note is still listed so that the conversion can
// count it as unreadable.
Mpc3Note noteOf (const JsonValue& event)
{
    Mpc3Note note;
    note.time = jsonInteger (event.member ("time"));
    note.muted = jsonBool (event.member ("muted"));
    if (const auto* values = objectMember (&event, "note"))
    {
        note.pitch = jsonInteger (values->member ("note"));
        note.length = jsonInteger (values->member ("length"));
        note.velocity = jsonNumber (values->member ("velocity"));
        note.probability = jsonInteger (values->member ("probability"));
        note.ratchet = jsonInteger (values->member ("ratchet"));
    }
    return note;
}

// A map that is no array counts as one unread part and gives no clips; a clip without a key or an
// event list counts as one too and is left out, while the clips around it are kept.
std::vector<Mpc3Clip> readClips (const JsonValue* map, std::int64_t& unreadParts)
{
    if (map == nullptr || map->kind != Kind::array)
    {
        ++unreadParts;
        return {};
    }
    std::vector<Mpc3Clip> clips;
    for (const auto& element : map->items)
    {
        const auto* key = jsonString (element.member ("key"));
        const auto* value = objectMember (&element, "value");
        const auto* events = arrayMember (objectMember (value, "eventList"), "events");
        // A found event list proves that `value` is an object, since the lookups pass a null on;
        // the reads of `value` below rely on this.
        if (key == nullptr || events == nullptr)
        {
            ++unreadParts;
            continue;
        }
        Mpc3Clip clip;
        clip.key = *key;
        clip.start = jsonInteger (value->member ("startPulses"));
        clip.end = jsonInteger (value->member ("endPulses"));
        clip.loopStart = jsonInteger (value->member ("loopStartPulses"));
        clip.loopEnd = jsonInteger (value->member ("loopEndPulses"));
        clip.loop = jsonBool (value->member ("loop"));
        for (const auto& event : events->items)
        {
            const bool note = event.member ("note") != nullptr;
            const bool audio = event.member ("audio") != nullptr;
            const bool automation = event.member ("automation") != nullptr;
            // An event must hold exactly one of the three members: with "note" and "audio" the sum
            // is 2, with none of them 0, and both cases go to otherEvents. The last branch is
            // therefore a note.
            if (int (note) + int (audio) + int (automation) != 1)
                ++clip.otherEvents;
            else if (audio)
                ++clip.audioEvents;
            else if (automation)
                ++clip.automationEvents;
            else
                clip.notes.push_back (noteOf (event));
        }
        clips.push_back (std::move (clip));
    }
    return clips;
}

// An element without a "value" object still gives a sequence, holding at most its key, so the
// sequences keep the number and order of the file's elements.
Mpc3Sequence sequenceOf (const JsonValue& element, std::int64_t& unreadParts)
{
    Mpc3Sequence sequence;
    sequence.key = jsonInteger (element.member ("key"));
    const auto* value = objectMember (&element, "value");
    if (value == nullptr)
    {
        ++unreadParts;
        return sequence;
    }
    sequence.name = textMember (*value, "name");
    sequence.tempo = jsonNumber (value->member ("bpm"));
    sequence.tempoEnable = jsonBool (value->member ("tempoEnable"));
    sequence.lengthBars = jsonInteger (value->member ("lengthBars"));
    // Presence is kept apart from the value: a "lengthPulses" that holds text leaves this true and
    // the length itself absent.
    sequence.hasLengthPulses = value->member ("lengthPulses") != nullptr;
    sequence.lengthPulses = jsonInteger (value->member ("lengthPulses"));
    // Missing time signatures are not an unread part, unlike missing clip maps below; the list
    // just stays empty.
    if (const auto* signatures = arrayMember (objectMember (value, "timeSignatureTrack"), "timeSignatures"))
        for (const auto& entry : signatures->items)
            sequence.timeSignatures.push_back ({ jsonInteger (entry.member ("beatsPerBar")), jsonInteger (entry.member ("beatLength")),
                                                 jsonInteger (entry.member ("barStart")) });
    // An unreadable map still adds an empty entry, so the positions in clipMaps match those in the
    // file.
    if (const auto* maps = arrayMember (value, "trackClipMaps"))
        for (const auto& map : maps->items)
            sequence.clipMaps.push_back (readClips (&map, unreadParts));
    else
        ++unreadParts;
    return sequence;
}

// A file without the matrix is normal and counts nothing; a matrix of another kind counts as one
// unread part. A row of unknown shape leaves no entry, so later rows move up.
void readMatrix (const JsonValue& data, Mpc3Project& project)
{
    const auto* matrix = data.member ("sharedClipMatrixData");
    if (matrix == nullptr)
        return;
    if (matrix->kind != Kind::array)
    {
        ++project.unreadParts;
        return;
    }
    for (const auto& element : matrix->items)
    {
        // A row is either a bare array of clips, which has no name or tempo, or an object with the
        // clips in a member.
        if (element.kind == Kind::array)
        {
            project.matrixRows.push_back ({ {}, std::nullopt, readClips (&element, project.unreadParts) });
        }
        else if (const auto* clips = arrayMember (&element, "clips"))
        {
            project.matrixRows.push_back ({ textMember (element, "name"), jsonNumber (element.member ("optionalTempo")),
                                            readClips (clips, project.unreadParts) });
        }
        else
        {
            ++project.unreadParts;
        }
    }
}

/** "value" and the index: how the file numbers layers and pads. */
std::string numberedName (std::size_t index)
{
    std::string name = "value";
    name += std::to_string (index);
    return name;
}

// Null, an empty array, an empty object and plain values such as numbers all count as no content.
bool hasContent (const JsonValue* value)
{
    return value != nullptr && (! value->items.empty() || ! value->members.empty());
}

// The "layersv" array wins over the "layers" object whenever it is present, even when it is empty.
// Layers without a sample name are skipped, so a position in sampleFiles is not a layer number.
Mpc3Instrument instrumentOf (const JsonValue& element)
{
    Mpc3Instrument instrument;
    instrument.lowNote = jsonInteger (element.member ("lowNote"));
    instrument.highNote = jsonInteger (element.member ("highNote"));
    const auto add = [&instrument] (const JsonValue& layer)
    {
        if (const auto* file = jsonString (layer.member ("sampleFile")); file != nullptr && ! file->empty())
            instrument.sampleFiles.push_back (*file);
    };
    if (const auto* layers = arrayMember (&element, "layersv"))
    {
        for (const auto& layer : layers->items)
            add (layer);
    }
    else if (const auto* numbered = objectMember (&element, "layers"))
    {
        // The layers run "value0", "value1", ... up to the first one missing.
        const auto byName = membersByName (*numbered);
        // Ends at the first gap: with "value0", "value1" and "value3", the last is not read. A
        // name that stands twice maps to nullptr and ends the run as well.
        for (std::size_t i = 0;; ++i)
        {
            // The temporary name lives until the end of this statement, which is long enough for
            // the lookup by view.
            const auto layer = byName.find (numberedName (i));
            if (layer == byName.end() || layer->second == nullptr)
                break;
            add (*layer->second);
        }
    }
    return instrument;
}

void readTrack (const JsonValue& track, Mpc3Project& project)
{
    if (const auto* name = jsonString (track.member ("name")))
        project.trackNames.push_back (*name);
    // A track with both maps filled counts once.
    if (hasContent (track.member ("arrangementClipMap")) || hasContent (track.member ("sharedClipMap")))
        ++project.arrangementTracks;

    const auto* program = objectMember (&track, "program");
    // Finding the instruments proves that `program` is not null, which the read of its type below
    // relies on. The test looks at the "drum" object and not at the type.
    if (const auto* instruments = arrayMember (objectMember (program, "drum"), "instruments"))
    {
        Mpc3Program read;
        read.name = textMember (track, "name");
        read.type = jsonInteger (program->member ("type"));
        const auto* noteForPad = objectMember (objectMember (program, "padNoteMap"), "noteForPad");
        const auto padNotes = noteForPad != nullptr ? membersByName (*noteForPad) : std::unordered_map<std::string_view, const JsonValue*> {};
        // Both lists grow by one per instrument, so padNotes[i] belongs to instruments[i]; an
        // instrument without a pad note gets an empty entry to keep them aligned.
        for (std::size_t i = 0; i < instruments->items.size(); ++i)
        {
            const auto note = padNotes.find (numberedName (i));
            read.padNotes.push_back (note != padNotes.end() ? jsonInteger (note->second) : std::nullopt);
            read.instruments.push_back (instrumentOf (instruments->items[i]));
        }
        project.programs.push_back (std::move (read));
    }
    // Runs for tracks without a drum object too, as effects do not depend on instruments.
    readMpc3Effects (track, project);
}
} // namespace

Mpc3Read readMpc3 (const std::uint8_t* bytes, std::size_t length)
{
    const auto unpacked = unpackGzip (bytes, length);
    if (! unpacked.bytes)
        return failed ("gzip: " + unpacked.error);
    // The text and the header lines cut from it are views into `unpacked`, which must stay alive
    // until the version is copied below.
    const std::string_view text (reinterpret_cast<const char*> (unpacked.bytes->data()), unpacked.bytes->size());

    std::array<std::string_view, 5> lines;
    std::size_t start = 0;
    // Each of the five lines must end in a newline. After the loop, `start` stands on the first
    // byte behind the fifth newline, where the JSON begins.
    for (auto& line : lines)
    {
        const auto end = text.find ('\n', start);
        if (end == std::string_view::npos)
            return failed ("unrecognized header");
        line = text.substr (start, end - start);
        start = end + 1;
    }
    // The second line is the application version and is taken as it stands; the fifth is not
    // compared. A carriage return would stay part of its line and make the comparison fail.
    if (lines[0] != "ACVS" || lines[2] != "SerialisableProjectData" || lines[3] != "json")
        return failed ("unrecognized header");

    const auto json = readJson (text.data() + start, text.size() - start);
    if (! json.value)
        return failed ("JSON: " + json.error);
    const auto* data = objectMember (&*json.value, "data");
    if (data == nullptr)
        return failed ("data object is missing");

    Mpc3Project project;
    project.headerVersion = std::string (lines[1]);
    project.version = jsonInteger (data->member ("version"));
    project.masterTempoEnabled = jsonBool (data->member ("masterTempoEnabled"));
    project.masterTempo = jsonNumber (data->member ("masterTempo"));

    if (const auto* sequences = arrayMember (data, "sequences"))
        for (const auto& element : sequences->items)
            project.sequences.push_back (sequenceOf (element, project.unreadParts));
    else
        ++project.unreadParts;

    readMatrix (*data, project);

    // Missing tracks, songs or samples are not counted as unread parts, unlike missing sequences.
    if (const auto* tracks = arrayMember (data, "tracks"))
        for (const auto& track : tracks->items)
            readTrack (track, project);
    readMpc3InputEffects (*data, project);

    if (const auto* songs = arrayMember (data, "songs"))
        for (const auto& song : songs->items)
            if (const auto* items = arrayMember (&song, "items"); items != nullptr && ! items->items.empty())
                ++project.songsWithItems;

    if (const auto* samples = arrayMember (data, "samples"))
    {
        // Set before the loop, so an empty list in the file stays distinct from no list at all.
        // Objects without a readable path add an empty string.
        project.samples.emplace();
        for (const auto& sample : samples->items)
            if (sample.kind == Kind::object)
                project.samples->push_back (textMember (sample, "path"));
    }
    return { std::move (project), {} };
}
} // namespace tonvik
