#pragma once

#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Model/Project.h"
#include "Core/Music/SourceFacts.h"
#include "Core/Data/XmlNode.h"
#include "Scan/Road/PathStatus.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/*  The steps every project file reader is made of, in the order a full reader runs them:
    load, checksum, read, convert, audio, check, model, tempo-history rule, devices, instrument
    samples, findings, header, missing samples. A reader stops at its first failing step with
    that step's text and keeps the empty default project; the model step and those after it
    never fail. The format-specific steps (read, convert, audio) live with each reader. */
namespace ProjectScan
{
/** Load step: the whole file in memory. Only regular files are read, so a FIFO or device
    named like a project cannot block the scan. Returns `failurePrefix` + the full path on
    failure (a folder or a missing file too), tooLargeReason for a file above `largest` bytes,
    which is refused before anything is allocated, else an empty text. A failed allocation
    throws std::bad_alloc, which the dispatch turns into the file's failure. */
std::string loadProjectBytes (const juce::File& file, const std::string& failurePrefix, juce::MemoryBlock& bytes,
                              std::int64_t largest);

/** The same, also giving what the opened file said of itself when it was loaded. */
std::string loadProjectBytes (const juce::File& file, const std::string& failurePrefix, juce::MemoryBlock& bytes,
                              PathStatus& loaded, std::int64_t largest);

/** The first bytes of a file, read before the rest is loaded. */
struct FileHead
{
    /** At most the count asked for; fewer when the file is shorter. */
    std::vector<std::uint8_t> bytes;
    std::int64_t length = 0;
};

/** Up to `count` bytes from the start of a regular file, and the file's length; none when it
    cannot be opened (the load step then says so). */
std::optional<FileHead> readFileHead (const juce::File& file, std::size_t count);

/** Whether a head begins a zip archive as DAWs write one: with a local entry, or with the end
    record of an empty archive. Readers of zip formats refuse any other head unread. */
bool startsAsZip (const std::uint8_t* head, std::size_t size);

/** Whether a head may begin an XML document: "<" after an optional UTF-8 byte order mark and
    blanks, a UTF-16 or UTF-32 byte order mark, or "<" in UTF-16 or UTF-32. */
bool mayBeginXml (const std::uint8_t* head, std::size_t size);

/** Whether a head may begin a JSON object: "{" after an optional UTF-8 byte order mark and
    blanks. */
bool mayBeginJsonObject (const std::uint8_t* head, std::size_t size);

/** Why a file of `size` bytes above the `largest` its kind may have is not read:
    "Datei zu gross: " + size + " Bytes, hoechstens " + largest. */
std::string tooLargeReason (std::int64_t size, std::int64_t largest);

/** Why a file of `size` bytes could not be read for want of memory:
    "Zu wenig Speicher fuer die Datei von " + size + " Bytes". */
std::string outOfMemoryReason (std::int64_t size);

/** Checksum step: SHA-256 of the loaded bytes as 64 lower-case hex digits. */
std::string checksumOf (const juce::MemoryBlock& bytes);

/** The source facts of a plain project file: its full path (on this system the same text as
    its slash path), the format word, the checksum and the file's modification time and size. */
tonvik::SourceFacts fileFacts (const juce::File& file, std::string format, std::string checksum);

/** The same with the time and size of `loaded`, the file as its bytes were loaded, when given. */
tonvik::SourceFacts fileFacts (const juce::File& file, std::string format, std::string checksum, const PathStatus* loaded);

/** How a failed check step says how many further problems there were. */
enum class FurtherProblems
{
    unsaid,
    german,  ///< " (und N weitere)"
    english  ///< " (and N more)"
};

/** Problems the check found, counting those its closing "and N more" stands for. */
std::size_t problemCount (const std::vector<std::string>& problems);

/** Check step failure: `prefix` + the first problem, then the count of the others (0 included)
    in the chosen form. `problems` must not be empty. */
std::string checkFailure (const std::string& prefix, const std::vector<std::string>& problems, FurtherProblems further);

/** What the check and model steps leave a reader: the check's problems (none once the
    project is modelled) and whether the tempo map was complete. */
struct CheckedModel
{
    std::vector<std::string> problems;
    bool tempoMapComplete = false;
};

/** Check step: hands `convertedTree` a copy of the tree when asked for one, then checks the
    tree, with an archive's metadata tree or none. */
tonvik::DawProjectReadResult checkedTree (const tonvik::XmlNode& tree, const tonvik::XmlNode* metadata, tonvik::XmlNode* convertedTree);

/** As checkedTree above, for a tree nothing needs after the check: the check takes over its
    names and values instead of copying them. */
tonvik::DawProjectReadResult checkedTree (tonvik::XmlNode&& tree, const tonvik::XmlNode* metadata, tonvik::XmlNode* convertedTree);

/** Check and model steps: hands `convertedTree` a copy of the tree when asked for one, checks
    the tree and, when it passes, models it under `facts` into `project`. The check takes the
    tree over, so the caller must not read it afterwards. */
CheckedModel checkAndModel (tonvik::XmlNode&& tree, tonvik::XmlNode* convertedTree, const tonvik::SourceFacts& facts,
                            tonvik::Project& project);

/** Tempo-history rule: records whether the tempo history was read; when it was not, drops the
    tempo changes and the tempo-history calculation so the library does not take it as known. */
void applyTempoHistoryRule (tonvik::Project& project, bool tempoHistoryRead);

/** Findings step: the findings as a JSON array text in front of those already in `existing`
    (a findings array text or empty). An empty list returns `existing` unchanged. Nothing is
    merged by code: the findings merged last stand first. */
std::string mergedFindings (const std::vector<tonvik::ImportFinding>& findings, const std::string& existing);
} // namespace ProjectScan
