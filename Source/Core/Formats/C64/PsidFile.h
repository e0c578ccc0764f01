#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The header and program of a PSID or RSID tune (".sid"). */
struct PsidFile
{
    int version = 0;
    std::uint16_t loadAddress = 0;
    /** The load address when the header gives 0. */
    std::uint16_t initAddress = 0;
    /** Always 0 for RSID; 0 in a PSID file means the tune installs its own interrupt. */
    std::uint16_t playAddress = 0;
    int songs = 0;
    /** 1-based, within 1..songs. */
    int startSong = 1;
    /** One bit per song: 1 = timed by CIA 1 timer A, 0 = by the video frame. */
    std::uint32_t speed = 0;
    bool playSidSpecific = false;
    bool isRsid = false;
    /** 0 not given, 1 PAL, 2 NTSC, 3 both. */
    int clockKind = 0;
    /** Base addresses of the chips after the first (which is always at $D400). */
    std::vector<std::uint16_t> extraSidAddresses;
    std::string name;
    std::string author;
    std::string released;
    /** The program, starting at loadAddress. */
    std::vector<std::uint8_t> data;

    /** Whether the 0-based song is timed by the CIA timer. */
    bool usesCiaTimer (int song) const noexcept;
};

/** Exactly one of the two is set. */
struct PsidRead
{
    std::optional<PsidFile> file;
    std::string error;
};

/** Reads a tune's header and program; `bytes` may be null. Pure: no files, threads or settings. */
PsidRead readPsid (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
