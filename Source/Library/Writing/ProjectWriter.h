#pragma once

#include "Core/Model/Project.h"
#include "Library/Database/ScanIndex.h"
#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <optional>

#include <string>
#include <vector>

struct DeferredRows;
struct PackedProject;

/** Stores one read project in the library.

    A project file is known by its path: writing it again deletes the old row of that path
    (its tree goes with it through the schema's cascades) and writes everything anew under the
    old row's uid, so user data, which hangs on the uid and never on row ids, survives every
    re-read. A file at a new path whose checksum matches a project the user has touched gets
    a new uid and a copy of that project's user data. Clip user data is keyed by the use key
    and ordinal of each outer clip; after every write the rows whose key no longer names
    exactly one content are marked orphaned.
*/
class ProjectWriter
{
public:
    /** What one write did; reset at the start of every write. */
    struct Result
    {
        /** One `samples` row this write inserted. */
        struct WrittenSample
        {
            std::string path;
            /** The model's external text was exactly "true". */
            bool external = false;
            std::string sampleKey;
            /** The archive text the sample came with; empty when none. */
            std::string archive;

            bool operator== (const WrittenSample&) const = default;
        };

        /** In insertion order. */
        std::vector<WrittenSample> samples;

        /** Set only at the very end of a successful write. */
        std::int64_t projectId = 0;
        std::string uid;

        /** The uid whose user data was copied to this project; empty when nothing was. */
        std::string copiedFrom;
        std::int32_t copiedClipRows = 0;

        /** The project's user clip rows that are live or orphaned after this write. */
        std::int32_t liveClipRows = 0;
        std::int32_t orphanedClipRows = 0;

        /** Use keys logged as "ambiguous_key". */
        std::int32_t ambiguousKeys = 0;

        /** Outer and inner clips. */
        std::int32_t clipsWritten = 0;
        std::int32_t contentsWritten = 0;
    };

    /** Writes `project` on the writer connection of the running write job and returns an
        error text, empty on success. Must run inside the job's transaction: on failure the
        caller rolls back, and `result` keeps what was filled before the failing step (its
        projectId and uid stay empty). Never begins, commits or rolls back itself.

        With `group`, the rows nothing reads back (analysis, labels, calculations, the import
        log, search documents and the like) are left in it for writeGroup, later in the same
        transaction, so that the projects of a group share their statements; the word indexes
        then also write out one part for all of them instead of one per project.

        With `packed` (made of this very project), its hashes and packets are stored instead of
        being made again on the writer's thread; the rows are the same.

        With `stored`, the row under the project's path as the caller looked it up in this
        transaction (after the group's kept rows of that path were written), the write does
        not look for it again. */
    static juce::String write (TonvikDatabase& database, const tonvik::Project& project, Result& result,
                               DeferredRows* group = nullptr, const PackedProject* packed = nullptr,
                               const std::optional<ScanIndex::StoredRow>* stored = nullptr);

    /** The rows that writes of this transaction left in `group`, as if each had been written
        with its project; an error text, empty on success. */
    static juce::String writeGroup (TonvikDatabase& database, DeferredRows& group);

    /** The uid text of `uuid`: juce's dashed form in lower case, written out at once, since a
        scan makes one for every new project on the writer's thread. */
    static std::string uidText (const juce::Uuid& uuid);
};
