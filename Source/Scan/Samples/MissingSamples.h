#pragma once

#include "Core/Model/Project.h"
#include "Core/Data/XmlNode.h"
#include "Scan/Samples/SampleFolderSearch.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/*  How a project reader turns the sample references it could not resolve into the project's
    missing-sample records: one record per expected file, with the clips that use it, what the
    sample folders hold of its name, the key of a user's choice for it and a choice gone stale.
    Every reader calls these after its own sample resolution, with the search of that read. */
namespace ProjectScan
{
/** Where a clip sits in the converted tree, in that tree's words; an empty text means the tree
    did not say. */
struct ClipPlace
{
    /** Id of the track the clip plays on. */
    std::string track;

    /** The clip's "time" attribute. */
    std::string time;

    /** For a clip in a clip slot, the slot's "id". */
    std::string slot;

    bool operator== (const ClipPlace&) const = default;
};

/** One reference that may become a missing sample. */
struct MissingCandidate
{
    std::optional<ClipPlace> place;

    /** The file expected on this computer; empty for a stored Windows drive path. */
    juce::File file;

    std::int32_t folderMatches = 0;
    bool folderSearched = false;

    SampleFolderSearch::Lookup lookup;

    /** The user's choice for the reference whose chosen file is gone. */
    std::optional<std::int64_t> goneChoice;

    /** Set by a reader when the reference counts as missing although a file is at `file`. */
    bool reportWhenPresent = false;

    /** The stored Windows drive path, else empty. */
    std::string foreignPath;
};

/** The child indices from the root to clip `clip` of lane `lane` of the first "Arrangement"
    child that has "Lanes"; empty when the tree has none. */
std::vector<std::size_t> laneClipSteps (const tonvik::XmlNode& root, std::size_t lane, std::size_t clip);

/** The place of the "Clip" element the steps lead to: the last "track" attribute met on the way,
    the "id" of a "ClipSlot" passed and the clip's "time". Nothing when the steps are empty, run
    past the children or end on anything but a "Clip". */
std::optional<ClipPlace> clipPlace (const tonvik::XmlNode& root, const std::vector<std::size_t>& steps);

/** The outer clip each place names, as an index into the project's clips; none where no clip
    or several are there. */
std::vector<std::optional<std::uint64_t>> clipsAt (const tonvik::Project& project, const std::vector<ClipPlace>& places);

/** True for a Windows drive path: an ASCII letter, ":", then "/" or "\". Such a path names a
    file on another computer; no search here can find it as written. */
bool foreignAbsolutePath (const std::string& text);

/** The last component of a path text, split at "/" and "\"; the whole text without either;
    empty when the text ends with one. */
std::string fileNameOfText (const std::string& path);

/** A candidate for every reference whose stored path is a Windows drive path or absolute here
    ("/" or "~"), in order; relative paths and URLs are left out, since nothing can say where
    they were expected. The search supplies what it answered for each. */
std::vector<MissingCandidate> missingCandidates (const std::vector<tonvik::MissingSampleRef>& refs,
                                                 const SampleFolderSearch& search);

/** Adds the candidates whose file is not there (or that the reader marked) to the project's
    missing samples, one record per expected path, with the index of the one clip each place
    names. A record reached with two different choice keys keeps none (scope "-"), since no
    single choice can answer it. Adds nothing at all when `projectFolder` cannot be read: a
    project whose folder vanished while it was read would otherwise list every sample. */
void addMissingSamples (tonvik::Project& project, const std::vector<MissingCandidate>& candidates,
                        const juce::File& projectFolder);
} // namespace ProjectScan
