/*
 * Builds the project's XML tree from the plan: application, transport, structure and arrangement.
 * Ids come first, because elements refer to each other by id: channels get theirs before any is
 * written, and tracks get theirs as they are created. Destinations are therefore settled in two
 * passes, first against the channels and the parent group, then against the tracks once they all
 * exist. Raw element pointers kept along the way point into the tree that the returned project
 * owns, and the lists holding them are indexed by plan position.
 */
#include "Export/DawProject/DawProjectStructure.h"

#include "Core/Encoders/Plan/TrackGroups.h"
#include "Core/Bytes/NumberText.h"
#include "Export/DawProject/DawProjectArrangement.h"
#include "Export/DawProject/DawProjectPluginWriter.h"
#include "Export/Run/ExportPlanFacts.h"
#include "Library/Database/QueryHelpers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
using exportPlanFacts::hasContentWord;
// Linear gain, where 1 leaves the level unchanged: 20 * log10(2) is about 6.02, hence the +6 dB in
// the message.
constexpr double maxTrackVolume = 2;

/** The mixer roles the schema allows; a channel imported with another role is written without one. */
bool isSchemaRole (const std::string& role)
{
    return role == "regular" || role == "master" || role == "effect" || role == "submix" || role == "vca";
}

// Actual content and the declared words both count, so an empty track declared as audio still
// gives "audio". With neither, the answer is "notes".
juce::String contentTypeOf (const tonvikExport::Track& track)
{
    const bool audio = ! track.audioSections.empty() || hasContentWord (track.contentType, "audio");
    const bool notes = ! track.notes.empty() || hasContentWord (track.contentType, "notes");

    if (audio && notes)
        return "audio notes";

    return audio ? "audio" : "notes";
}

juce::XmlElement* addParameter (juce::XmlElement& parent, const char* name, DawProjectWriterIds& ids)
{
    auto* parameter = parent.createNewChildElement (name);
    parameter->setAttribute ("id", ids.take());
    return parameter;
}

// Fills `elements` with one entry per channel in plan order, because makeProject later looks them
// up by channel index. channelIds must already hold every dawId, or at() throws.
void writeChannels (juce::XmlElement& structure, const tonvikExport::Plan& plan, const std::map<std::string, juce::String>& channelIds,
                    DawProjectWriterIds& ids, std::vector<juce::XmlElement*>& elements)
{
    for (const auto& channel : plan.channels)
    {
        auto* element = structure.createNewChildElement ("Channel");
        element->setAttribute ("id", channelIds.at (channel.dawId));

        if (channel.name)
            element->setAttribute ("name", QueryHelpers::utf8 (*channel.name));

        if (channel.role && isSchemaRole (*channel.role))
            element->setAttribute ("role", QueryHelpers::utf8 (*channel.role));

        if (channel.color)
            element->setAttribute ("color", QueryHelpers::utf8 (*channel.color));

        // A key that names no channel is left out for now; makeProject tries it against the tracks
        // once they exist.
        if (channel.destination)
            if (const auto target = channelIds.find (*channel.destination); target != channelIds.end())
                element->setAttribute ("destination", target->second);

        // Only the exact texts "1" and "true" mean muted; any other text writes "false".
        if (channel.muted)
            addParameter (*element, "Mute", ids)->setAttribute ("value", *channel.muted == "1" || *channel.muted == "true" ? "true" : "false");

        if (channel.pan)
        {
            auto* pan = addParameter (*element, "Pan", ids);
            pan->setAttribute ("unit", "normalized");
            pan->setAttribute ("value", QueryHelpers::utf8 (*channel.pan));
        }

        if (channel.volume)
        {
            auto* volume = addParameter (*element, "Volume", ids);
            volume->setAttribute ("unit", "linear");
            volume->setAttribute ("value", QueryHelpers::utf8 (*channel.volume));
        }

        elements.push_back (element);
    }
}

void writeLevels (juce::XmlElement& channel, const tonvikExport::Track& track, DawProjectWriterIds& ids, DawProjectWriteResult& result)
{
    addParameter (channel, "Mute", ids)->setAttribute ("value", track.muted ? "true" : "false");

    if (track.pan)
    {
        auto* pan = addParameter (channel, "Pan", ids);
        pan->setAttribute ("max", "1");
        pan->setAttribute ("min", "0");
        pan->setAttribute ("unit", "normalized");
        pan->setAttribute ("value", std::isfinite (*track.pan) ? dawProjectNumber (*track.pan) : juce::String ("0"));
    }

    if (track.volume)
    {
        auto* volume = addParameter (channel, "Volume", ids);
        volume->setAttribute ("max", "2");
        volume->setAttribute ("min", "0");
        volume->setAttribute ("unit", "linear");
        // A volume of 2.5 is written as 2 and listed in the result, while 2 itself passes without
        // a notice.
        const auto limited = std::min (*track.volume, maxTrackVolume);
        const auto text = dawProjectNumber (limited);
        // The text is empty when plainNumberText gives no value; "0" keeps the attribute a number.
        volume->setAttribute ("value", text.isEmpty() ? juce::String ("0") : text);

        if (*track.volume > maxTrackVolume)
            addOmitted (result, track.name, TRANS ("Volume above +6 dB was limited to +6 dB").toStdString());
    }
}
} // namespace

// 120.0 takes the short path and gives "120"; 0.5 goes to plainNumberText. Below 2^53 a whole
// double fits the 64-bit integer exactly, and NaN and infinity fail the first comparison, so they
// are never cast. The result is empty when plainNumberText has no text for the value, so callers
// that need a number must handle that.
juce::String dawProjectNumber (double value)
{
    // Whole numbers, the most common positions and lengths, need no search for digits.
    if (std::abs (value) < 9007199254740992.0 && value == std::floor (value))
        return juce::String (static_cast<juce::int64> (value));

    return QueryHelpers::utf8 (tonvik::plainNumberText (value).value_or (std::string()));
}

std::unique_ptr<juce::XmlElement> makeProject (const tonvikExport::Plan& plan, DawProjectSampleMode sampleMode,
                                               const juce::File& projectFolder, DawProjectArchive& archive, DawProjectWriteResult& result,
                                               xmlText::LateChildren& late)
{
    // One id source is passed by reference through the whole build; a second one could repeat ids
    // that the references rely on.
    DawProjectWriterIds ids;
    auto project = std::make_unique<juce::XmlElement> ("Project");
    project->setAttribute ("version", "1.0");

    auto* application = project->createNewChildElement ("Application");
    application->setAttribute ("name", "Tonvik");
    application->setAttribute ("version", "1.0");

    auto* transport = project->createNewChildElement ("Transport");
    auto* tempo = transport->createNewChildElement ("Tempo");
    const auto tempoId = ids.take();
    tempo->setAttribute ("id", tempoId);
    tempo->setAttribute ("name", "Tempo");
    tempo->setAttribute ("unit", "bpm");
    tempo->setAttribute ("value", dawProjectNumber (plan.baseTempo));
    auto* signature = transport->createNewChildElement ("TimeSignature");
    const auto signatureId = ids.take();
    signature->setAttribute ("id", signatureId);
    signature->setAttribute ("numerator", plan.numerator);
    signature->setAttribute ("denominator", plan.denominator);

    auto* structure = project->createNewChildElement ("Structure");

    // Every channel's id is known before any channel is written, so destinations can point forwards.
    std::map<std::string, juce::String> channelIds;

    for (const auto& channel : plan.channels)
        channelIds.emplace (channel.dawId, ids.take());

    std::vector<juce::XmlElement*> channelElements;
    writeChannels (*structure, plan, channelIds, ids, channelElements);

    // Runs after Structure is created, so Arrangement follows it in the document. Tracks created
    // later still land inside Structure through the pointer kept above.
    auto& topLanes = writeArrangementHead (*project, plan, tempoId, signatureId, ids, result, late);

    const auto groups = tonvikExport::groupTracks (plan.tracks);

    for (const auto orphan : groups.orphans)
        addOmitted (result, plan.tracks[orphan].name, TRANS ("Track was not grouped because its parent is missing or invalid").toStdString());

    for (const auto broken : groups.brokenGroups)
        addOmitted (result, plan.tracks[broken].name,
                    TRANS ("Group track was written without grouping because its children are not contiguous").toStdString());

    // The three lists grow together, one entry per track, so a plan index works in each of them.
    std::vector<juce::XmlElement*> trackElements;
    std::vector<juce::XmlElement*> trackChannels;
    std::vector<juce::String> trackIds;

    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        const auto& track = plan.tracks[i];
        const auto parent = groups.parentIndex[i];
        // Needs a parent to come before its children in the plan: with parent 0, track 1 goes
        // inside trackElements[0], which must already be there. A negative parent means the top
        // level.
        auto& container = parent >= 0 ? *trackElements[static_cast<std::size_t> (parent)] : *structure;

        auto* element = container.createNewChildElement ("Track");
        const auto trackId = ids.take();
        element->setAttribute ("id", trackId);
        element->setAttribute ("name", QueryHelpers::utf8 (track.name));
        element->setAttribute ("contentType", contentTypeOf (track));
        element->setAttribute ("loaded", "true");

        auto* channel = element->createNewChildElement ("Channel");
        channel->setAttribute ("id", ids.take());
        trackElements.push_back (element);
        trackChannels.push_back (channel);
        trackIds.push_back (trackId);

        if (groups.isGroup[i])
        {
            // Replaces the type set above; a group's own notes and audio are reported instead of
            // written.
            element->setAttribute ("contentType", "tracks");
            channel->setAttribute ("role", "submix");

            if (! track.notes.empty() || ! track.audioSections.empty())
                addOmitted (result, track.name, TRANS ("Group track content was not exported").toStdString());
        }

        // Channels are tried first. A key that is not a channel waits for the second pass, and an
        // empty key inside a group falls back to the parent group's channel.
        if (const auto target = channelIds.find (track.destination); ! track.destination.empty() && target != channelIds.end())
            channel->setAttribute ("destination", target->second);
        else if (track.destination.empty() && parent >= 0)
            channel->setAttribute ("destination", trackChannels[static_cast<std::size_t> (parent)]->getStringAttribute ("id"));

        // The call order sets the order of the channel's children: Devices, then Mute, Pan and
        // Volume.
        writeDawProjectPlugins (*channel, track, plan, archive, ids, result);
        writeLevels (*channel, track, ids, result);
    }

    // Destinations that name tracks can be resolved only now that every track exists.
    std::map<std::string, std::size_t> trackByKey;

    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
        trackByKey.emplace (plan.tracks[i].id, i);

    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        const auto& key = plan.tracks[i].destination;

        if (key.empty() || channelIds.count (key) > 0)
            continue;

        // A track that names itself gets no destination, and neither does one whose key matches
        // nothing. The attribute takes the id of the target's channel, not of its track.
        if (const auto found = trackByKey.find (key); found != trackByKey.end() && found->second != i)
            trackChannels[i]->setAttribute ("destination", trackChannels[found->second]->getStringAttribute ("id"));
    }

    for (std::size_t c = 0; c < plan.channels.size(); ++c)
    {
        const auto& key = plan.channels[c].destination;

        if (! key || key->empty() || channelIds.count (*key) > 0)
            continue;

        if (const auto found = trackByKey.find (*key); found != trackByKey.end())
            channelElements[c]->setAttribute ("destination", trackChannels[found->second]->getStringAttribute ("id"));
    }

    // Comes after the track loop because trackIds must hold an id for every plan track, in plan
    // order.
    writeTrackLanes (topLanes, plan, trackIds, groups.isGroup, sampleMode, projectFolder, archive, ids, result);
    return project;
}
