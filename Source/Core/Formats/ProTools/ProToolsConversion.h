#pragma once

#include "Core/Formats/ProTools/ProToolsDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One audio clip of the converted tree and the session's audio file it plays. */
struct ProToolsAudioReference
{
    /** The clip's lane under "Arrangement"/"Lanes" and its place in that lane. */
    std::uint64_t lane = 0;
    std::uint64_t clip = 0;

    /** Index into the document's audio files. */
    std::uint32_t audioFile = 0;
};

struct ProToolsConversion
{
    /** Absent when the session cannot be converted. */
    std::optional<XmlNode> project;
    std::vector<ImportFinding> findings;
    std::vector<ProToolsAudioReference> audio;
    std::vector<ProjectDevice> devices;
    /** Empty on success. */
    std::string error;
};

/** The session as a DAWproject-shaped tree: one track per audio playlist or MIDI track, one clip
    per placement (audio clips in seconds from the session rate, with one audio reference each;
    MIDI clips in beats with their notes), the tempo and time signature, and a finding for each
    kind of thing left out. No devices. Pure. */
ProToolsConversion convertProTools (const ProToolsDocument& document);
} // namespace tonvik
