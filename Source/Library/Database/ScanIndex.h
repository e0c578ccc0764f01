#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/** The stored projects as the folder scan sees them: where they are, the stamp of the file
    they were read from, and whether their computed values are current. Reads run on the
    caller's connection and thread; setAvailable is the body of a write job (queue thread,
    writer connection, the job's transaction). */
namespace ScanIndex
{
struct KnownProject
{
    std::int64_t id = 0;
    juce::String uid;
    juce::File path;
    bool available = false;
    /** The user removed the project from the library. */
    bool removed = false;
    std::int64_t sourceModified = 0;
    std::int64_t sourceSize = 0;
    /** Every calculation its source format requires is recorded at its current version. */
    bool calcsCurrent = false;
};

/** Every stored project, in no particular order. On failure the list is empty and `error`
    says why; otherwise `error` is empty. */
std::vector<KnownProject> allProjects (TonvikDatabase& database, juce::String& error);

/** Whether the recorded calculations ("name@version" entries joined by ",", as SQLite's
    group_concat gives them) hold every calculation the format requires at its current
    version; a tempo course recorded as unknown counts for the tempo course. */
bool calcsCurrent (std::string_view recordedCalcs, std::string_view sourceFormat);

/** The `projects` row stored under a path. */
struct StoredRow
{
    std::int64_t id = 0;
    std::string uid;
    std::int64_t sourceModified = 0;
    std::int64_t sourceSize = 0;
};

/** The row stored under `path`, none when there is none. `error` says why the question could
    not be answered, else it is empty. */
std::optional<StoredRow> storedAt (TonvikDatabase& database, const std::string& path, juce::String& error);

/** Whether a project row of this id is stored. `error` says why the question could not be
    answered (and the answer is false), else it is empty. */
bool isStored (TonvikDatabase& database, std::int64_t id, juce::String& error);

/** Whether `stored`, the row now under the project's path, holds this very stamp in a row
    other than `knownId` (0: the caller knew none): another scan stored the same file since
    the caller last looked. */
bool storedMeanwhile (const std::optional<StoredRow>& stored, std::int64_t sourceModified, std::int64_t sourceSize,
                      std::int64_t knownId);

/** Sets the available flag of each project id, in order; the first failure ends it (the
    ids before stay changed inside the caller's transaction). */
juce::String setAvailable (TonvikDatabase& database, const std::vector<std::int64_t>& ids, bool available);
} // namespace ScanIndex
