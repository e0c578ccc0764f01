/*
 * Builds the set's tracks from the plan, using the template's first audio and MIDI track and a
 * separate group template as prototypes. Each plan track is copied from a prototype, given new
 * automation ids, filled with clips and devices, and then named, routed and mixed by TrackWriting.
 * The finished elements wait outside the tree until the whole plan has been walked, then replace
 * the two source tracks. Output routing and the list of unplaced plugin states come last, because
 * they depend on which tracks were written.
 */
#include "Export/Ableton/AbletonTrackXml.h"

#include "Core/Encoders/Plan/TrackGroups.h"
#include "Core/Bytes/NumberText.h"
#include "Export/Ableton/AbletonClipXml.h"
#include "Export/Ableton/AbletonOutputTarget.h"
#include "Export/Ableton/AbletonPluginXml.h"
#include "Export/Ableton/AbletonSetXml.h"
#include "Export/Run/ExportPlanFacts.h"
#include "Library/Database/QueryHelpers.h"

#include <algorithm>
#include <memory>
#include <set>

using abletonXml::childPath;
using abletonXml::number;
using abletonXml::setValue;
using exportPlanFacts::hasContentWord;

namespace
{
// Linear gains, not decibels: 10^(6/20) is about 1.995 and 10^(-70/20) about 0.000316.
constexpr double maxLiveVolume = 1.99526238;
constexpr double minLiveVolume = 0.0003162277571;
constexpr const char* mainTrackKey = "als_main_track";

std::int64_t idOf (const juce::XmlElement* element)
{
    // An "Id" that does not start with a number also gives 0.
    return element != nullptr ? element->getStringAttribute ("Id").getLargeIntValue() : 0;
}

juce::XmlElement* masterOf (juce::XmlElement& liveSet)
{
    if (auto* master = liveSet.getChildByName ("MasterTrack"))
        return master;

    return liveSet.getChildByName ("MainTrack");
}

/** What one call of the track writer keeps while it walks the plan. */
struct TrackWriting
{
    TrackWriting (const tonvikExport::Plan& p, const tonvikExport::TrackGroups& g, AbletonSetWriteResult& r)
        : plan (p), groups (g), result (r), groupIds (p.tracks.size(), -1), elementsPerTrack (p.tracks.size())
    {
    }

    // Held by reference, so the plan, the groups and the result must outlive this object.
    const tonvikExport::Plan& plan;
    const tonvikExport::TrackGroups& groups;
    AbletonSetWriteResult& result;
    // Two separate counters: nextTrackId numbers the track elements themselves, nextId the
    // automation targets inside them.
    std::int64_t nextTrackId = 0;
    std::int64_t nextId = 0;
    // One entry per plan track, -1 for those that are not groups.
    std::vector<std::int64_t> groupIds;
    // A plan track with both audio and notes has two elements here, one that was skipped has none.
    // The pointers stay valid when ownership passes from `written` to the set, because the
    // elements themselves are not copied.
    std::vector<std::vector<juce::XmlElement*>> elementsPerTrack;

    /** Owned until they move into the set, in writing order. */
    std::vector<std::unique_ptr<juce::XmlElement>> written;
    // Keys of the tracks whose plugin states went through writeAbletonPlugins; the last loop of
    // writeAbletonTracks reports the states of all other keys.
    std::set<std::string> keysWithDevices;

    void header (juce::XmlElement& element, std::size_t i)
    {
        const auto& track = plan.tracks[i];
        // A group uses the id reserved for it, any other element takes the next one. Call this
        // once per element: the audio and MIDI halves of one plan track need different ids.
        const auto id = groups.isGroup[i] ? groupIds[i] : nextTrackId++;
        element.setAttribute ("Id", juce::String (id));
        setValue (&element, "Name/EffectiveName", QueryHelpers::utf8 (track.name));
        setValue (&element, "Name/UserName", QueryHelpers::utf8 (track.name));

        const auto parent = groups.parentIndex[i];
        setValue (&element, "TrackGroupId", juce::String (parent >= 0 ? groupIds[static_cast<std::size_t> (parent)] : -1));

        if (auto* routing = childPath (&element, "DeviceChain/AudioOutputRouting"))
        {
            setValue (routing, "Target", parent >= 0 ? "AudioOut/GroupTrack" : "AudioOut/Master");
            setValue (routing, "UpperDisplayString", parent >= 0 ? "Group" : "Master");
            setValue (routing, "LowerDisplayString", "");
        }

        writeMixer (element, track.name, track.volume, track.pan, result);
    }

    void record (std::unique_ptr<juce::XmlElement> element, std::size_t i)
    {
        elementsPerTrack[i].push_back (element.get());
        written.push_back (std::move (element));
    }

    void devices (juce::XmlElement& element, std::size_t i)
    {
        writeAbletonPlugins (element, plan.tracks[i], plan, nextId, result);

        // An empty key names no track: such states are listed as not exported.
        if (! plan.tracks[i].id.empty())
            keysWithDevices.insert (plan.tracks[i].id);
    }
};

void writeMasterMixer (juce::XmlElement& liveSet, const std::string& name, std::optional<double> volume, std::optional<double> pan,
                       AbletonSetWriteResult& result)
{
    if (auto* master = masterOf (liveSet))
        writeMixer (*master, name, volume, pan, result);
}

std::optional<double> numberOf (const std::optional<std::string>& text)
{
    // A missing or unreadable text gives no value, and writeMixer then leaves the template's
    // setting in place.
    return text ? tonvik::readFiniteDouble (*text) : std::nullopt;
}
} // namespace

void writeMixer (juce::XmlElement& trackElement, const std::string& name, std::optional<double> volume, std::optional<double> pan,
                 AbletonSetWriteResult& result)
{
    auto* mixer = childPath (&trackElement, "DeviceChain/Mixer");

    if (mixer == nullptr)
        return;

    if (volume)
    {
        if (*volume > maxLiveVolume)
            addOmitted (result, name, TRANS ("Volume above +6 dB was limited to +6 dB").toStdString());

        if (*volume < minLiveVolume)
            addOmitted (result, name, TRANS ("Volume below -70 dB was raised to -70 dB").toStdString());

        // A NaN fails both comparisons above and passes through the clamp, so it arrives as an
        // empty text and becomes gain 1. An infinite volume is limited like any other.
        const auto text = number (std::clamp (*volume, minLiveVolume, maxLiveVolume));
        setValue (mixer, "Volume/Manual", text.isEmpty() ? juce::String ("1") : text);
    }

    if (pan)
    {
        // The plan counts pan from 0 to 1 and Live from -1 to 1: 0.25 becomes -0.5 and 0.5 the
        // centre, 0. A value that is not finite also gives the centre.
        const auto text = number (2 * *pan - 1);
        setValue (mixer, "Pan/Manual", text.isEmpty() ? juce::String ("0") : text);
    }
}

bool writeAbletonTracks (juce::XmlElement& liveSet, const tonvikExport::Plan& plan, const juce::File& file,
                         const juce::String& groupTemplateText, AbletonNoteEvents& noteEvents, AbletonSetWriteResult& result)
{
    auto* tracks = liveSet.getChildByName ("Tracks");
    auto* audioSource = tracks != nullptr ? tracks->getChildByName ("AudioTrack") : nullptr;
    auto* midiSource = tracks != nullptr ? tracks->getChildByName ("MidiTrack") : nullptr;

    if (audioSource == nullptr || midiSource == nullptr)
        return false;

    // The prototypes keep the template's target ids, so each copy must pass through
    // renewCopiedTrackTargets, or two tracks would share automation targets.
    const juce::XmlElement audioPrototype (*audioSource);
    const juce::XmlElement midiPrototype (*midiSource);
    const auto groupPrototype = juce::parseXML (groupTemplateText);

    if (groupPrototype == nullptr || ! groupPrototype->hasTagName ("GroupTrack") || liveSet.getChildByName ("NextPointeeId") == nullptr)
        return false;

    const auto groups = tonvikExport::groupTracks (plan.tracks);
    TrackWriting writing (plan, groups, result);
    // One above the larger id of the two source tracks: 8 and 12 give 13.
    writing.nextTrackId = std::max (idOf (audioSource), idOf (midiSource)) + 1;
    writing.nextId = abletonNextPointeeId (liveSet);

    for (const auto orphan : groups.orphans)
        addOmitted (result, plan.tracks[orphan].name, TRANS ("Track was not grouped because its parent is missing or invalid").toStdString());

    for (const auto broken : groups.brokenGroups)
        addOmitted (result, plan.tracks[broken].name,
                    TRANS ("Group track was written without grouping because its children are not contiguous").toStdString());

    // Children name their group's id, so every group takes its id before any other track.
    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
        if (groups.isGroup[i])
            writing.groupIds[i] = writing.nextTrackId++;

    const auto setFolder = file.getParentDirectory();
    const auto isBroken = [&] (std::size_t i)
    { return std::find (groups.brokenGroups.begin(), groups.brokenGroups.end(), i) != groups.brokenGroups.end(); };

    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        const auto& track = plan.tracks[i];
        const bool hasNotes = ! track.notes.empty();
        const bool hasAudio = ! track.audioSections.empty();

        if (groups.isGroup[i])
        {
            if (hasNotes || hasAudio)
                addOmitted (result, track.name, TRANS ("Group track content was not exported").toStdString());

            // Groups get no devices, so plugin states that belong to one are reported by the last
            // loop.
            auto group = std::make_unique<juce::XmlElement> (*groupPrototype);
            renewCopiedTrackTargets (*group, writing.nextId);
            writing.header (*group, i);
            writing.record (std::move (group), i);
            continue;
        }

        if (! hasNotes && ! hasAudio)
        {
            // Without clips of its own, a track whose content is "tracks" is the main track or a
            // return. A broken group is let through, so that it still becomes an ordinary track
            // below.
            if (hasContentWord (track.contentType, "tracks") && ! isBroken (i))
            {
                // Only the mixer values are carried over to the set's master track; no new element
                // is made.
                if (track.id == mainTrackKey)
                    writeMasterMixer (liveSet, track.name, track.volume, track.pan, result);
                else
                    addOmitted (result, track.name, TRANS ("Return track was not exported").toStdString());

                continue;
            }

            if (hasContentWord (track.contentType, "audio") && track.midiSections.empty())
            {
                auto audio = std::make_unique<juce::XmlElement> (audioPrototype);
                renewCopiedTrackTargets (*audio, writing.nextId);

                // replaceAudioClips is not called for an empty track, so whatever the prototype
                // has on its timeline must be removed here.
                if (auto* events = childPath (audio.get(), "DeviceChain/MainSequencer/Sample/ArrangerAutomation/Events"))
                    events->deleteAllChildElements();

                writing.devices (*audio, i);
                writing.header (*audio, i);
                writing.record (std::move (audio), i);
                continue;
            }
        }

        if (hasAudio)
        {
            auto audio = std::make_unique<juce::XmlElement> (audioPrototype);
            renewCopiedTrackTargets (*audio, writing.nextId);

            // On failure the tracks built so far are still owned by `written` and are freed with
            // it; the set's "Tracks" element has not been changed yet.
            if (! replaceAudioClips (*audio, track.audioSections, setFolder, track.muted, plan.baseTempo, plan.numerator,
                                     plan.denominator, result))
                return false;

            // The devices of a track go on one element only. With notes present that is the MIDI
            // track made further down.
            if (! hasNotes)
                writing.devices (*audio, i);

            writing.header (*audio, i);
            writing.record (std::move (audio), i);

            if (! hasNotes && track.midiSections.empty())
                continue;
        }

        // Sections without notes after audio: the devices already sit on the audio track.
        const bool devicesWritten = hasAudio && ! hasNotes;

        // Also reached by tracks that have no notes, no audio and no matching content type; they
        // become MIDI tracks.
        auto midi = std::make_unique<juce::XmlElement> (midiPrototype);
        renewCopiedTrackTargets (*midi, writing.nextId);

        if (! writeAbletonMidiClips (*midi, track, plan, noteEvents, result))
            return false;

        if (! devicesWritten)
            writing.devices (*midi, i);
        writing.header (*midi, i);
        writing.record (std::move (midi), i);
    }

    // The sources go first, so the new tracks fill positions 0, 1, 2 and so on, ahead of whatever
    // else the template keeps in "Tracks". From here on the set owns the elements.
    tracks->removeChildElement (audioSource, true);
    tracks->removeChildElement (midiSource, true);

    for (std::size_t position = 0; position < writing.written.size(); ++position)
        tracks->insertChildElement (writing.written[position].release(), static_cast<int> (position));

    const bool hasMainTrack = std::any_of (plan.tracks.begin(), plan.tracks.end(),
                                           [] (const tonvikExport::Track& track) { return track.id == mainTrackKey; });

    // A main track in the plan takes precedence; the master channel's volume and pan are used only
    // without one.
    if (! hasMainTrack)
        for (const auto& channel : plan.channels)
            if (channel.role == "master")
                writeMasterMixer (liveSet, channel.name && ! channel.name->empty() ? *channel.name : "Master", numberOf (channel.volume),
                                  numberOf (channel.pan), result);

    // Must follow the loop over the tracks, since elementsPerTrack is complete only then.
    writeAbletonOutputTargets (plan, groups, writing.elementsPerTrack, result);
    // Stored back because renumberAbletonTargets and writeLocators read their starting id from the
    // set.
    liveSet.getChildByName ("NextPointeeId")->setAttribute ("Value", juce::String (writing.nextId));

    for (const auto& state : plan.pluginStates)
    {
        // States of these tracks were already placed or reported by writeAbletonPlugins, and
        // counting them again would report them twice.
        if (writing.keysWithDevices.count (state.trackKey) > 0)
            continue;

        ++result.pluginsOmitted;
        result.omitted.push_back ({ state.deviceName.empty() ? "Plugin" : state.deviceName,
                                    state.reason.empty() ? TRANS ("Track was not exported").toStdString() : state.reason, {} });
    }

    return true;
}
