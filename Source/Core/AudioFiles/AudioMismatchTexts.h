#pragma once

#include <array>
#include <string_view>

/*  The reason each reader gives when the sample search answers with another number of
    resolutions than the project has audio references. Every reader words it its own way, and
    stored failures and the import dialog's translations depend on these exact words, so they are
    kept as they are and listed here once. */
namespace tonvik::audioMismatch
{
/** Logic and Pro Tools. */
inline constexpr char plain[] = "audio references and resolutions differ";
inline constexpr char cubase[] = "Audio references and resolutions differ";
inline constexpr char studioOne[] = "Studio One: audio references and resolutions differ";
inline constexpr char reaper[] = "Audioreferenzen und Aufloesungen unterscheiden sich";
inline constexpr char audition[] = "Audition-Audioreferenzen und Aufloesungen unterscheiden sich";
inline constexpr char acid[] = "ACID audio references and resolutions differ";
inline constexpr char digitalPerformer[] = "Digital Performer audio references and resolutions differ";
inline constexpr char luna[] = "LUNA audio references and resolutions differ";
inline constexpr char morningDaw[] = "MorningDAW audio references and resolutions differ";
inline constexpr char sonar[] = "Sonar audio references and resolutions differ";
inline constexpr char tracktion[] = "Tracktion audio references and resolutions differ";
inline constexpr char mixcraft[] = "Mixcraft audio references and resolutions differ";

/** Every spelling above. */
inline constexpr auto texts = std::to_array<std::string_view> ({
    plain, cubase, studioOne, reaper, audition, acid, digitalPerformer, luna, morningDaw, sonar, tracktion, mixcraft,
});
} // namespace tonvik::audioMismatch
