#pragma once

#include "Library/Database/TonvikDatabase.h"
#include "MusicDna/DnaDevicesModel.h"
#include "MusicDna/Reading/DnaDevicesRead.h"
#include "MusicDna/DnaFilter.h"
#include "MusicDna/Reading/DnaProjectRead.h"
#include "MusicDna/Reading/DnaSampleRead.h"
#include "MusicDna/DnaSongs.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

/** Everything Music DNA reads of the library, read once per change of the library and then
    only read; the figures of any filter are computed from it. */
struct DnaLibrary
{
    /** Ascending by id, without the projects the user took out of Music DNA. */
    std::vector<DnaProject> projects;

    /** Their versions and standing versions are indexes into `projects`. */
    std::vector<DnaSong> songs;

    /** One entry for each song's standing version and no other project. */
    DnaSamplesByProject samples;

    /** The instruments and audio effects of every stored project. */
    std::vector<DnaDeviceRow> devices;
    /** Which of them are one device; the figures group the devices themselves without it. */
    std::optional<DnaDeviceGrouping> deviceGroups;

    /** The earliest import of a folder, milliseconds since 1970 UTC. */
    std::optional<std::int64_t> firstImport;

    /** Over all songs. */
    DnaFilterChoices choices;

    /** The projects left out of `projects` because the user excluded them. */
    std::uint64_t excludedCount = 0;
};

/** Resets `library` and fills it inside one read transaction: the projects, the first import,
    the import folders and the version input, the songs and the filter choices, the standing
    versions' samples and the devices with their grouping. `cancel` is asked between the steps (and by the sample
    and device reads); a cancel returns "" and leaves a partly filled library, which the
    caller discards. Otherwise "" or the first failing step's error text. */
juce::String readDnaLibrary (TonvikDatabase& database, DnaLibrary& library, const std::function<bool()>& cancel);
