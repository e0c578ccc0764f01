#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Formats/Cubase/CubaseConversion.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One audio file found beside a project. */
struct CubaseAudioFile
{
    /** Without folder. */
    std::string name;

    /** With forward slashes. */
    std::string path;
};

/** The file found for one audio reference, in the references' order. */
struct CubaseAudioResolution
{
    /** Empty when none was found. */
    std::string path;
    std::optional<AudioHeader> header;

    /** Why the header could not be read; filled by the caller, not read here. */
    std::string headerError;
};

/** One resolution per reference: the path of the first file whose name equals the reference's
    key byte for byte, else empty. */
std::vector<CubaseAudioResolution> resolveCubaseAudio (const std::vector<CubaseAudioReference>& references,
                                                       const std::vector<CubaseAudioFile>& files);

/** Writes the resolved audio into the clips of the converted tree (time unit, duration, play
    start, "Audio", "Warps") and appends the findings for clips left without sound. Returns an
    English error text that fails the project, or the empty text. Pure; never throws. */
std::string applyCubaseAudio (const std::vector<CubaseAudioReference>& references,
                              const std::vector<CubaseAudioResolution>& resolutions, const std::optional<double>& tempo,
                              XmlNode& project, std::vector<ImportFinding>& findings);
} // namespace tonvik
