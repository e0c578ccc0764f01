#pragma once

#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** One warp marker of an audio clip as the set stores it. */
struct WarpMarker
{
    std::optional<std::string> beatTime;
    std::optional<std::string> secTime;

    bool operator== (const WarpMarker&) const = default;
};

/** One audio file reference of a Live set, before any disk access. Texts are the set's own,
    unparsed; optional texts are absent when the set lacks the element or attribute. */
struct SampleReference
{
    /** Where the reference was found, e.g. "arrangement/3/0". */
    std::string location;

    /** Form of the relative path: "alt" (directory steps and name), "neu" (one text) or "unbekannt". */
    std::string variant;

    std::optional<std::string> relativePath;

    /** The stored absolute path. */
    std::optional<std::string> originalPath;

    /** The absolute path rebuilt from the search hint; only without `originalPath`. */
    std::optional<std::string> pathHint;

    /** The Windows path decoded from the binary path data; only without `originalPath`. */
    std::optional<std::string> windowsPath;

    std::optional<std::string> relativePathType;
    std::optional<std::string> type;
    std::optional<std::string> livePackName;
    std::optional<std::string> livePackId;
    std::optional<std::string> originalFileSize;
    std::optional<std::string> originalCrc;
    std::optional<std::string> searchFileSize;
    std::optional<std::string> searchCrc;
    std::optional<std::string> searchMaxCrcSize;
    std::optional<std::string> lastModDate;
    std::optional<std::string> defaultDuration;
    std::optional<std::string> defaultSampleRate;

    /** "binaer_nicht_als_pfad_gedeutet" when the reference carries binary path data, else "fehlt". */
    std::string dataNote;

    /** The project root folder of the set. */
    std::string projectRoot;

    bool warped = false;
    bool repitch = false;

    /** Playback rate of an unwarped clip taken over in seconds. */
    std::string rate = "1";

    std::vector<WarpMarker> warpMarkers;

    /** The child of the converted project that holds the clip: "Arrangement" or "Scenes". */
    std::string container;

    /** Child indices from that element down to the clip element. */
    std::vector<std::uint64_t> nodePath;

    bool operator== (const SampleReference&) const = default;
};

/** Fills the fields up to `projectRoot` from the "SampleRef" child of `owner` (an audio clip
    or a sampler's sample part); the clip fields after it are left as they are. Touches no
    disk and never fails: what the set lacks stays absent. */
void readSampleReference (const XmlNode& owner, const std::string& location, const std::string& setPath,
                          SampleReference& reference);

/** The Windows path in Live's binary path data (hex digits of little-endian UTF-16, blanks
    between them allowed) as UTF-8 with "/" separators, e.g. "C:/Users/me/kick.wav"; nothing
    unless the data is a whole drive path. */
std::optional<std::string> abletonWindowsPathFromData (std::string_view text);
} // namespace tonvik
