/*
 * Goes through the audio tracks of a Live set twice, for arrangement clips and then for session
 * slots, and adds the clips it can read to the project tree. Both passes share the tempo text, the
 * set path and the counts, and record each placed clip as a path of child indices, which stays
 * valid when later siblings are appended. The session pass needs the scenes to be in the project
 * already and pairs slots with scenes by position. An error there ends the work, but what was
 * placed before it stays in the project.
 */
#include "Core/Formats/Ableton/AbletonAudio.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/AudioFindings.h"
#include "Core/Formats/Ableton/LiveAudioClip.h"
#include "Core/Formats/Ableton/LiveScenes.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Formats/Ableton/LiveTracks.h"
#include "Core/Formats/Ableton/SessionMidi.h"
#include "Core/Bytes/NumberText.h"

#include <set>

namespace tonvik
{
using namespace ableton;

namespace
{
/** What every audio clip of a pass is read with. */
struct PassInputs
{
    // Borrowed, so the caller's string must outlive this struct.
    const std::string& setPath;
    std::string tempoText;
    bool tempoVaries = false;
};

// A MasterTrack whose mixer has no Tempo does not end the search: MainTrack is tried next, then
// the set's own Mixer.
const XmlNode* tempoNode (const XmlNode* liveSet)
{
    for (const auto name : { "MasterTrack", "MainTrack" })
        if (const auto* track = firstChild (liveSet, name))
            if (const auto* tempo = firstChild (mixerOf (*track), "Tempo"))
                return tempo;

    return path (liveSet, { "Mixer", "Tempo" });
}

PassInputs passInputs (const XmlNode* liveSet, const std::string& setPath)
{
    const auto* tempo = tempoNode (liveSet);
    const auto* fixed = fixedValueText (tempo);
    return { setPath, fixed != nullptr ? *fixed : std::string(), abletonTempoVaries (tempo) };
}

// Creates the child when none has the name, at the front if `first` is set. Creating one can move
// its siblings, so references to other children of `parent` must not be kept across the call.
XmlNode& childNamed (XmlNode& parent, std::string_view name, bool first)
{
    for (auto& child : parent.children)
        if (child.name == name)
            return child;

    if (first)
        return *parent.children.insert (parent.children.begin(), element (std::string (name)));

    return parent.children.emplace_back (element (std::string (name)));
}

// Works by pointer distance, so `child` must be an element of `parent.children` itself, not a copy
// or a deeper node.
std::size_t indexIn (const XmlNode& parent, const XmlNode& child)
{
    return static_cast<std::size_t> (&child - parent.children.data());
}

std::string number (std::size_t n)
{
    return std::to_string (n);
}

void addArrangementAudio (const std::vector<NumberedTrack>& tracks, XmlNode& project, const PassInputs& inputs,
                          AudioCounts& counts, std::vector<ImportFinding>& findings, std::vector<SampleReference>& references)
{
    for (const auto& numbered : tracks)
    {
        if (numbered.track->name != "AudioTrack")
            continue;

        const auto i = numbered.position;
        const auto clips = children (path (numbered.track, { "DeviceChain", "MainSequencer", "Sample", "ArrangerAutomation", "Events" }),
                                     "AudioClip");

        // Leaving here, before childNamed, keeps a track without clips from creating an empty lane
        // or an empty Arrangement.
        if (clips.empty())
            continue;

        auto& arrangement = childNamed (project, "Arrangement", false);
        auto& lanes = childNamed (arrangement, "Lanes", true);
        lanes.children.push_back (element ("Clips", { { "track", "als_track_" + number (i) } }));
        // Taken once Lanes exists, as inserting it at the front shifts the other children. With
        // Lanes at index 0 and two lanes already in it, this track's third placed clip gets the
        // path {0, 2, 2}.
        const auto lanesIndex = indexIn (arrangement, lanes);
        const auto clipsIndex = lanes.children.size() - 1;

        for (std::size_t j = 0; j < clips.size(); ++j)
        {
            SampleReference reference;
            reference.container = "Arrangement";
            auto read = readAudioClip (*clips[j], i, j, "arrangement/" + number (i) + "/" + number (j), inputs.setPath,
                                       inputs.tempoText, inputs.tempoVaries, counts, findings, reference);

            if (! read.clip)
            {
                // The message counts from 1: position 0 and clip index 2 read as "1/3" here, but
                // as "arrangement/0/2" in the text given to readAudioClip.
                findings.push_back ({ tonvik::finding ("ableton_clip_ausgeschlossen"),
                                      "Arrangement audio clip " + number (i + 1) + "/" + number (j + 1) + " excluded: " + read.error, 1 });
                continue;
            }

            auto& lane = lanes.children[clipsIndex];
            // The last index is the lane's size before the push, so refused clips leave no gap: if
            // clip 0 is refused, clip 1 gets index 0.
            reference.nodePath = { lanesIndex, clipsIndex, lane.children.size() };
            lane.children.push_back (std::move (*read.clip));
            references.push_back (std::move (reference));
        }
    }
}

// Gives positions among all children, not among the scenes alone: a Scene, another element and a
// Scene give {0, 2}.
std::vector<std::size_t> targetSceneIndices (const XmlNode* scenes)
{
    std::vector<std::size_t> indices;

    if (scenes != nullptr)
        for (std::size_t k = 0; k < scenes->children.size(); ++k)
            if (scenes->children[k].name == "Scene")
                indices.push_back (k);

    return indices;
}

XmlNode* firstNamed (XmlNode& parent, std::string_view name)
{
    for (auto& child : parent.children)
        if (child.name == name)
            return &child;

    return nullptr;
}

std::string addSessionAudio (const XmlNode* liveSet, XmlNode& project, const std::vector<NumberedTrack>& tracks,
                             const PassInputs& inputs, AudioCounts& counts, std::vector<ImportFinding>& findings,
                             std::vector<SampleReference>& references)
{
    std::vector<const XmlNode*> sourceList;

    if (auto error = sourceScenes (liveSet, sourceList); ! error.empty())
        return error;

    auto* scenes = firstNamed (project, "Scenes");
    const auto targets = targetSceneIndices (scenes);
    const auto sceneCount = sourceList.size();

    // Equal counts make targets[s] valid for every slot below. They also cover a null `scenes`: it
    // gives 0 targets, so the slot loop that dereferences it never runs.
    if (sceneCount != targets.size())
        return "Session audio: " + number (sceneCount) + " source scenes, " + number (targets.size()) + " target scenes";

    for (const auto& numbered : tracks)
    {
        if (numbered.track->name != "AudioTrack")
            continue;

        const auto i = numbered.position;
        const auto slots = children (path (numbered.track, { "DeviceChain", "MainSequencer", "ClipSlotList" }), "ClipSlot");

        if (slots.size() != sceneCount)
            return "Session audio track " + number (i) + ": " + number (slots.size()) + " ClipSlots, " + number (sceneCount) + " scenes";

        // Kept per track, so the same slot ID may occur on two tracks.
        std::set<std::string> seenIds;

        for (std::size_t s = 0; s < slots.size(); ++s)
        {
            const SlotLabel label { "audio", i, s };

            // A missing or empty ID is only counted, while a repeated one ends the whole pass.
            if (const auto* id = slots[s]->findAttribute ("Id"); id == nullptr || id->empty())
                ++counts.slotsWithoutId;
            else if (! seenIds.insert (*id).second)
                return label.text() + ": duplicate ID " + *id;

            auto& scene = scenes->children[targets[s]];
            auto* lane = firstNamed (scene, "Lanes");

            if (lane == nullptr)
                return "Session audio scene " + number (s) + ": Lanes is missing";

            auto out = element ("ClipSlot", { { "id", "als_session_slot_" + number (i) + "_" + number (s) },
                                              { "track", "als_track_" + number (i) } });
            std::string error;
            const auto* inner = exactChild (slots[s], "ClipSlot", label, error);
            const auto* value = inner != nullptr ? exactChild (inner, "Value", label, error) : nullptr;

            // Covers both lookups: when the inner ClipSlot fails, Value is not looked up, and
            // `error` still holds the first failure.
            if (value == nullptr)
                return error;

            const auto [clip, clipCount] = childrenNamed (value, "AudioClip");

            if (clipCount > 1)
                return label.text() + ": " + number (clipCount) + " AudioClips";

            if (clipCount == 1)
            {
                SampleReference reference;
                reference.container = "Scenes";
                // Names the place `out` takes only when it is pushed below, so nothing else may be
                // added to the lane before that. With the scene at child 1, Lanes at 0 and two
                // slots present, the path is {1, 0, 2, 0}; the last 0 is the clip inside its slot.
                reference.nodePath = { targets[s], indexIn (scene, *lane), lane->children.size(), 0 };
                auto read = readAudioClip (*clip, i, s, "session/" + number (i) + "/" + number (s), inputs.setPath,
                                           inputs.tempoText, inputs.tempoVaries, counts, findings, reference);

                if (read.clip)
                {
                    out.children.push_back (std::move (*read.clip));
                    references.push_back (std::move (reference));
                }
                else
                {
                    findings.push_back ({ tonvik::finding ("ableton_clip_ausgeschlossen"),
                                          "Session audio clip " + number (i + 1) + "/" + number (s + 1) + " excluded: " + read.error, 1 });
                }
            }

            // Empty slots and those with a refused clip are added too, so each scene gets a slot
            // for every audio track.
            lane->children.push_back (std::move (out));
        }
    }

    return {};
}
} // namespace

bool abletonTempoVaries (const XmlNode* tempo)
{
    const auto manual = numberOf (fixedValueText (tempo));
    const auto events = children (path (tempo, { "ArrangerAutomation", "Events" }), "FloatEvent");

    // Tested before the fixed value, so a tempo without events counts as steady even when that
    // value does not read.
    if (events.empty())
        return false;

    if (! manual)
        return true;

    // Compared exactly, without tolerance: with a fixed 120, events of 120 and 120.5 count as
    // varying.
    for (const auto* event : events)
        if (const auto value = numberOf (event->findAttribute ("Value")); ! value || *value != *manual)
            return true;

    return false;
}

std::string addAbletonAudio (const XmlNode& root, XmlNode& project, const std::string& setPath,
                             std::vector<ImportFinding>& findings, std::vector<SampleReference>& references)
{
    const auto* liveSet = firstChild (&root, "LiveSet");
    const auto tracks = numberedTracks (liveSet);
    AudioCounts counts;
    counts.transpositionSource = &root;
    const auto inputs = passInputs (liveSet, setPath);

    // Runs before the session pass looks up Scenes: adding Arrangement can move the project's
    // children and would leave an earlier pointer to Scenes dangling.
    addArrangementAudio (tracks, project, inputs, counts, findings, references);

    if (auto error = addSessionAudio (liveSet, project, tracks, inputs, counts, findings, references); ! error.empty())
        return error;

    countExcludedAudio (liveSet, counts);
    addAudioFindings (counts, findings);
    return {};
}
} // namespace tonvik
