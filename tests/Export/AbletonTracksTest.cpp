/*
 * Builds small export plans in memory, has them written as Live sets and checks the XML that comes
 * out. Each test fills a plan with tracks, plugin states or channels, hands it to writtenLiveSet,
 * and then reads two results: the set itself and the texts of what was omitted. The helpers at the
 * top walk from the set to its tracks and from a track down to a named value. Tracks are compared
 * in document order, so an index into tracksOf depends on how many Live tracks the plan tracks
 * before it became.
 */
#include "ExportWriterFixtures.h"

#include "Export/Ableton/AbletonSetWriter.h"
#include "Export/Ableton/AbletonTemplates.h"

#include <gtest/gtest.h>

using namespace writerTest;

namespace
{
// The pointers belong to the set's XML and are valid only as long as it lives. LiveSet and Tracks
// have to exist, since neither lookup is checked for null.
std::vector<juce::XmlElement*> tracksOf (juce::XmlElement& set)
{
    std::vector<juce::XmlElement*> tracks;

    for (auto* child : set.getChildByName ("LiveSet")->getChildByName ("Tracks")->getChildIterator())
        tracks.push_back (child);

    return tracks;
}

// Descends one child per name. Once a name is not found, element stays null for the rest of the
// path and the result is "(missing)". An element that exists without a Value gives an empty string
// instead, so a test can tell the two apart.
juce::String valueAt (juce::XmlElement* element, const juce::StringArray& path)
{
    for (const auto& name : path)
        element = element != nullptr ? element->getChildByName (name) : nullptr;

    return element != nullptr ? element->getStringAttribute ("Value") : juce::String ("(missing)");
}

juce::String nameOf (juce::XmlElement* track)
{
    return valueAt (track, { "Name", "EffectiveName" });
}

/** "Kind Name" of each track, e.g. "MidiTrack Drums". */
std::vector<std::string> trackLines (juce::XmlElement& set)
{
    std::vector<std::string> lines;

    for (auto* track : tracksOf (set))
        lines.push_back ((track->getTagName() + " " + nameOf (track)).toStdString());

    return lines;
}

juce::String routingOf (juce::XmlElement* track, const char* field)
{
    return valueAt (track, { "DeviceChain", "AudioOutputRouting", field });
}

// The master track keeps its mixer under the same path, so this serves it as well as ordinary
// tracks.
juce::String mixerValue (juce::XmlElement* track, const char* parameter)
{
    return valueAt (track, { "DeviceChain", "Mixer", parameter, "Manual" });
}
} // namespace

TEST (AbletonTracks, EachPlanTrackBecomesLiveTracksAheadOfTheReturnTracks)
{
    const auto sample = wavFile (freshFolder ("live-bass").getChildFile ("bass.wav"), 2.0);
    auto p = plan();
    auto drums = track ("Drums", "d");
    drums.notes = { note (0, 1, 36) };
    // Has both notes and audio, so this one plan track becomes two Live tracks, the audio one
    // first.
    auto bass = track ("Bass", "b", "audio notes");
    bass.notes = { note (0, 1, 40) };
    bass.audioSections = { section (sample, 0, 4, 0, 2) };
    // Has no sections, yet its "audio" content kind is enough to get it an AudioTrack.
    auto vocals = track ("Vocals", "v", "audio");
    p.tracks = { drums, bass, vocals };
    p.pluginStates = { pluginState ("b", 0, "vst2", "Bass Amp", {}) };

    const auto w = writtenLiveSet (p);
    ASSERT_EQ (w.result.error, "");
    EXPECT_EQ (trackLines (*w.set), (std::vector<std::string> { "MidiTrack Drums", "AudioTrack Bass", "MidiTrack Bass",
                                                                 "AudioTrack Vocals", "ReturnTrack A-Return", "ReturnTrack B-Return" }));
    const auto tracks = tracksOf (*w.set);
    EXPECT_EQ (tracks[0]->getStringAttribute ("Id"), "10") << "ids continue after the prototypes'";
    EXPECT_EQ (tracks[1]->getStringAttribute ("Id"), "11");
    EXPECT_EQ (tracks[2]->getStringAttribute ("Id"), "12");
    // Index 3 because Bass already took 1 and 2.
    EXPECT_EQ (valueAt (tracks[3], { "Name", "UserName" }), "Vocals");
    EXPECT_EQ (routingOf (tracks[0], "Target"), "AudioOut/Master");
    EXPECT_EQ (texts (w.result.omitted), std::vector<std::string> { "Bass Amp | Plugin settings are empty | track Bass" })
        << "the devices of Bass go onto its MIDI track, where the empty VST2 state is left out";
}

TEST (AbletonTracks, GroupsTakeTheirIdsFirstAndTheirChildrenRouteToThem)
{
    auto p = plan();
    // Stands ahead of the group so that id order and document order differ: Band at index 1 gets
    // 10, First at index 0 gets 11.
    auto first = track ("First", "f");
    auto group = track ("Band", "g", "tracks");
    group.notes = { note (0, 1, 60) };
    // A names the group only as its parent, while B also names it as its destination. Both must
    // end up with the same routing.
    auto a = track ("A", "a");
    a.parent = "g";
    auto b = track ("B", "b");
    b.parent = "g";
    b.destination = "g";
    p.tracks = { first, group, a, b };
    p.pluginStates = { pluginState ("g", 0, "vst3", "Glue") };

    const auto w = writtenLiveSet (p);
    ASSERT_EQ (w.result.error, "");
    const auto tracks = tracksOf (*w.set);
    // An assertion, because the id read from index 1 is what the children are compared with.
    ASSERT_EQ (trackLines (*w.set)[1], "GroupTrack Band");
    const auto groupId = tracks[1]->getStringAttribute ("Id");
    EXPECT_EQ (groupId, "10");
    EXPECT_EQ (tracks[0]->getStringAttribute ("Id"), "11");

    for (auto* child : { tracks[2], tracks[3] })
    {
        EXPECT_EQ (valueAt (child, { "TrackGroupId" }), groupId);
        EXPECT_EQ (routingOf (child, "Target"), "AudioOut/GroupTrack");
        EXPECT_EQ (routingOf (child, "UpperDisplayString"), "Group");
        // The element is there but empty; an absent one would read "(missing)".
        EXPECT_EQ (routingOf (child, "LowerDisplayString"), "");
    }

    // -1 stands for a track outside any group.
    EXPECT_EQ (valueAt (tracks[0], { "TrackGroupId" }), "-1");
    EXPECT_EQ (texts (w.result.omitted), (std::vector<std::string> { "Band | Group track content was not exported",
                                                                      "Glue | Track was not exported" }));
    // Two items were omitted, but only Glue is a plugin; the notes of the group do not count here.
    EXPECT_EQ (w.result.pluginsOmitted, 1);
}

TEST (AbletonTracks, MixerLevelsStayInLivesRange)
{
    struct Case
    {
        std::optional<double> volume;
        std::optional<double> pan;
        // Compared as text, so the exact digits matter. The limits follow from the decibel
        // formula: 10^(6/20) is about 1.99526 and 10^(-70/20) about 0.000316228.
        juce::String writtenVolume;
        juce::String writtenPan;
        std::vector<std::string> omitted;
    };
    // Plan pan runs from 0 to 1 and is written as 2 * pan - 1, so 0.25 gives -0.5 and 0.5 gives 0.
    // A volume of 4.0 is about +12 dB and is cut to the upper limit. An absent value and NAN both
    // fall back to volume 1 and pan 0 without a message; NAN needs its own case because it
    // compares false with both limits.
    const Case cases[] = {
        { 4.0, 0.25, "1.99526238", "-0.5", { "T | Volume above +6 dB was limited to +6 dB" } },
        { 0.0, 0.5, "0.0003162277571", "0", { "T | Volume below -70 dB was raised to -70 dB" } },
        { 0.5, 1.0, "0.5", "1", {} },
        { {}, {}, "1", "0", {} },
        { NAN, NAN, "1", "0", {} },
    };

    for (const auto& c : cases)
    {
        auto p = plan();
        auto t = track ("T", "t");
        t.volume = c.volume;
        t.pan = c.pan;
        p.tracks = { t };
        const auto w = writtenLiveSet (p);
        // The only plan track comes ahead of the return tracks, so it is at index 0. The cast
        // below is there because mixerValue takes a non-const pointer, though it only reads.
        const auto* written = tracksOf (*w.set)[0];
        EXPECT_EQ (mixerValue (const_cast<juce::XmlElement*> (written), "Volume"), c.writtenVolume) << c.writtenVolume;
        EXPECT_EQ (mixerValue (const_cast<juce::XmlElement*> (written), "Pan"), c.writtenPan) << c.writtenPan;
        EXPECT_EQ (texts (w.result.omitted), c.omitted) << c.writtenVolume;
    }
}

TEST (AbletonTracks, TheMasterTakesTheMainTrackOrTheMasterChannel)
{
    auto fromTrack = plan();
    auto main = track ("Main", "als_main_track", "tracks");
    main.volume = 0.5;
    // Same content kind as a group, but no track names it as parent, so it is reported as a return
    // track.
    auto reverb = track ("Reverb", "r", "tracks");
    fromTrack.tracks = { main, reverb };
    fromTrack.pluginStates = { pluginState ("als_main_track", 0, "vst3", "Limiter") };
    tonvik::Channel master;
    master.dawId = "m";
    master.role = "master";
    master.volume = "0.25";
    // Channel levels are texts. Pan uses the same mapping as on tracks: 2 * 0 - 1 gives the -1
    // expected below.
    master.pan = "0";
    fromTrack.channels = { master };

    auto w = writtenLiveSet (fromTrack);
    ASSERT_EQ (w.result.error, "");
    auto* masterTrack = w.set->getChildByName ("LiveSet")->getChildByName ("MasterTrack");
    EXPECT_EQ (mixerValue (masterTrack, "Volume"), "0.5") << "the main track wins over the channel";
    EXPECT_EQ (valueAt (masterTrack, { "DeviceChain", "Mixer", "Tempo", "Manual" }), "120");
    EXPECT_EQ (trackLines (*w.set).size(), 2u) << "only the template's return tracks";
    EXPECT_EQ (texts (w.result.omitted), (std::vector<std::string> { "Reverb | Return track was not exported",
                                                                      "Limiter | Track was not exported" }));

    auto fromChannel = plan();
    fromChannel.channels = { master };
    w = writtenLiveSet (fromChannel);
    // Has to be looked up again: the assignment to w replaced the set that the earlier pointer led
    // into.
    masterTrack = w.set->getChildByName ("LiveSet")->getChildByName ("MasterTrack");
    EXPECT_EQ (mixerValue (masterTrack, "Volume"), "0.25");
    EXPECT_EQ (mixerValue (masterTrack, "Pan"), "-1");
}

TEST (AbletonTracks, OutputTargetsPointAtAudioTracksAndNeverFormALoop)
{
    const auto sample = wavFile (freshFolder ("live-bus").getChildFile ("bus.wav"), 2.0);
    auto p = plan();
    // A and B point at each other. B is an audio track and would do as a target by its kind, so it
    // is the loop that rules out A's output.
    auto loopA = track ("A", "a");
    loopA.destination = "b";
    auto loopB = track ("B", "b", "audio");
    loopB.destination = "a";
    auto group = track ("G", "g", "tracks");
    auto child = track ("Child", "c");
    child.parent = "g";
    // Not a child of G, it merely sends there. A group is no audio track, so this target is
    // refused, whereas Child reaches G through its parent.
    auto toGroup = track ("ToGroup", "x");
    toGroup.destination = "g";
    // Naming the main track as destination gives the ordinary master routing and leaves no entry
    // among the omitted.
    auto toMaster = track ("ToMaster", "y");
    toMaster.destination = "als_main_track";
    auto bus = track ("Bus", "bus", "audio");
    bus.audioSections = { section (sample, 0, 4, 0, 2) };
    // Given no content kind, yet its notes and sections together make two Live tracks, and both
    // must carry the destination.
    auto sender = track ("Sender", "s");
    sender.notes = { note (0, 1, 60) };
    sender.audioSections = { section (sample, 0, 4, 0, 2) };
    sender.destination = "bus";
    auto main = track ("Main", "als_main_track", "tracks");
    p.tracks = { loopA, loopB, group, child, toGroup, toMaster, bus, sender, main };

    const auto w = writtenLiveSet (p);
    ASSERT_EQ (w.result.error, "");
    const auto loopText = "Output target was not written because the target is not an audio track in the Live set or would form a loop";
    EXPECT_EQ (texts (w.result.omitted), (std::vector<std::string> { std::string ("A | ") + loopText, std::string ("B | ") + loopText,
                                                                      std::string ("ToGroup | ") + loopText }));
    const auto tracks = tracksOf (*w.set);
    // Found by name, since its position depends on how many Live tracks come before it.
    juce::XmlElement* busTrack = nullptr;

    for (auto* t : tracks)
        if (nameOf (t) == "Bus")
            busTrack = t;

    ASSERT_NE (busTrack, nullptr);
    // Counted because the loop below would pass without checking anything if no track were called
    // Sender.
    int senders = 0;

    for (auto* t : tracks)
    {
        if (nameOf (t) != "Sender")
            continue;

        ++senders;
        // The target holds the id the bus received in the written set, not its plan id "bus", so
        // it is read from the output.
        EXPECT_EQ (routingOf (t, "Target"), "AudioOut/Track." + busTrack->getStringAttribute ("Id") + "/TrackIn");
        EXPECT_EQ (routingOf (t, "UpperDisplayString"), "Bus");
        EXPECT_EQ (routingOf (t, "LowerDisplayString"), "Track In");
    }

    EXPECT_EQ (senders, 2) << "both the audio and the MIDI track of Sender feed the bus";

    for (auto* t : tracks)
    {
        // A had its target refused and falls back to the master, the same routing ToMaster asked
        // for.
        if (nameOf (t) == "A" || nameOf (t) == "ToMaster")
        {
            EXPECT_EQ (routingOf (t, "Target"), "AudioOut/Master") << nameOf (t);
        }
    }
}
