#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/** One stored project as Music DNA sees it. Texts are UTF-8 bytes. */
struct DnaProject
{
    std::int64_t id = 0;

    /** The stable key that joins the user's data. */
    std::string uid;

    /** The stored path of the project file or bundle. */
    std::string path;

    /** The DAW format key, e.g. "ableton". */
    std::string sourceFormat;

    /** The project file's modification time, milliseconds since 1970 UTC. */
    std::int64_t sourceModified = 0;

    /** Tracks whose content type holds "notes" or "audio". */
    std::int64_t trackCount = 0;

    /** The sum over the analysed clips (0 when none is analysed); none when any analysed clip
        has no note count. */
    std::optional<std::int64_t> noteCount;

    /** The sum over the analysed clips that hold notes (0 when none does); none when any of
        them has no used length. */
    std::optional<std::int64_t> usedTicks;

    /** The stored tempo when it reads as a finite number. */
    std::optional<double> tempo;

    /** The computed key of the song, e.g. "A minor". */
    std::optional<std::string> songKey;

    /** A date stored inside the project file, seconds since 1970 UTC. */
    std::optional<std::int64_t> dateInFile;

    /** A year the user set by hand. */
    std::optional<std::int32_t> userYear;

    /** The user took the project out of Music DNA. */
    bool dnaExcluded = false;
    bool favorite = false;

    /** "7/8" from the stored numerator and denominator, or empty when either is not a whole
        number above 0. */
    std::string timeSignature;
    bool timeSignatureAutomated = false;

    bool operator== (const DnaProject&) const = default;
};

/** Replaces `projects` by every project the user has not removed, ascending by id, excluded
    ones included. Four scans (clip owners, the note count and used length indexes, tracks)
    and the project statement; `cancel` is asked after each of the four and a cancel returns
    "" with no projects. Otherwise "" or the first failing statement's error text. */
juce::String readDnaProjectRows (TonvikDatabase& database, std::vector<DnaProject>& projects,
                                 const std::function<bool()>& cancel);

/** readDnaProjectRows inside one read transaction. */
juce::String readDnaProjects (TonvikDatabase& database, std::vector<DnaProject>& projects,
                              const std::function<bool()>& cancel);

/** Runs `work` inside one read transaction, so that every statement of a Music DNA read sees
    one state of the library whatever the writer commits meanwhile. When BEGIN fails, the
    connection's error text and `work` does not run. Otherwise `work`'s text; COMMIT is tried
    twice, and only when both fail after a successful `work` is the result the connection's
    error text. */
juce::String readInOneState (TonvikDatabase& database, const std::function<juce::String()>& work);

/** The earliest time a folder was imported (milliseconds since 1970 UTC); none without any. */
juce::String readFirstImport (TonvikDatabase& database, std::optional<std::int64_t>& firstImport);

/** The import folders' paths, ascending. */
juce::String readImportFolderPaths (TonvikDatabase& database, std::vector<std::string>& paths);

/** "7/8" from the stored texts, leading zeros dropped; empty unless both are digits only with a
    value above 0. */
std::string dnaTimeSignature (std::string_view numerator, std::string_view denominator);
