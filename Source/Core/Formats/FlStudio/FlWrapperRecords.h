#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

/*  The data of a wrapped plugin (event 213 after "Fruity Wrapper"), little-endian:

        0   4 bytes not read
        4   records up to the end: u32 id, u64 length n, n bytes

    FL numbers the records from 1, so no record begins with zero bytes. A later record replaces
    an earlier one of the same id.
        50  format code: 0, 4 VST2; 7, 8 VST3; 9, 10 Audio Unit; 12 CLAP
        51  VST2 unique id
        52  VST3 class id, or the Audio Unit's manufacturer, type and subtype codes
        53  the plugin's own state, laid out per format
        54  the plugin's name, 55 its file, 56 its maker: single-byte texts
        58  CLAP id, padded with zero bytes */
namespace tonvik::flstudio
{
using WrapperRecords = std::map<std::uint32_t, std::span<const std::uint8_t>>;

inline constexpr std::uint32_t wrapperNameRecord = 54;
inline constexpr std::uint32_t wrapperVendorRecord = 56;

/** The records after the first four bytes, in place; none when they do not fill the data
    exactly or there is none. */
std::optional<WrapperRecords> wrapperRecords (std::span<const std::uint8_t> data);

/** Where, walking the records from the start, one after the first begins inside a run of
    zero bytes longer than any list FL saves holds: the offset of that run in `data`. None for
    intact data, also when the plugin's own state holds long runs of zeros. */
std::optional<std::size_t> zeroedWrapperRecord (std::span<const std::uint8_t> data);

/** The text of a record: its bytes up to the first zero byte, when they are all printable
    single-byte characters; empty otherwise. */
std::string wrapperRecordText (const WrapperRecords& records, std::uint32_t id);
} // namespace tonvik::flstudio
