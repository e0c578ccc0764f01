#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/** Moves the stored paths of projects that the user moved on disk, without reading them
    again at once: project rows keep their ids and uids, so every piece of user data stays
    attached. The moved projects lose their calculation rows, so the next scan reads them
    again from the new place.

    Both "/" and "\" count as separators; paths are compared exactly (case-sensitive), as
    bytes.
*/
namespace ProjectRelocate
{
struct Result
{
    /** Projects whose paths were moved; 0 unless the run changed the library. */
    std::int32_t moved = 0;
    /** Moved projects whose new path is already another project's, plus import folders
        whose new path is already an import folder. */
    std::int32_t conflicts = 0;
    /** The folder move was refused: the folders are the same or lie inside one another. */
    bool nested = false;
};

/** Where `path` lies under `newRoot` when it lies at or below `oldRoot`; none otherwise
    (a path below /a/bc is not below /a/b). The new root takes the path's separator style
    when the two do not mix styles. Pure; any thread. */
std::optional<std::string> relocatedPath (std::string_view path, std::string_view oldRoot, std::string_view newRoot);

/** Moves every stored project below oldRoot (onlyProject empty: a folder move), or only
    the project stored at onlyProject, with its import log, master files, import folders
    and the "last_folder" setting (folder moves only) and the user data of its "ext:" and
    "arc:" samples.

    The body of one WriteQueue job of the UserData class: queue thread, writer connection,
    inside the job's transaction, which an error text rolls back. A clash or nested
    folders are no error: the run returns success, changes nothing and says why in
    `result`. */
juce::String run (TonvikDatabase& database, const std::string& oldRoot, const std::string& newRoot,
                  const std::string& onlyProject, Result& result);
} // namespace ProjectRelocate
