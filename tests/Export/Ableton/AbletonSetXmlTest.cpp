/*
 * Checks the XML helpers behind the Ableton export, from single value edits and target renumbering
 * up to the text of a whole set. The edit tests parse a small literal tree, change it through a
 * helper and read the result back by path. The text test prints a tree whose notes and envelope
 * events are held in side tables, then builds the same content as real elements and expects equal
 * text. The last test runs the template script and compares its output with the resource files and
 * the embedded text.
 */
#include "Export/ExportWriterFixtures.h"

#include "Export/Ableton/AbletonPack.h"
#include "Export/Ableton/AbletonSetXml.h"
#include "Export/Ableton/AbletonTemplates.h"

#include <gtest/gtest.h>

using abletonXml::childPath;
using abletonXml::setValue;

// A path is followed step by step from the given element, taking the first child of each name. A
// null start gives null and an empty path gives the start element itself.
TEST (AbletonSetXml, PathsFindTheFirstChildOfEachNameOrNothing)
{
    auto root = juce::parseXML ("<A><B><C Value=\"1\"/></B><B><D Value=\"2\"/></B></A>");
    EXPECT_EQ (childPath (root.get(), ""), root.get());
    EXPECT_EQ (childPath (root.get(), "B/C")->getStringAttribute ("Value"), "1");
    EXPECT_EQ (childPath (root.get(), "B/D"), nullptr) << "only the first B is followed";
    EXPECT_EQ (childPath (nullptr, "B"), nullptr);

    // Setting a value on a path that does not resolve must leave the tree as it was, with no
    // element created on the way. B/D fails because D sits under the second B.
    const auto before = root->toString();
    setValue (root.get(), "B/D", "9");
    EXPECT_EQ (root->toString(), before);
    setValue (root.get(), "B/C", "9");
    EXPECT_EQ (childPath (root.get(), "B/C")->getStringAttribute ("Value"), "9");
    EXPECT_EQ (abletonXml::number (0.5), "0.5");
    EXPECT_EQ (abletonXml::number (1e21), "1000000000000000000000");
    EXPECT_EQ (abletonXml::number (NAN), "");
}

// Ids are handed out in document order from next, which ends one past the last used. Here 5, 6, 5
// and 7 become 100, 101, 102 and 103, so next is 104. References follow the old-to-new mapping, in
// which the second 5 replaces the first. The reference to 42 matches no target in the copy and
// keeps its value.
TEST (AbletonSetXml, CopiedTargetsGetFreshIdsAndTheirReferencesFollow)
{
    auto copy = juce::parseXML ("<Track>"
                                "<Volume><AutomationTarget Id=\"5\"/><ModulationTarget Id=\"6\"/></Volume>"
                                "<Pan><AutomationTarget Id=\"5\"/></Pan>"
                                "<ControllerTargets.3 Id=\"7\"/><Target Value=\"AudioOut/Master\"/><EnvelopeTarget><PointeeId Value=\"5\"/></EnvelopeTarget>"
                                "<Other><PointeeId Value=\"6\"/><PointeeId Value=\"42\"/></Other>"
                                "</Track>");
    std::int64_t next = 100;
    renewCopiedTrackTargets (*copy, next);
    EXPECT_EQ (next, 104);
    EXPECT_EQ (childPath (copy.get(), "Volume/AutomationTarget")->getStringAttribute ("Id"), "100");
    EXPECT_EQ (childPath (copy.get(), "Volume/ModulationTarget")->getStringAttribute ("Id"), "101");
    EXPECT_EQ (childPath (copy.get(), "Pan/AutomationTarget")->getStringAttribute ("Id"), "102");
    EXPECT_EQ (childPath (copy.get(), "ControllerTargets.3")->getStringAttribute ("Id"), "103");
    EXPECT_FALSE (childPath (copy.get(), "Target")->hasAttribute ("Id"));
    EXPECT_EQ (childPath (copy.get(), "EnvelopeTarget/PointeeId")->getStringAttribute ("Value"), "102")
        << "a repeated old id maps to the newest";
    EXPECT_EQ (copy->getChildByName ("Other")->getChildElement (0)->getStringAttribute ("Value"), "101");
    EXPECT_EQ (copy->getChildByName ("Other")->getChildElement (1)->getStringAttribute ("Value"), "42");
}

// NextPointeeId is where new ids start, so a set where it is absent, zero or not a number is
// refused. A refusal must leave no half-done edits, which the text comparison checks.
TEST (AbletonSetXml, RenumberingNeedsANextIdAboveZero)
{
    for (const char* text : { "<LiveSet><A><AutomationTarget Id=\"1\"/></A></LiveSet>",
                              "<LiveSet><NextPointeeId Value=\"0\"/><A><AutomationTarget Id=\"1\"/></A></LiveSet>",
                              "<LiveSet><NextPointeeId Value=\"x\"/><A><AutomationTarget Id=\"1\"/></A></LiveSet>" })
    {
        auto set = juce::parseXML (text);
        const auto before = set->toString();
        EXPECT_FALSE (renumberAbletonTargets (*set)) << text;
        EXPECT_EQ (set->toString(), before) << text;
    }

    // With the counter at 50, target 1 becomes 50, the reference to 1 follows it to 50, and the
    // counter is stored as 51, the next free id.
    auto set = juce::parseXML ("<LiveSet><NextPointeeId Value=\"50\"/><A><AutomationTarget Id=\"1\"/></A><PointeeId Value=\"1\"/></LiveSet>");
    ASSERT_TRUE (renumberAbletonTargets (*set));
    EXPECT_EQ (childPath (set.get(), "A/AutomationTarget")->getStringAttribute ("Id"), "50");
    EXPECT_EQ (childPath (set.get(), "PointeeId")->getStringAttribute ("Value"), "50");
    EXPECT_EQ (childPath (set.get(), "NextPointeeId")->getStringAttribute ("Value"), "51");
}

TEST (AbletonSetXml, TheSetTextIsWhatXmlElementWrites)
{
    // Escapes, wrapped attribute lines, text beside elements, empty and nested elements; the
    // key tracks kept beside the tree are written as the copies of their prototype they stand
    // for, with an id and key set in place or added.
    const std::vector<AbletonNoteEvent> events { { 0, 0.25, 100, true, 1 }, { 1.0 / 3, 1e-7, 1, false, 2 }, { 1234.5, 960, 127, true, 30000 } };
    // The first prototype has an Id to overwrite, an extra attribute to keep and an old note to
    // drop. The second has no Id and a MidiKey without a Value, so both must be added.
    const char* const prototypes[] = { "<KeyTrack Id=\"0\" Extra=\"x\"><Notes Kind=\"n\"><Old/></Notes><MidiKey Value=\"60\"/></KeyTrack>",
                                       "<KeyTrack><MidiKey/><Notes/></KeyTrack>" };
    juce::XmlElement root ("Ableton");
    // The literal is split before the e because a hex escape takes every hex digit that follows,
    // so the e would be read as part of the byte before it.
    root.setAttribute ("Creator", juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e & \"<Tabs>\"\t\r\nend \xf0\x9f\x8e\xb9"));
    AbletonNoteEvents kept;
    std::vector<juce::XmlElement*> keptElements;

    for (const auto* prototype : prototypes)
    {
        auto* keyTracks = root.createNewChildElement ("Clip")->createNewChildElement ("KeyTracks");
        auto& clip = kept[keyTracks];
        clip.prototype = juce::parseXML (prototype);
        clip.keys = { { 0, 36, events }, { 3, 127, { events.front() } } };
        keptElements.push_back (keyTracks);
    }

    auto* mixed = root.createNewChildElement ("Mixed");
    mixed->addTextElement ("a\r\nb <&> \xc3\xa9");
    mixed->createNewChildElement ("Inner")->setAttribute ("Value", "");
    mixed->addTextElement ("tail");
    root.createNewChildElement ("Empty");
    root.createNewChildElement ("Deep")->createNewChildElement ("Deeper")->addTextElement ("only text");

    // Float events kept beside the tree follow the children their element has, and an
    // element of that name without any stays empty.
    AbletonFloatEvents floats;
    auto* tempo = root.createNewChildElement ("Envelope")->createNewChildElement ("Events");
    tempo->createNewChildElement ("FloatEvent")->setAttribute ("Id", "kept");
    floats[tempo] = { { 0, 0, 120 }, { 1, 1234.5678901234567, 98.76543210987654 }, { 2, 4e-7, 1e21 } };
    floats[root.createNewChildElement ("Events")] = {};

    // The text has to be taken now, while the tree still lacks these float events and key tracks.
    // Once the loops below add them as elements, printing with the side tables would write them
    // twice.
    const auto keptText = abletonDocumentText (root, kept, floats);
    for (const auto& event : floats.at (tempo))
    {
        auto* element = tempo->createNewChildElement ("FloatEvent");
        element->setAttribute ("Id", event.id);
        element->setAttribute ("Time", abletonXml::number (event.time));
        element->setAttribute ("Value", abletonXml::number (event.value));
    }

    // The same set with its key tracks as elements.
    for (auto* keyTracks : keptElements)
    {
        const auto& clip = kept.at (keyTracks);

        for (const auto& key : clip.keys)
        {
            // The copy keeps what the prototype has, such as Extra and Kind, and the next lines
            // change just the id, the key and the notes. addChildElement later hands the raw
            // pointer to the tree, which then owns it.
            auto* keyTrack = new juce::XmlElement (*clip.prototype);
            keyTrack->setAttribute ("Id", key.id);
            setValue (keyTrack, "MidiKey", juce::String (key.pitch));
            auto* notes = keyTrack->getChildByName ("Notes");
            notes->deleteAllChildElements();

            for (const auto& event : key.notes)
            {
                auto* note = notes->createNewChildElement ("MidiNoteEvent");
                note->setAttribute ("Time", abletonXml::number (event.time));
                note->setAttribute ("Duration", abletonXml::number (event.duration));
                note->setAttribute ("Velocity", event.velocity);
                note->setAttribute ("OffVelocity", 64);
                note->setAttribute ("IsEnabled", event.enabled ? "true" : "false");
                note->setAttribute ("NoteId", event.id);
            }

            keyTracks->addChildElement (keyTrack);
        }
    }

    EXPECT_EQ (keptText, root.toString().toStdString());

    const auto setTemplate = juce::parseXML (abletonSetTemplateText());
    ASSERT_NE (setTemplate, nullptr);
    EXPECT_EQ (abletonDocumentText (*setTemplate), setTemplate->toString().toStdString());
}

// The templates exist three times: made fresh by the script, stored under Resources/Ableton, and
// embedded in the program. Both other copies are compared with the fresh one, so a script change
// without stored results, or a result edited by hand, fails here.
TEST (AbletonTemplates, TheEmbeddedTemplatesAreWhatTheScriptMakes)
{
    if (! writerTest::hasProgram ("python3"))
        GTEST_SKIP() << "python3 is not on this machine";

    const auto root = juce::File (TONVIK_PROJECT_ROOT);
    const auto folder = writerTest::freshFolder ("templates");
    const auto made = writerTest::run ({ "python3", root.getChildFile ("tools/make-ableton-templates.py").getFullPathName(),
                                         folder.getFullPathName() });
    ASSERT_EQ (made.exitCode, 0) << made.output;

    const std::pair<const char*, juce::String> embedded[] = {
        { "AbletonExportTemplate.bin", abletonSetTemplateText() },
        { "AbletonGroupTrackTemplate.bin", abletonGroupTrackTemplateText() },
        { "AbletonPluginTemplates.bin", abletonPluginTemplatesText() },
        { "AbletonStockDevices.bin", abletonStockDevicesText() },
    };

    for (const auto& [name, text] : embedded)
    {
        EXPECT_EQ (folder.getChildFile (name).loadFileAsString(), root.getChildFile ("Resources/Ableton").getChildFile (name).loadFileAsString())
            << name << " is stale: run tools/make-ableton-templates.py";
        EXPECT_EQ (text, folder.getChildFile (name).loadFileAsString()) << name << " as embedded";
    }

    const auto set = juce::parseXML (abletonSetTemplateText());
    ASSERT_NE (set, nullptr);
    const auto* liveSet = set->getChildByName ("LiveSet");
    EXPECT_EQ (liveSet->getChildByName ("NextPointeeId")->getStringAttribute ("Value"), "20288");
    EXPECT_EQ (childPath (const_cast<juce::XmlElement*> (liveSet), "MasterTrack/DeviceChain/Mixer/Tempo/Manual")->getStringAttribute ("Value"), "125");

    // Renumbering starts at NextPointeeId, so the template's own targets must lie below it, or new
    // ids could repeat theirs.
    for (auto* target : writerTest::allNamed (*const_cast<juce::XmlElement*> (liveSet), "AutomationTarget"))
        EXPECT_LT (target->getStringAttribute ("Id").getIntValue(), 20288);
}
