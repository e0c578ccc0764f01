#pragma once

#include "Core/Formats/Reason/ReasonDocument.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/*  Recordings and the audio clips that play them. A recording is described below its track by
    a TREF chunk (TRRI: key, stream number and name; TRTM: its tempo); an audio clip holds its
    head (SNIC), its offset into the audio and file name (ACRC) and the key it plays (ARIT). */
namespace tonvik::reason
{
struct Recording
{
    /** The embedded stream; 0 for none, also when its key is described twice. */
    std::uint32_t stream = 0;

    /** Thousandths of a BPM at which the recording's seconds are laid out; 0 when not stored. */
    std::uint32_t tempo = 0;

    /** Without the import mark. */
    std::string name;
};

/** The recordings described below chunk `index`, by key. */
std::map<std::uint32_t, Recording> recordingsOf (const ReasonDocument& document, std::uint64_t index);

/** The Clip element of the audio clip chunk `index`, with Warps and the embedded Audio when it
    plays a recording kept in the song (`attached` then true); otherwise the clip keeps only its
    place and name and its file names are appended to `fileNames`. Nothing without a head or
    with a head of length 0. */
std::optional<XmlNode> audioClip (const ReasonDocument& document, std::uint64_t index, const std::map<std::uint32_t, Recording>& recordings,
                                  std::vector<std::string>& fileNames, bool& attached);
} // namespace tonvik::reason
