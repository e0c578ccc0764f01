#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Model/Project.h"
#include "Core/AudioFiles/SampleFile.h"
#include "Core/Bytes/ZipReader.h"
#include "Library/Places/PathKey.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace tonvik
{
class ProjectArchive;
}

namespace ProjectScan
{
/** The answer for one probed sample path. */
struct ProbedSample
{
    /** The path names an existing file (a folder does not count). */
    bool exists = false;

    /** Present when the header was read. */
    std::optional<tonvik::AudioHeader> header;

    /** Empty when the header was read, "Datei fehlt" when there is no file, else the header reader's error. */
    std::string reason;
};

/** The probes of one project read, by the path text exactly as asked (byte for byte). */
using ProbeCache = std::map<std::string, ProbedSample>;

/** Fills the header of the file a sample's stored path names; returns the reason when it cannot. */
using HeaderSource = std::function<std::string (const std::string& path, tonvik::AudioHeader& header)>;

/** The file's full path as UTF-8 with the platform's separator replaced by "/". */
std::string slashPath (const juce::File& file);

/** The text with every "\" turned into "/", as paths written on Windows need here. */
std::string withSlashes (std::string path);

/** True when a stored path text is an absolute path on this machine. */
bool storedPathHere (const std::string& path);

/** The file an absolute path text names, with its ".." steps worked out first: the framework
    would make one that climbs past the root relative to the working directory. No file for a
    relative text. */
juce::File fileAtPathText (const std::string& path);

/** The file a relative path text names below `folder`, the same way; an absolute text names
    itself. */
juce::File fileBelow (const juce::File& folder, const std::string& relative);

// Keyed as the library compares stored paths.
using ::pathKey;

/** Reads a file's audio header with as few bytes as the header needs: at most 64 KiB first,
    then exactly what the header reader asks for. Only regular files are read. Returns an error
    text, empty on success; `header` is written only on success. */
std::string readHeadFromFile (const juce::File& file, tonvik::AudioHeader& header);

/** The growing read that the two above share, over any stream: `unreadable` is the text for a
    stream that delivers nothing when more is needed. */
std::string readHeadFromStream (juce::InputStream& stream, const std::string& unreadable, tonvik::AudioHeader& header);

/** The same for an entry of a project archive; the archive's own error when the entry cannot be opened. */
std::string readHeadFromArchiveEntry (const tonvik::ProjectArchive& archive, const std::string& entryName,
                                      tonvik::AudioHeader& header);

/** The header of an entry of a whole zip archive in memory; the reader's total over the
    archive bounds what all such reads of one project inflate. */
std::string readHeadFromZipEntry (const tonvik::ZipArchiveReader& zip, const std::string& entryName, tonvik::AudioHeader& header);

/** Probes a stored sample path once per read: a later call with the same text answers from the
    cache. A relative path is taken as missing without touching the disk. */
tonvik::SampleFile probeSample (const std::string& path, ProbeCache& cache);

/** A header source over the cache: the cached header, its reason, or "nicht gefragt: " + path. */
std::string headerFromProbe (const ProbeCache& cache, const std::string& path, tonvik::AudioHeader& header);

/** The header of the file a found path names, read at most once per read: from `headers`
    when it holds the path, else read and, when it reads, kept there. Nothing when it does not
    read or the path is not absolute here. */
std::optional<tonvik::AudioHeader> headerReadOnce (std::map<std::string, tonvik::AudioHeader>& headers, const std::string& path);

/** A header source over the headers a reader read, by the path text exactly: the header, or
    `unread` for a path it holds none for. The map must outlive the source. */
HeaderSource cachedHeaderSource (const std::map<std::string, tonvik::AudioHeader>& headers, std::string unread);

/** Writes the header duration, channels and sample rate of every sample of the project from the
    source, or the source's reason into all three, and records the header calculation. */
void addSampleHeaders (tonvik::Project& project, const HeaderSource& source);

/** Records the header calculation in the project's calculations, once. */
void recordSampleHeaderCalc (tonvik::Project& project);
} // namespace ProjectScan
