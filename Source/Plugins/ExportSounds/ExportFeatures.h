#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/** The export window's band that tells, before anything is written, what an export to the
    chosen target takes along. Pure; texts pass through the translation lookup. */
namespace exportFeatures
{
/** The values of the export window's format choice. */
enum class Target : std::int32_t
{
    midiAndAudioFiles = 0,
    ableton = 1,
    reaper = 2,
    logic = 3,
    flStudio = 4,
    dawProject = 5
};

/** What is known of the project's tempo and time-signature changes. */
enum class Tempo : std::int32_t
{
    noChanges = 0,
    knownChanges = 1,
    unreadableChanges = 2
};

/** One row of the band. */
struct Item
{
    /** 0 "Complete", 1 "Partly", 2 "Not included". */
    std::int32_t level = 0;
    std::string label;
    /** May be empty. */
    std::string note;

    bool operator== (const Item&) const = default;
};

/** The rows in display order. `sourceFormat` is the project's format key (ignored when
    `severalProjects`), `tempoChangeCount` the number of known tempo changes or -1, and
    `tempoFitsFlStudio` whether they all lie in the range FL Studio takes. */
std::vector<Item> forExport (Target target, std::string_view sourceFormat, Tempo tempo, std::int32_t tempoChangeCount,
                             bool tempoFitsFlStudio, bool severalProjects);
} // namespace exportFeatures
