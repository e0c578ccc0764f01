#pragma once

#include "Core/Formats/Logic/LogicDocument.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tonvik::logic
{
/** Most bytes of project data an archived song may hold; the archive's own size bounds it too. */
inline constexpr std::size_t maxArchivedSongBytes = 1073741824;

/** The first checks of the two readers below, which a bundle's head is put to as well: the
    binary archive's magic, the project data's, and the refusals of bytes that lack them. */
inline constexpr std::string_view binaryArchiveMagic = "bplist00";
inline constexpr const char* notAnArchiver = "projectData: not an NSKeyedArchiver";
inline constexpr const char* notProjectData = "ProjectData: not Logic project data (its first bytes are not 23 47 C0 AB)";
bool startsWithMagic (const std::uint8_t* bytes, std::size_t size);

/** The song of an older bundle's top-level "projectData", an archived property list (XML, or
    binary "bplist00"): the first data object that begins with the project data's magic bytes.
    Errors: "projectData: not an NSKeyedArchiver" for anything but an archive,
    "projectData: the archive is cut off" for an XML archive whose root does not close behind
    the song, "projectData: song block is missing" for an archive without such data. Pure. */
ArchivedSong readArchivedSong (const std::uint8_t* bytes, std::size_t size);

/** Reads Logic Pro or GarageBand project data: a block file that begins with the magic
    23 47 C0 AB and the song block at byte 24. Header bytes 4 to 15 and 20 to 23 differ by
    version and are not checked; bytes 16 to 19 give the size of the blocks behind the header.
    Blocks of unknown tags are skipped by their length and counted. A cut or damaged file gives
    an error naming the block and the byte where reading stopped; a file that ends at a block's
    end, short of the size its header gives, fails as "ProjectData is cut off: " followed by the
    place, " of " and that size counted from the file's start, and one whose bytes were wiped
    where a block head stands as "ProjectData block header is zero bytes only: " and the place,
    inside an event sequence as "ProjectData events are zero bytes only: " and the sequence's
    place, or where a plug-in slot names its plug-in as "ProjectData plug-in slot is zero bytes
    only where it names its plug-in: " and the slot's place. Pure. */
ReadResult read (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik::logic
