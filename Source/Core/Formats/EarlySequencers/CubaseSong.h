#pragma once

#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/*  Songs (".all") and arrangements (".arr") of the Atari Cubase. Their layout is not known to
    this program yet: both readers refuse every file with the same reason, so the file glue is
    in place and says why such a file is not read. */
namespace tonvik
{
/** A read Cubase song; no part of it is read yet. */
struct CubaseSong
{
};

/** Exactly one of the two is set. */
struct CubaseSongRead
{
    std::optional<CubaseSong> song;
    std::string error;
};

struct CubaseSongConversion
{
    XmlNode project;
    std::vector<ImportFinding> findings;
};

CubaseSongRead readCubaseSong (const std::uint8_t* bytes, std::size_t length);
CubaseSongRead readCubaseArrangement (const std::uint8_t* bytes, std::size_t length);

/** The project tree of a read song; it has no failure of its own. */
CubaseSongConversion convertCubaseSong (const CubaseSong& song);
} // namespace tonvik
