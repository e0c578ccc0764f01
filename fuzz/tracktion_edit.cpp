// Any bytes as a Tracktion edit in either form: the direct road and the tree's give the same
// edit or the same error; an edit that reads keeps its clips on valid
// tracks and converts to a project whose head is in place; a file found for every audio
// reference lands in the reference's own clip, and the check and the model conversion take the
// result without crashing; the plugin states of an export come one per device.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Tracktion/TracktionAudio.h"
#include "Core/Formats/Tracktion/TracktionConversion.h"
#include "Core/Formats/Tracktion/TracktionEditReader.h"
#include "Core/Formats/Tracktion/TracktionPluginStateReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{
std::size_t countNamed (const tonvik::XmlNode& node, std::string_view name)
{
    std::size_t count = node.name == name ? 1 : 0;
    for (const auto& child : node.children)
        count += countNamed (child, name);
    return count;
}

/** The edit with its unread numbers (NaN, never equal to themselves) given one value, so that
    two reads of one file compare equal. */
tonvik::TracktionEdit comparable (tonvik::TracktionEdit edit)
{
    const auto settle = [] (double& number)
    {
        if (std::isnan (number))
            number = -1.0e300;
    };
    for (auto& tempo : edit.tempos)
    {
        settle (tempo.startBeat);
        settle (tempo.bpm);
    }
    for (auto& signature : edit.signatures)
        settle (signature.startBeat);
    return edit;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readTracktionEdit (data, size);
    if (read.edit.has_value() == ! read.error.empty())
        std::abort();
    if (const auto throughTree = tonvik::readTracktionEditThroughTree (data, size);
        throughTree.error != read.error || throughTree.edit.has_value() != read.edit.has_value()
        || (read.edit && comparable (*read.edit) != comparable (*throughTree.edit)))
        std::abort();
    if (! read.edit)
        return 0;
    const auto& edit = *read.edit;
    for (const auto& clip : edit.clips)
        if (clip.track >= edit.tracks.size())
            std::abort();
    for (std::size_t i = 0; i < edit.folders.size(); ++i)
        if (edit.folders[i].parent && *edit.folders[i].parent >= i)
            std::abort();
    if (tonvik::readTracktionPluginStates (data, size).size() != edit.devices.size())
        std::abort();

    auto conversion = tonvik::convertTracktion (edit);
    if (! conversion.project || conversion.project->children.size() < 3 || conversion.project->children.front().name != "Application")
        std::abort();
    std::vector<tonvik::TracktionAudioResolution> resolutions (conversion.audio.size());
    for (std::size_t i = 0; i < resolutions.size(); ++i)
    {
        resolutions[i].path = "/fuzz/audio.wav";
        resolutions[i].header = tonvik::AudioHeader { "wav", "pcm", 48000, 2, 48000, 16 };
    }
    if (! tonvik::applyTracktionAudio (conversion.audio, resolutions, *conversion.project, conversion.findings).empty()
        || countNamed (*conversion.project, "Audio") != resolutions.size())
        std::abort();
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.tracktionedit", "tracktion", "00", 0, 0 });
    return 0;
}
