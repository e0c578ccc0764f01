#pragma once

#include "Core/MusicDna/DnaPeriods.h"
#include "MusicDna/Reading/DnaDevicesRead.h"
#include "MusicDna/Reading/DnaProjectRead.h"
#include "MusicDna/DnaSongs.h"
#include "Plugins/Catalogue/DeviceGroups.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/** One device card: the instruments or the effects the songs reach for. Texts are UTF-8 and
    untranslated, except the DAW names of built-in devices. */
struct DnaDeviceBars
{
    struct Row
    {
        /** The shown name; a built-in device carries its DAW in brackets. */
        std::string name;

        /** Songs that use the device. */
        std::uint64_t count = 0;

        /** Songs per period of the figures; empty without periods. */
        std::vector<std::uint64_t> perPeriod;

        bool operator== (const Row&) const = default;
    };

    struct Section
    {
        /** "Third-party plugins" or "DAW devices". */
        std::string name;
        std::vector<Row> rows;

        bool operator== (const Section&) const = default;
    };

    /** "Go-to instruments" or "Go-to effects". */
    std::string title;

    /** The most used row's name; "-" without rows. */
    std::string top;
    std::uint64_t topSongs = 0;

    /** Songs whose standing version's format records its devices. */
    std::uint64_t readableSongs = 0;

    /** Up to two further row names. */
    std::vector<std::string> next;

    /** Third-party plugins first, then DAW devices; a section without rows is left out. */
    std::vector<Section> sections;

    bool operator== (const DnaDeviceBars&) const = default;
};

/** The two device cards of the figures. */
struct DnaDeviceCards
{
    /** The instruments, then the effects. */
    std::vector<DnaDeviceBars> cards;

    /** Songs whose standing version's format records no devices. */
    std::uint64_t songsWithoutDevices = 0;

    bool operator== (const DnaDeviceCards&) const = default;
};

/** Which device rows are one device, for each card's role. The devices of every version of
    the library take part, whatever the filter, so one grouping serves every filter. */
struct DnaDeviceGrouping
{
    struct Role
    {
        /** The indexes of the role's rows whose project's format records devices, each one's
            project index, and whether it is built into the DAW. */
        std::vector<std::size_t> rows;
        std::vector<std::size_t> projects;
        std::vector<bool> builtIn;
        /** The positions of the rows by project, each project's rows in their own order. */
        std::vector<std::size_t> byProject;
        tonvik::DeviceGroups groups;
    };

    /** The instruments, then the effects. */
    std::vector<Role> roles;
};

/** The grouping of the rows of projects in `projects`. */
DnaDeviceGrouping dnaDeviceGrouping (const std::vector<DnaDeviceRow>& deviceRows, const std::vector<DnaProject>& projects);

/** The device cards of the filtered songs. Each song counts once, through its standing
    version, and a device once per song; the devices of every version of the library shape
    which devices are one. */
DnaDeviceCards dnaDevices (const std::vector<DnaDeviceRow>& deviceRows, const std::vector<DnaProject>& projects,
                           const std::vector<DnaSong>& songs, std::optional<std::int64_t> firstImport,
                           const std::vector<tonvik::DnaPeriod>& periods);

/** The same with the grouping dnaDeviceGrouping gave for the device rows and these projects. */
DnaDeviceCards dnaDevices (const DnaDeviceGrouping& grouping, const std::vector<DnaProject>& projects,
                           const std::vector<DnaSong>& songs, std::optional<std::int64_t> firstImport,
                           const std::vector<tonvik::DnaPeriod>& periods);

/** One card for the device role ("instrument" or "audioFX"). */
DnaDeviceBars makeCard (const std::string& role, const std::string& title, const std::vector<DnaDeviceRow>& deviceRows,
                        const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
                        std::optional<std::int64_t> firstImport, const std::vector<tonvik::DnaPeriod>& periods);

/** A section of the rows, by songs, most first; equal counts stay in ascending key order. */
DnaDeviceBars::Section section (const std::string& name, std::map<std::string, DnaDeviceBars::Row> rowsByKey);
