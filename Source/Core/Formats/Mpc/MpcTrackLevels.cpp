/*
 * Adds mixer channels to the project structure from the volume, pan and routing of drum and
 * keygroup programs. Each program's settings are worked out once and then attached to every track
 * listed for it. Submixes that were routed to are gathered on the way and appended at the end.
 */
#include "Core/Formats/Mpc/MpcTrackLevels.h"

#include "Core/Formats/Mpc/MpcAudioClips.h"
#include "Core/Formats/Mpc/MpcXml.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <set>

namespace tonvik::mpc
{
namespace
{
// The program volume that the MPC shows as 0 dB.
constexpr double unityVolume = 0.707946;

XmlNode levelNode (const std::string& name, const std::string& unit, const std::string& value)
{
    return xmlElement (name, { { "unit", unit }, { "value", value } });
}

// A missing child and an unreadable number both give nothing, so the callers simply leave that
// setting out.
std::optional<double> numberOf (const XmlNode& element, std::string_view name)
{
    const auto text = childText (element, name);
    return text ? readFiniteDouble (*text) : std::nullopt;
}
} // namespace

void addMpcTrackLevels (const MpcInput& input, const ProgramTracks& programTracks, std::vector<XmlNode>& structureElements)
{
    const auto files = readPrograms (input);
    std::set<std::int32_t> usedSubmixes;
    for (const auto& program : files.programs)
    {
        if ((program.type != "Drum" && program.type != "Keygroup") || ! programHasTracks (program, files, programTracks))
            continue;
        const auto& element = *program.element;

        std::vector<XmlNode> levels;
        if (const auto volume = numberOf (element, "Volume"); volume && *volume > 0.0 && *volume <= 1.0)
        {
            // The gain is the square of the volume relative to unity: 0.707946 gives 1, half of it
            // (0.353973) gives 0.25, and the full 1.0 gives about 1.995261.
            const auto ratio = *volume / unityVolume;
            const auto gain = ratio * ratio;
            // Smaller gains could round to 0 at six decimals, so they get no "Volume" at all.
            if (gain >= 0.000001)
                levels.push_back (levelNode ("Volume", "linear", beatText (std::round (gain * 1000000.0) / 1000000.0)));
        }
        if (const auto pan = numberOf (element, "Pan"); pan && *pan >= 0.0 && *pan <= 1.0)
            levels.push_back (levelNode ("Pan", "normalized", beatText (*pan)));

        AttributeList destination;
        if (const auto* route = firstChild (element, "AudioRoute"))
        {
            const auto target = numberOf (*route, "AudioRoute");
            const auto subIndex = numberOf (*route, "AudioRouteSubIndex");
            // Only this one route becomes a destination. Testing that submix 1 has a name also
            // guarantees that the at() lookup at the end finds it.
            if (target && subIndex && *target == 1.0 && *subIndex == 0.0 && input.project.submixNames.contains (1))
            {
                destination.emplace_back ("destination", "mpc_submix_1");
                usedSubmixes.insert (1);
            }
        }
        // Tracks of a program with nothing to say get no empty "Channel".
        if (levels.empty() && destination.empty())
            continue;

        for (const auto& id : programTracks.at (program.programName))
        {
            for (auto& track : structureElements)
            {
                // The first element with the id takes the channel, and the search goes on with the
                // next id.
                const auto* trackId = track.findAttribute ("id");
                if (trackId == nullptr || *trackId != id)
                    continue;
                track.children.push_back (xmlElement ("Channel", destination, levels));
                break;
            }
        }
    }
    // The set yields one channel per submix, however many programs route to it.
    for (const auto number : usedSubmixes)
        structureElements.push_back (xmlElement ("Channel", { { "id", "mpc_submix_" + std::to_string (number) },
                                                              { "role", "submix" },
                                                              { "name", input.project.submixNames.at (number) } }));
}
} // namespace tonvik::mpc
