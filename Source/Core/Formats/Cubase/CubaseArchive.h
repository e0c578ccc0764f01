#pragma once

#include "Core/Formats/Cubase/CubaseBytes.h"
#include "Core/Formats/Cubase/CubaseDocument.h"
#include "Core/Formats/Cubase/CubaseMixer.h"
#include "Core/Formats/Cubase/NamedValues.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tonvik::cubase
{
/** One archive object as read: its class and the archive positions of its content. */
struct Object
{
    std::string className;

    /** First content byte. */
    std::uint64_t begin = 0;

    /** begin plus the object's length. */
    std::uint64_t end = 0;

    bool operator== (const Object&) const = default;
};

/** Why the archive could not be read; one English text. */
class Failure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/** How deep folder track lists may nest; past it the walk fails instead of running out of stack. */
constexpr int maxTrackListNesting = 32;

/** How many objects one archive may read through references to unread positions; crafted
    references cannot make the walk read the same bytes without end. */
constexpr int maxReferencedReads = 256;

/** How many notes and events the shared copies of parts may hold together: each copy holds the
    notes of its part again, and a small crafted file can hold many copies of one large part. */
constexpr std::size_t maxCopiedPartRecords = std::size_t { 1 } << 21;

/** "Archive byte " + position + ": " + text. */
Failure failureAt (std::uint64_t position, const std::string& text);

/** The reader of one class-named object archive (the data of one "ARCH" chunk). Every integer
    is big-endian of the archive's width w (4 or 8 bytes); a value with its top bit set is a
    class marker or a class reference, a value without it where an object may stand refers to
    an earlier object by the position of its length field. Positions count from the first byte
    of the archive. The operations throw Failure on bytes that do not fit. */
class Archive
{
public:
    /** `fileOffset` is where the archive starts in its file, for the diagnosis and for
        `fileMarks`, which may hold the file's starts of cubaseAutomationClassPatterns and must
        outlive the archive. */
    Archive (const std::uint8_t* bytes, std::size_t length, int width, CubaseDocument& document, std::uint64_t fileOffset = 0,
             const ByteMarks* fileMarks = nullptr);

    /** Throws "Archive byte N: file is cut off" when fewer than `count` bytes lie between
        `position` and the reading limit. */
    void require (std::uint64_t position, std::uint64_t count) const;

    /** A 4-byte counted text; one byte order mark at its very end is dropped, then every
        trailing zero byte. Moves past it. */
    std::string string (std::uint64_t& position);

    /** A class marker: a declaration (after any -2 declarations of other classes) or a
        reference to an earlier one. Moves past it and gives the class name. */
    std::string marker (std::uint64_t& position);

    /** A class marker and a w-byte length; moves to the object's end. */
    Object object (std::uint64_t& position);

    /** Throws "Archive byte <begin>: <class> exceeds its parent object" when the object ends
        beyond `limit`. */
    void inside (const Object& object, std::uint64_t limit) const;

    /** The 26-byte event head: a 16-bit flags word and three doubles. */
    void eventHead (std::uint64_t& position, std::uint16_t& flags, double& start, double& length, double& offset);

    /** Walks the archive from its top object: the track list with its tracks, folders and device
        channels, then the rest of the root. */
    void run();

    /** One track event of a track list: a track, a folder with its own list, a device channel of
        the mixer or the marker track; another class is counted. */
    void trackEvent (const Object& event);

    /** Files one object met in a track list or a root slot by its class; `track` is the track
        being read, or none. */
    void inner (const Object& object, CubaseTrack* track);

    /** Reads the object whose length field is at `position` as one of class `className` and
        files it without a track. */
    void readReferenced (std::uint64_t position, const std::string& className);

    /** The object of `className` whose length field a reference names at `position`; counts
        against the referenced reads and fails when the object runs past the archive. */
    Object referencedObject (std::uint64_t position, const std::string& className);

    /** An audio event with the clip it carries or refers to. */
    CubaseAudioClip audio (const Object& event);

    /** A MIDI part event with the part it carries or shares with an earlier event. */
    CubasePart midiPart (const Object& event);

    /** The name, notes and other events of the MIDI part object whose content is [begin, end);
        a part that does not read to its end is marked incomplete and keeps what was read. */
    CubasePart partContent (std::uint64_t begin, std::uint64_t end);

    /** The rest of the root object after the track list that ends at `position`. */
    void root (const Object& rootObject, std::uint64_t position);

    /** One marker event into the document's markers; a marker that does not read is counted. */
    void cueMarker (const Object& marker);

    /** Where an object found by a backward search starts: its first header field and its first
        data byte. */
    struct Span
    {
        std::uint64_t start = 0;
        std::uint64_t dataStart = 0;

        bool operator== (const Span&) const = default;
    };

    /** Rolls the pattern events set aside for a track out into parts of the track, from its
        attribute tree found between `from` (the end of its event list) and its end. */
    void drumTrack (const Object& trackEvent, std::uint64_t from, CubaseTrack& track);

    /** The track's attribute tree, found backwards from the track event's end. */
    std::optional<NamedValue> drumAttributes (const Object& trackEvent, std::uint64_t from);

    /** Every object of class `className` whose data ends exactly at `end` and whose header
        starts at or after `from`, the latest size field first. */
    std::vector<Span> objectsEndingAt (const std::string& className, std::uint64_t from, std::uint64_t end);

    /** The w-byte big-endian number at `position`, checked against the limit. */
    std::uint64_t integer (std::uint64_t position) const;

    /** Whether a w-byte number has its top bit set. */
    bool marked (std::uint64_t value) const noexcept { return (value & topBit) != 0; }

    /** File offset of the last class marker read, when one was. */
    std::optional<std::uint64_t> lastMarkerInFile() const;

    /** The objects read last, oldest first, for the diagnosis. */
    std::vector<std::string> recentObjects() const;

    const std::uint8_t* const bytes;
    const std::uint64_t length;
    const int width;

    /** The end of the object being read; narrowed for nested reads and restored after them. */
    std::uint64_t limit;

    CubaseDocument& document;

    /** The audio cache: what a clip object read once gives later events that refer to it (all
        but the event head), keyed by the position of the clip object's length field. */
    std::map<std::uint64_t, CubaseAudioClip> clipsRead;

    /** The files of the audio clusters read, by the position of their length field. */
    std::map<std::uint64_t, CubaseAudioClip::File> audioFilesRead;

    /** MIDI parts read, by the position of their length field; their head fields stay unset. */
    std::map<std::uint64_t, CubasePart> partsRead;

    /** Objects already read, by the position of their length field. */
    std::map<std::uint64_t, std::string> objectsRead;

    int tempoTracks = 0;
    int signatureTracks = 0;

    /** Set while the marker track's events are read. */
    bool markerTrack = false;

    /** Pattern events met in the event list of the track being read. */
    std::vector<Object> patternEvents;

    CubaseTrackChannel channel;

    /** The archive's bytes end before its top object does (a file cut off): objects may run to
        the end of the bytes, so that reading fails where the bytes end. */
    bool cutOff = false;

private:
    /** An object inside [.., parentEnd), read against the whole archive so that one running
        past its parent fails with the text of `inside`. */
    Object child (std::uint64_t& position, std::uint64_t parentEnd);

    /** A u32 count of entries of at least `entryLength` bytes each before `end`; moves past it.
        Fails with "invalid <what> count" when they cannot fit. */
    std::uint32_t entryCount (std::uint64_t& position, std::uint64_t end, std::uint64_t entryLength, const char* what);
    void trackList (const Object& list);
    void listNode (const Object& node, CubaseTrack* track);
    void listSlot (std::uint64_t& position, std::uint64_t end, const char* className);
    void fields (std::uint64_t& position, std::uint64_t end);
    std::optional<Object> channelObject (std::uint64_t& position, std::uint64_t end);
    void tempoTrack (const Object& track);
    void signatureTrack (const Object& track);
    void markerTrackEvent (const Object& event);
    std::optional<std::string> declarationAt (std::uint64_t position, std::uint64_t before);

    /** The bounds of the file path that stands at `position`: an FNPath object inside
        [.., parentEnd), or a reference to one read before. Moves past it. None for a reference
        to anything else; throws "FNPath is missing" for an object of another class. */
    std::optional<Object> pathObject (std::uint64_t& position, std::uint64_t parentEnd);

    /** The file name and, when it agrees with the name, the folder of an FNPath object. */
    CubaseAudioClip::File storedPath (const Object& path);

    /** The files of the first audio cluster that begins in [from, clipEnd), in cluster order;
        empty when there is none or it does not read. */
    std::vector<CubaseAudioClip::File> clusterFiles (std::uint64_t from, std::uint64_t clipEnd);

    /** The class whose marker stands at `position`, when it is a declaration or a reference to
        one; never throws. */
    std::optional<std::string> classAt (std::uint64_t position, std::uint64_t before);

    /** Index of the folder whose track list is being read; negative at the top level. */
    std::int32_t currentFolder = -1;

    /** Track lists open on the way down. */
    int listDepth = 0;
    int referencedReads = 0;
    std::size_t copiedPartRecords = 0;

    const std::uint64_t topBit;
    const std::uint64_t allOnes;
    const std::uint64_t fileOffset;

    /** Class declarations by the position of their marker. */
    std::map<std::uint64_t, std::string> declarations;
    std::optional<std::uint64_t> lastMarker;

    /** The last objects read, kept as read and written out only for a diagnosis: most files
        need none. */
    struct RecentObject
    {
        std::string className;
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
    };
    static constexpr std::size_t recentObjectCount = 8;
    std::array<RecentObject, recentObjectCount> recent;
    std::size_t objectsSeen = 0;

    [[noreturn]] void cutOffAt (std::uint64_t position) const;
};

inline void Archive::require (std::uint64_t position, std::uint64_t count) const
{
    if (position > limit || count > limit - position)
        cutOffAt (position);
}

inline std::uint64_t Archive::integer (std::uint64_t position) const
{
    require (position, static_cast<std::uint64_t> (width));
    return readBeWidth (bytes + position, width);
}

/** Sets the archive's reading limit for one scope and puts the old one back at its end, also
    when a failure leaves it. */
class LimitScope
{
public:
    LimitScope (Archive& a, std::uint64_t newLimit) noexcept : archive (a), saved (a.limit) { archive.limit = newLimit; }
    ~LimitScope() { archive.limit = saved; }
    LimitScope (const LimitScope&) = delete;
    LimitScope& operator= (const LimitScope&) = delete;

private:
    Archive& archive;
    std::uint64_t saved;
};
} // namespace tonvik::cubase
