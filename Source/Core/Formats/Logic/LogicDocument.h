#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/*  The project data of a Logic Pro or GarageBand song as read, in the format's own terms. The
    block file and each block's layout are described next to the encoder that writes them
    (Core/Formats/Logic/LogicBlockFile.h and its editors); the reader is their inverse. Positions are
    ticks at 960 per quarter note. */
namespace tonvik::logic
{
/** One Audio Unit or built-in instrument on a channel strip. */
struct PluginSlot
{
    /** The slot number the strip shows it in (the instrument slot is 2 on instrument strips). */
    std::uint32_t slot = 0;
    bool instrument = false;
    bool enabled = true;

    /** Built into Logic: no Audio Unit codes, no preset. */
    bool builtIn = false;

    std::string name;

    /** The Audio Unit's four-character codes, as integers (the characters big-endian). */
    std::uint32_t type = 0, subtype = 0, manufacturer = 0;

    /** The Audio Unit preset as property list text; empty when the slot keeps none. */
    std::string preset;

    bool operator== (const PluginSlot&) const = default;
};

enum class TrackKind
{
    instrument,
    audio,
    stack,

    /** Notes played through an object without a channel strip, such as a multi-instrument's
        channel: no instrument, no levels. */
    midi
};

/** One row of the track list with the environment object and channel strip behind it. */
struct Track
{
    /** The environment object's number (head bytes 8 to 11). */
    std::uint32_t object = 0;
    TrackKind kind = TrackKind::instrument;
    std::string name;

    /** Nesting depth in the track list; members of a stack sit one deeper. */
    int depth = 0;

    /** Linear gain (1 is unity) and pan (0 left, 0.5 centre, 1 right), when the strip says. */
    std::optional<double> volume, pan;

    std::vector<PluginSlot> plugins;

    /** Whether the strip leaves the kind open, so that the track's regions decide it. */
    bool kindByRegions = false;

    /** The strip's kind, as its bytes give it, when the reader does not know it; empty
        otherwise. */
    std::string unknownKind;

    bool operator== (const Track&) const = default;
};

struct Note
{
    /** From the start of its region; negative for one Logic keeps before it, as Drummer writes
        a region's first hits a few ticks ahead of its bar. */
    std::int64_t position = 0;
    std::uint8_t pitch = 0;
    std::uint8_t velocity = 0;
    std::uint32_t length = 0;

    /** 0 to 15, the low half of the event's first byte. */
    std::uint8_t channel = 0;

    bool operator== (const Note&) const = default;
};

struct MidiRegion
{
    /** The environment object of the track it sits on. */
    std::uint32_t trackObject = 0;
    std::string name;

    /** From the project start; negative for a region before it. */
    std::int64_t position = 0;
    std::uint32_t length = 0;
    std::vector<Note> notes;

    /** Of a looped region: how long it plays from its start, repeating its length. */
    std::optional<std::uint32_t> loop;

    /** Of a take: where its folder ends, from the project start. */
    std::optional<std::int64_t> folderEnd;

    bool operator== (const MidiRegion&) const = default;
};

/** An audio file as the project data describes it. */
struct AudioFile
{
    std::string name;

    /** The folder the project keeps it in: "Audio Files" for a file inside the package. */
    std::string folder;

    /** "wav", "aiff", "caf" or "m4a". */
    std::string container;
    std::uint32_t bytes = 0, frames = 0, sampleRate = 0;
    std::uint16_t channels = 0, bitsPerSample = 0;

    bool operator== (const AudioFile&) const = default;
};

struct AudioRegion
{
    std::uint32_t trackObject = 0;
    std::string name;
    std::int64_t position = 0;

    /** The span of the file it plays, in sample frames. */
    std::uint32_t sourceStart = 0, sourceLength = 0;
    bool muted = false;

    /** Absent when the region's file block is missing. */
    std::optional<AudioFile> file;

    /** Of a looped region: how long it plays from its start, in ticks, repeating its span of
        the file. */
    std::optional<std::uint32_t> loop;

    /** Of a take or comp section: where its folder ends, from the project start, in ticks. */
    std::optional<std::int64_t> folderEnd;

    bool operator== (const AudioRegion&) const = default;
};

struct TempoPoint
{
    std::uint32_t position = 0;
    double bpm = 0;

    bool operator== (const TempoPoint&) const = default;
};

struct Signature
{
    std::uint32_t position = 0;
    int numerator = 4;
    int denominator = 4;

    bool operator== (const Signature&) const = default;
};

/** The key signature: the sharps (negative: flats) of its scale, and whether it is minor. */
struct Key
{
    int fifths = 0;
    bool minor = false;

    bool operator== (const Key&) const = default;
};

struct Marker
{
    std::uint32_t position = 0;
    std::string name;

    bool operator== (const Marker&) const = default;
};

/** The project data of a Logic Pro or GarageBand song as read. */
struct Document
{
    /** In track list order; the output, the mixer's channels and the take lanes left out. */
    std::vector<Track> tracks;

    /** In the order of the arrangement's region events. */
    std::vector<MidiRegion> midiRegions;
    std::vector<AudioRegion> audioRegions;

    /** Sorted by position; empty when the project data holds no tempo sequence. */
    std::vector<TempoPoint> tempo;

    /** Sorted by position; the first is the base signature when it sits at 0. */
    std::vector<Signature> signatures;

    /** The first key of the signature sequence; absent when it names none. */
    std::optional<Key> key;
    std::vector<Marker> markers;

    /** The tags (as Logic names them, stored reversed: "Trak" for "karT") of blocks the reader does not know, with their counts. */
    std::map<std::string, std::int64_t> unknownTags;

    /** What the reader met but did not take over. */
    std::int64_t eventsNotRead = 0;
    std::int64_t tracksUnreadable = 0;
    std::int64_t regionsWithoutData = 0;
    std::int64_t regionsWithoutLength = 0;
    std::int64_t notesUnreadable = 0;
    std::int64_t markersUnnamed = 0;

    /** Looped folders of takes: their takes play once. */
    std::int64_t folderLoopsNotRead = 0;

    /** Units of zero bytes only where the event lists read hold events: wiped data. */
    std::int64_t unitsZeroed = 0;

    /** Rows of open take folders, which Logic counts among its tracks: their takes are the
        folder's, on the track above. */
    std::int64_t takeLanes = 0;

    /** Takes of folders that do not play, and so are not among the regions. */
    std::int64_t midiTakesSilent = 0;
    std::int64_t audioTakesSilent = 0;

    bool operator== (const Document&) const = default;
};

/** What read returns. */
struct ReadResult
{
    /** Present when the data was read. */
    std::optional<Document> document;

    /** Empty on success. */
    std::string error;
};

/** What readArchivedSong returns. */
struct ArchivedSong
{
    /** The project data of the song held in the archive; empty on failure. */
    std::vector<std::uint8_t> bytes;

    /** Empty on success. */
    std::string error;
};
} // namespace tonvik::logic
