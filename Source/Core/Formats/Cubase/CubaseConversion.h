#pragma once

#include "Core/Formats/Cubase/CubaseDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** One audio clip of the converted tree that names a file; the audio resolution fills it in. */
struct CubaseAudioReference
{
    /** The file's name as the project stores it. */
    std::string key;

    /** The "Clips" element among the children of the arrangement's "Lanes". */
    std::uint64_t laneIndex = 0;

    /** The "Clip" element among the children of that "Clips". */
    std::uint64_t clipIndex = 0;

    /** Ticks for a musical clip, samples of the file for a linear one. */
    double length = 0.0;
    double offset = 0.0;
    CubaseAudioClip::Timebase timebase = CubaseAudioClip::Timebase::unknown;
    std::vector<CubaseAudioClip::Warp> warps;

    /** The folder stored with the file, or empty. */
    std::string folder;

    /** Hertz, when a linear clip keeps the rate its length and offset count. */
    std::optional<double> sampleRate;

    /** The other files the clip plays from (see CubaseAudioClip). */
    std::vector<CubaseAudioClip::File> otherFiles;
};

struct CubaseConversion
{
    /** Set only when the conversion ran to its end. */
    std::optional<XmlNode> project;
    std::vector<ImportFinding> findings;

    /** In the order their clips were made. */
    std::vector<CubaseAudioReference> audioReferences;

    /** Beats per minute, when the tempo is fixed for the whole project. */
    std::optional<double> tempo;

    /** Empty on success. */
    std::string error;
};

/** The detail text of a conversion finding whose count stands in it, for `count`; the empty
    text for a code the conversion does not count. */
std::string cubaseFindingDetail (std::string_view code, std::int64_t count);

/** The DAWproject-shaped tree of a read Cubase or Nuendo project with its findings and the
    audio clips left for the audio resolution. Pure; never throws. */
CubaseConversion convertCubase (const CubaseDocument& document);
} // namespace tonvik
