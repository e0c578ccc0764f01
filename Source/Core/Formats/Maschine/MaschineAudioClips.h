#pragma once

#include "Core/Formats/Maschine/MaschineDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/AudioFiles/SampleFile.h"
#include "Core/Data/XmlNode.h"

#include <vector>

namespace tonvik::maschine
{
/** The audio events of one conversion: which can be read, how long their clips are, the
    clips with their files, the missing files and the counts reported as findings. Holds the
    document and the lookup by reference. */
class AudioClips
{
public:
    AudioClips (const MaschineDocument& document, const SampleLookup& lookup);

    bool valid (const MaschineAudioEvent& event, std::int64_t sound, std::int64_t patternLength) const;
    std::vector<const MaschineAudioEvent*> usable (const MaschinePattern& pattern, const MaschinePattern::Slot& slot) const;
    /** Beats, never past the pattern's end nor the sample's. */
    double length (const MaschineAudioEvent& event, const MaschinePattern& pattern) const;
    /** `track` for an arrangement clip, `slot` for a scene clip; the other is empty. */
    XmlNode clip (const MaschineAudioEvent& event, double time, double duration, const std::string& name, const std::string& track,
                  const std::string& slot);
    void addFindings (std::vector<ImportFinding>& findings) const;

    std::vector<MissingSampleRef> missing;
    std::int64_t besideNotesCount = 0;

private:
    const MaschineDocument& document;
    const SampleLookup& lookup;
    std::int64_t unreadCount = 0;
    std::int64_t unsourcedCount = 0;
};
} // namespace tonvik::maschine
