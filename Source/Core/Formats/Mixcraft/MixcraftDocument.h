#pragma once

#include "Core/Formats/Mixcraft/MixcraftDevices.h"
#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** Block and list identifiers of a Mixcraft project. */
namespace mixcraft::names
{
inline constexpr const char* form = "MXC3";
inline constexpr const char* trackAudio = "TrkA";
inline constexpr const char* trackMidi = "TrkM";
inline constexpr const char* laneInfo = "LanI";
inline constexpr const char* envelope = "TEnv";
inline constexpr const char* master = "MSTA";
inline constexpr const char* folderOrBus = "FSMD";
inline constexpr const char* sendBus = "FXSD";
inline constexpr const char* list = "LIST";
inline constexpr const char* effectList = "EfxL";
inline constexpr const char* instrumentList = "EisL";
inline constexpr const char* instrumentEffects = "Eifx";
inline constexpr const char* midiClipList = "ClpM";
inline constexpr const char* project = "PROJ";
inline constexpr const char* audioClip = "ClpA";
inline constexpr const char* markerList = "Mark";
inline constexpr const char* midiData = "CpMD";
inline constexpr const char* midiHeader = "ClhM";
inline constexpr const char* midiEvents = "CleM";
inline constexpr const char* effectData = "EfxD";
} // namespace mixcraft::names

/** One track header block; its index in the document is its track number. */
struct MixcraftTrack
{
    bool audio = false;
    std::vector<std::uint8_t> bytes;
    bool laneInfoFollows = false;
    bool envelopeFollowsLaneInfo = false;
};

/** One audio clip block or MIDI clip list, with the track that was current when it came. */
struct MixcraftClip
{
    struct Member
    {
        std::string id;
        std::vector<std::uint8_t> bytes;
    };

    bool audio = false;
    std::optional<std::size_t> track;

    /** The payload; for a MIDI clip with its four list-type bytes. */
    std::vector<std::uint8_t> bytes;

    /** MIDI clips only: the data, header and event members in file order. */
    std::vector<Member> members;

    /** MIDI clips only: the member blocks did not fit the list. */
    bool innerTreeBroken = false;
};

/** One record of the marker list; positions count 500 per beat. */
struct MixcraftTempoPoint
{
    double position = 0;
    double tempo = 0;
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 0;
    bool setsTempo = false;
    bool setsTimeSignature = false;

    /** The 292-byte name field. */
    std::vector<std::uint8_t> text;
};

/** A read Mixcraft project, its payloads copied out of the file. */
struct MixcraftDocument
{
    std::vector<MixcraftTrack> tracks;
    std::vector<ProjectDevice> devices;
    std::vector<MixcraftClip> clips;
    std::vector<MixcraftTempoPoint> tempoPoints;

    /** Exactly one marker list, read completely. */
    bool markerListRead = false;

    /** Damaged records of that list: without a tempo, or, in a list that holds such a record,
        placed before the record kept ahead of it or unnamed right after a damaged one. All but
        the first are left out of `tempoPoints`. */
    std::uint64_t damagedMarkers = 0;

    /** Some project header carried a version outside 2.0, 1.8 and 1.92. */
    bool versionUnknown = false;

    /** The last project header carried 2.0, 1.8 or 1.92. */
    bool versionKnown = false;

    /** The last project header carried anything but 2.0. */
    bool versionNot2 = false;

    std::uint64_t envelopeCount = 0;

    /** What of the device lists was damaged, over all of them. */
    MixcraftDeviceDamage deviceDamage;

    /** Blocks after the end the RIFF header declares: Mixcraft's own backups append one there
        without counting it. Bytes that hold no whole block count as one. */
    std::uint64_t blocksPastDeclaredEnd = 0;
};

/** Exactly one of the two is set. */
struct MixcraftRead
{
    std::optional<MixcraftDocument> document;
    std::string error;
};
} // namespace tonvik
