#pragma once

#include "Core/Formats/Ableton/Samples/SampleReference.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <string>
#include <vector>

namespace tonvik
{
/** The audio pass of the conversion: places the audio clips of every audio track into the
    arrangement lanes and the scenes' clip slots of `project`, appends one reference per placed
    clip (with the clip's place, so its content can be added once the file is known) and the
    pass's findings. Refused clips become findings. Returns an error text when the session
    grid does not line up with the converted scenes; the closing findings are then left out. */
std::string addAbletonAudio (const XmlNode& root, XmlNode& project, const std::string& setPath,
                             std::vector<ImportFinding>& findings, std::vector<SampleReference>& references);

/** Whether the tempo element's automation moves away from its fixed value: any event that
    differs or does not read, or any event when the fixed value does not read. Null: false. */
bool abletonTempoVaries (const XmlNode* tempo);
} // namespace tonvik
