#pragma once

#include <cstdint>

/*  The largest file the scan loads of each kind. A reader holds its whole file in memory, so a
    file above its kind's limit is refused before any of it is read: a damaged or foreign file
    named like a project must not take the memory the rest of the scan needs. Each limit stands
    well above the largest projects users keep of that kind, counting what they may carry inside
    (samples embedded in an FL Studio, Reason or Renoise song, media in an archive). */
namespace ProjectScan::largest
{
inline constexpr std::int64_t mebibyte = std::int64_t { 1 } << 20;
inline constexpr std::int64_t gibibyte = std::int64_t { 1 } << 30;

/** Archives that carry their samples or media: DAWproject, ACID ".acd-zip", MPC ".xpa",
    Renoise songs, and Reason songs saved self-contained. */
inline constexpr std::int64_t withMedia = 2 * gibibyte;

/** Projects that may hold sample or plugin data of their own: FL Studio (embedded samples and
    plugin states), Studio One songs, REAPER projects (plugin states as text), Logic and
    GarageBand project data, Digital Performer documents. */
inline constexpr std::int64_t large = gibibyte;

/** Binary and text projects without audio inside: Cubase, Pro Tools, Sonar, Mixcraft, Bitwig,
    Maschine, Tracktion, tracker modules (samples stay small beside this). */
inline constexpr std::int64_t plain = 512 * mebibyte;

/** Projects whose whole content is a compressed or short document: Ableton Live sets (their
    unpacked XML is limited to 256 MiB as well), Audition sessions, MPC 2 projects,
    MorningDAW projects, ACID ".acd". */
inline constexpr std::int64_t document = 256 * mebibyte;

/** Files of the Atari and MS-DOS sequencers (Notator, Creator, Pro-24, KCS, Cubase songs,
    Cakewalk ".wrk"), which ran in a few megabytes of memory. */
inline constexpr std::int64_t early = 64 * mebibyte;

/** C64 tunes and songs: SID tunes, Sidplayer songs and GoatTracker songs fit the C64's 64 KiB. */
inline constexpr std::int64_t c64 = mebibyte;

/** Files up to this size are loaded without a look at their head first: they cost little,
    and their readers word a short or cut-off file better than a head can. */
inline constexpr std::int64_t loadedWithoutHead = 64 * 1024;

/** Small side files read beside a project: property lists, descriptors, metadata, lists. */
inline constexpr std::int64_t sideFile = 64 * mebibyte;
} // namespace ProjectScan::largest
