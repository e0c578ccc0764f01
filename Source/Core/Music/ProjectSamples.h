#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** How one sample reference was resolved on disk. */
struct SampleRef
{
    /** "gefunden_bestaetigt", "gefunden_weicht_ab" or "nicht_gefunden". */
    std::string state;

    /** The path the project recorded. */
    std::optional<std::string> originalPath;

    /** The path used; the key to the stored sample. */
    std::string resolvedPath;

    /** Why it has this state, in one sentence. */
    std::string evidence;

    std::optional<std::string> originalSize;
    std::optional<std::string> searchSize;
    std::optional<std::string> originalCrc;
    std::optional<std::string> searchCrc;
    std::optional<std::string> lastModified;
    std::string projectRoot;

    bool operator== (const SampleRef&) const = default;
};

/** An audio file the project uses that was not found. */
struct MissingSample
{
    std::string fileName;

    /** Where the reader looked last. */
    std::string expectedPath;

    /** Indexes into `Project::clips` of the outer clips that use the file. */
    std::vector<std::uint64_t> clipIndexes;

    /** Matching files found in the user's sample folders. */
    std::optional<std::int32_t> folderMatches;

    /** With `lookupSize`, the key of the user's own sample choices; empty when there is none. */
    std::string lookupPath;
    std::string lookupSize;

    /** Non-empty when that key is bound to this project. */
    std::string lookupScope;

    /** The user's sample choice that applies. */
    std::optional<std::int64_t> choiceId;

    bool operator== (const MissingSample&) const = default;
};

/** A sample reference a converter could not resolve; the missing-sample search turns these
    into `MissingSample` records. */
struct MissingSampleRef
{
    /** Where the file was expected: the stored path unless the converter computed another. */
    std::string path;

    /** Where the clip that uses it sits in the converted tree; empty when the tree did not
        say: the track id, the clip's "time" text and the id of its clip slot. */
    std::string track;
    std::string time;
    std::string slot;

    /** The reference exactly as the project writes it: the key of the user's choice for it. */
    std::string lookupPath;

    bool operator== (const MissingSampleRef&) const = default;
};

/** A sample used inside an instrument device. */
struct InstrumentSample
{
    std::string path;

    /** "true" when outside the project. */
    std::optional<std::string> external;

    /** The archive that holds the file, when it lies inside one. */
    std::optional<std::string> archive;

    std::optional<std::string> trackDawId;

    /** The instrument kind, e.g. "ableton_simpler". */
    std::string device;

    /** Which part of the instrument uses the sample. */
    std::string part;

    /** The zone's MIDI keys; both or neither are stored. */
    std::optional<std::int32_t> keyLow;
    std::optional<std::int32_t> keyHigh;

    bool operator== (const InstrumentSample&) const = default;
};

/** A sample found in one of the user's sample folders. */
struct SampleFolderFind
{
    /** The sample path as the project uses it. */
    std::string path;
    std::string sampleFolder;

    /** "name", "name_groesse" or "pfadende". */
    std::string folderMatch;

    bool operator== (const SampleFolderFind&) const = default;
};

/** A sample the user chose by hand. */
struct SampleChoiceFind
{
    std::string path;
    std::int64_t choiceId = 0;

    bool operator== (const SampleChoiceFind&) const = default;
};
} // namespace tonvik
