#pragma once

// Logic Pro and GarageBand bundles read as a scan reads them, and what their clips hold.

#include "Core/Music/Content.h"
#include "Scan/Logic/LogicFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <algorithm>
#include <filesystem>

namespace tonvik::test::logicbundle
{
inline ProjectScan::FileResult read (const std::filesystem::path& bundle)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readLogicFile (juce::File (bundle.string()), nullptr, &noChoices, {});
}

inline std::size_t notesOf (const Clip& clip)
{
    std::size_t notes = 0;
    for (const auto& content : clip.contents)
        if (content.kind == ContentKind::notes)
            notes += content.notes.size();
    for (const auto& inner : clip.innerClips)
        notes += notesOf (inner);
    return notes;
}

/** A MIDI region's clip, even one without notes. */
inline bool holdsNotes (const Clip& clip)
{
    return std::any_of (clip.contents.begin(), clip.contents.end(), [] (const Content& c) { return c.kind == ContentKind::notes; });
}

inline bool playsAFile (const Clip& clip)
{
    return std::any_of (clip.contents.begin(), clip.contents.end(), [] (const Content& c) { return ! c.audioPath.empty(); });
}
} // namespace tonvik::test::logicbundle
