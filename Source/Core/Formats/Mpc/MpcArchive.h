#pragma once

#include "Core/Formats/Mpc/MpcInput.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tonvik
{
struct MpcArchiveRead
{
    /** Present on success. */
    std::optional<MpcInput> input;

    /** Entries anywhere in the archive whose names end in ".wav" in any case. */
    std::uint64_t wavCount = 0;
    std::string error;
};

/** Reads an ".xpa" archive held in memory: its one top-level ".xpj" and the list, sequence and
    program entries of the data folder named after it. `folder` is the archive's folder with
    forward slashes. Pure. */
MpcArchiveRead readMpcArchive (const std::uint8_t* bytes, std::size_t length, const std::string& folder);
} // namespace tonvik
