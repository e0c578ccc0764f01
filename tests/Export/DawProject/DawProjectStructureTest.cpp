/*
 * Writes plans with channels, tracks, groups and levels as DAWproject files and checks the
 * structure part of the XML: ids, roles, content types, nesting, outputs and the order of child
 * elements. Elements refer to each other by id, so several tests fix the exact numbering or
 * compare a destination with the id of the channel it should reach. Small lookups by track name
 * keep the checks free from positions in the tree. Content that the format cannot hold must be
 * dropped or limited, and where it is reported the wording is checked too.
 */
#include "Export/ExportWriterFixtures.h"

#include "Export/DawProject/DawProjectWriter.h"

#include <gtest/gtest.h>

using namespace writerTest;

namespace
{
// Volume, pan and mute are not set here, so a test that needs those elements has to fill them in.
tonvik::Channel channel (std::string key, std::optional<std::string> role = {})
{
    tonvik::Channel c;
    c.dawId = std::move (key);
    c.role = std::move (role);
    return c;
}

// Finds nested tracks as well, which the group test relies on, and returns the first match. The
// result is null for an unknown name, so a test asks only for tracks it has put in the plan.
juce::XmlElement* trackNamed (juce::XmlElement& project, const juce::String& name)
{
    for (auto* each : allNamed (project, "Track"))
        if (each->getStringAttribute ("name") == name)
            return each;

    return nullptr;
}

// A missing attribute reads as an empty string, so "" below stands for a track without an output.
// The track and its Channel element must exist.
juce::String destinationOf (juce::XmlElement& project, const juce::String& name)
{
    return trackNamed (project, name)->getChildByName ("Channel")->getStringAttribute ("destination");
}
} // namespace

TEST (DawProjectStructure, IdsRunInTheOrderTheElementsAreMade)
{
    auto p = plan();
    auto master = channel ("m", "master");
    // Mute, pan and volume are all set so that their elements exist and take ids of their own.
    master.muted = "true";
    master.pan = "0.5";
    master.volume = "1";
    p.channels = { master, channel ("fx") };
    p.tracks.push_back (track ("Keys", "k"));

    const auto w = writtenDawProject (p);
    ASSERT_EQ (w.result.error, "");
    auto& project = *w.project;
    const auto* structure = project.getChildByName ("Structure");
    // The ids id1 and id2 are already gone by now. The two channels take id3 and id4 before any of
    // their children are made, then the master's Mute, Pan and Volume take id5 to id7, the Lanes
    // element id8 and the track id9. Making elements in another order would shift these numbers.
    EXPECT_EQ (structure->getChildElement (0)->getStringAttribute ("id"), "id3");
    EXPECT_EQ (structure->getChildElement (1)->getStringAttribute ("id"), "id4");
    const auto* first = structure->getChildElement (0);
    EXPECT_EQ (first->getChildByName ("Mute")->getStringAttribute ("id"), "id5");
    EXPECT_EQ (first->getChildByName ("Pan")->getStringAttribute ("id"), "id6");
    EXPECT_EQ (first->getChildByName ("Volume")->getStringAttribute ("id"), "id7");
    EXPECT_EQ (project.getChildByName ("Arrangement")->getChildByName ("Lanes")->getStringAttribute ("id"), "id8");
    EXPECT_EQ (trackNamed (project, "Keys")->getStringAttribute ("id"), "id9");
    expectSchemaValid (w.file);
}

TEST (DawProjectStructure, StandAloneChannelsKeepOnlyWhatTheSchemaAllows)
{
    struct Case
    {
        // Only the exact words "master" and "effect" are expected to survive from this table;
        // "return" and "Master" with a capital are dropped.
        std::optional<std::string> role;
        // "1" and "true" count as muted, while "yes" and "0" give "false". With no value there is
        // no Mute element at all, which the table writes as "".
        std::optional<std::string> mute;
        juce::String writtenRole;
        juce::String writtenMute;
    };
    const Case cases[] = {
        { "master", "1", "master", "true" },
        { "effect", "true", "effect", "true" },
        { "return", "yes", "", "false" },
        { "Master", "0", "", "false" },
        { {}, {}, "", "" },
    };

    for (const auto& c : cases)
    {
        auto p = plan();
        auto ch = channel ("c", c.role);
        ch.muted = c.mute;
        p.channels = { ch };
        const auto w = writtenDawProject (p);
        const auto* written = w.project->getChildByName ("Structure")->getChildByName ("Channel");
        const auto label = c.role.value_or ("(none)") + " / " + c.mute.value_or ("(none)");
        EXPECT_EQ (written->getStringAttribute ("role"), c.writtenRole) << label;
        // An empty string alone could also mean an empty attribute, so its absence is checked
        // separately.
        EXPECT_EQ (written->hasAttribute ("role"), c.writtenRole.isNotEmpty()) << label;
        const auto* mute = written->getChildByName ("Mute");
        EXPECT_EQ (mute != nullptr ? mute->getStringAttribute ("value") : juce::String(), c.writtenMute) << label;
        expectSchemaValid (w.file);
    }
}

TEST (DawProjectStructure, ChannelsWithOneKeyShareTheFirstId)
{
    auto p = plan();
    // References by key need one answer, so the second channel repeats id3. It has used up id4 all
    // the same, which is why the Lanes element gets id5.
    p.channels = { channel ("same"), channel ("same") };
    const auto w = writtenDawProject (p);
    const auto* structure = w.project->getChildByName ("Structure");
    EXPECT_EQ (structure->getChildElement (0)->getStringAttribute ("id"), "id3");
    EXPECT_EQ (structure->getChildElement (1)->getStringAttribute ("id"), "id3");
    EXPECT_EQ (w.project->getChildByName ("Arrangement")->getChildByName ("Lanes")->getStringAttribute ("id"), "id5")
        << "the second channel still took an id";
}

TEST (DawProjectStructure, ContentTypesComeFromContentAndWords)
{
    struct Case
    {
        // Words and content are combined and come out in a fixed order: "notes audio" turns into
        // "audio notes". "Audio" with a capital is not recognised and, with no content either,
        // falls back to "notes". Audio content without words gives "audio" alone, so the fallback
        // is used only when nothing else is known.
        const char* words;
        bool notes;
        bool audio;
        const char* expected;
    };
    const Case cases[] = {
        { "", false, false, "notes" },
        { "audio", true, false, "audio notes" },
        { "audio", false, false, "audio" },
        { "notes audio", false, false, "audio notes" },
        { "Audio", false, false, "notes" },
        { "", false, true, "audio" },
    };
    // The sample has to be a real wave file, and one copy serves all the cases.
    const auto sample = wavFile (freshFolder ("content").getChildFile ("hit.wav"), 1.0);

    for (const auto& c : cases)
    {
        auto p = plan();
        auto t = track ("T", "t", c.words);

        if (c.notes)
            t.notes = { note (0, 1, 60) };

        if (c.audio)
            t.audioSections = { section (sample, 0, 2, 0, 1) };

        p.tracks = { t };
        const auto w = writtenDawProject (p);
        EXPECT_EQ (trackNamed (*w.project, "T")->getStringAttribute ("contentType"), c.expected) << c.words;
    }
}

TEST (DawProjectStructure, GroupsNestTheirChildrenAndTakeTheirOutput)
{
    auto p = plan();
    auto group = track ("Band", "g", "tracks");
    // The group gets a note of its own to show that it is reported and left out, not turned into a
    // clip.
    group.notes = { note (0, 1, 60) };
    auto a = track ("A", "a");
    a.parent = "g";
    auto b = track ("B", "b");
    b.parent = "g";
    b.destination = "fx";
    auto lost = track ("Lost", "l");
    // No track has this key, so the track must stay outside any group, be reported and end up
    // without a destination.
    lost.parent = "nobody";
    auto self = track ("Self", "s");
    self.destination = "s";
    auto toTrack = track ("Feeder", "f");
    toTrack.destination = "a";
    p.channels = { channel ("fx", "effect") };
    // The channel feeds a track although channels take their ids before tracks do, so the
    // destination has to be resolved even when its target is made later.
    p.channels.front().destination = "a";
    p.tracks = { group, a, b, lost, self, toTrack };

    const auto w = writtenDawProject (p);
    ASSERT_EQ (w.result.error, "");
    auto& project = *w.project;
    auto* band = trackNamed (project, "Band");
    EXPECT_EQ (band->getStringAttribute ("contentType"), "tracks");
    EXPECT_EQ (band->getChildByName ("Channel")->getStringAttribute ("role"), "submix");
    // The group's own Channel comes first, followed by its two children in plan order.
    ASSERT_EQ (band->getNumChildElements(), 3);
    EXPECT_EQ (band->getChildElement (0)->getTagName(), "Channel");
    EXPECT_EQ (band->getChildElement (1)->getStringAttribute ("name"), "A");
    EXPECT_EQ (band->getChildElement (2)->getStringAttribute ("name"), "B");

    const auto bandChannel = band->getChildByName ("Channel")->getStringAttribute ("id");
    const auto fx = project.getChildByName ("Structure")->getChildByName ("Channel")->getStringAttribute ("id");
    // A names no destination and therefore falls back to the channel of its group.
    EXPECT_EQ (destinationOf (project, "A"), bandChannel);
    EXPECT_EQ (destinationOf (project, "B"), fx) << "a channel destination comes before the group";
    EXPECT_EQ (destinationOf (project, "Lost"), "");
    EXPECT_EQ (destinationOf (project, "Self"), "") << "a track never feeds itself";
    EXPECT_EQ (destinationOf (project, "Feeder"), trackNamed (project, "A")->getChildByName ("Channel")->getStringAttribute ("id"));
    EXPECT_EQ (project.getChildByName ("Structure")->getChildByName ("Channel")->getStringAttribute ("destination"),
               trackNamed (project, "A")->getChildByName ("Channel")->getStringAttribute ("id"));
    // The list follows the checks, not the plan: the missing parent is reported before the group's
    // content, although Band is the first track.
    EXPECT_EQ (texts (w.result.omitted), (std::vector<std::string> {
                                             "Lost | Track was not grouped because its parent is missing or invalid",
                                             "Band | Group track content was not exported",
                                         }));
    EXPECT_TRUE (allNamed (*project.getChildByName ("Arrangement"), "Clip").empty()) << "a group's notes are not written";
    expectSchemaValid (w.file);
}

TEST (DawProjectStructure, LevelsFollowTheDevicesAndVolumeStopsAtTwo)
{
    struct Case
    {
        // The limit is 2 as a linear factor, about +6 dB. 3.5 is cut to 2 and reported, while 2.0
        // is exactly on the limit and passes without a report.
        std::optional<double> volume;
        // An absent pan leaves out the element, whereas NAN is a value that is present: the Pan
        // element is written with "0", and nothing is reported.
        std::optional<double> pan;
        std::vector<juce::String> children;
        juce::String volumeText;
        bool limited;
    };
    const Case cases[] = {
        { {}, {}, { "Mute" }, "", false },
        { 3.5, 0.25, { "Mute", "Pan", "Volume" }, "2", true },
        { 2.0, {}, { "Mute", "Volume" }, "2", false },
        { 0.5, NAN, { "Mute", "Pan", "Volume" }, "0.5", false },
    };

    for (const auto& c : cases)
    {
        auto p = plan();
        auto t = track ("T", "t");
        t.volume = c.volume;
        t.pan = c.pan;
        t.muted = true;
        p.tracks = { t };
        // The plugin belongs to track "t" by its key and is there to bring in a Devices element,
        // whose place before the levels is part of the check.
        p.pluginStates = { pluginState ("t", 0, "vst3", "EQ") };
        const auto w = writtenDawProject (p);
        auto* written = trackNamed (*w.project, "T")->getChildByName ("Channel");
        // Tag names are gathered in document order, since the test is about the sequence and not
        // just about which elements exist.
        std::vector<juce::String> children;

        for (auto* child : written->getChildIterator())
            children.push_back (child->getTagName());

        auto expected = c.children;
        // Devices leads in all the cases, so the table lists only the levels and the element is
        // put in front here.
        expected.insert (expected.begin(), "Devices");
        EXPECT_EQ (children, expected);
        EXPECT_EQ (written->getChildByName ("Mute")->getStringAttribute ("value"), "true");

        if (c.volume)
        {
            EXPECT_EQ (written->getChildByName ("Volume")->getStringAttribute ("value"), c.volumeText);
            EXPECT_EQ (written->getChildByName ("Volume")->getStringAttribute ("max"), "2");
        }

        if (c.pan)
        {
            EXPECT_EQ (written->getChildByName ("Pan")->getStringAttribute ("value"), std::isnan (*c.pan) ? "0" : "0.25");
        }

        EXPECT_EQ (texts (w.result.omitted).size(), c.limited ? 1u : 0u);

        if (c.limited)
        {
            EXPECT_EQ (texts (w.result.omitted).front(), "T | Volume above +6 dB was limited to +6 dB");
        }
    }
}
