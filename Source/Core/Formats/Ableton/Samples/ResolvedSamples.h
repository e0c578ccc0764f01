#pragma once

#include "Core/Formats/Ableton/Samples/SampleResolution.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The verdict on one resolved reference once its file's header is known. */
struct SampleRowState
{
    /** A resolution state, or "gefunden_bestaetigt" / "gefunden_weicht_ab" (the header agrees
        with / differs from the set's stored frame count and rate), "dauer_nicht_schreibbar"
        (a header without a usable duration) or "kopf_nicht_lesbar" (the header read failed). */
    std::string state;
    std::string evidence;

    /** The file's length in seconds as plain decimal text; only with a usable header. */
    std::optional<std::string> duration;
};

/** Judges a resolution against the frame count and sample rate the set stored for its file. */
SampleRowState abletonRowState (const SampleReference& reference, const SampleResolution& resolution);

/** Writes the audio content (file, and warps for warped or repitched clips) into every clip of
    `tree` whose file has a duration, appends one sample row per distinct reference to `rows`
    and four summary findings. `references` and `resolutions` are parallel. Returns an error
    text when the lists differ in length or a clip is not where its reference says; what was
    written until then stays, and the caller gives up the file. */
std::string applyAbletonSamples (const std::vector<SampleReference>& references, const std::vector<SampleResolution>& resolutions,
                                 XmlNode& tree, std::vector<ImportFinding>& findings, std::vector<SampleRef>& rows);

/** Appends the rows of instrument sample references that `rows` does not hold yet. */
void abletonInstrumentRows (const std::vector<SampleReference>& references, const std::vector<SampleResolution>& resolutions,
                            std::vector<SampleRef>& rows);
} // namespace tonvik
