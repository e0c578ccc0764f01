/*
 * Writes Live sets from small export plans and inspects the result, mostly by unpacking the file
 * and walking its XML. The tests cover the packed file itself, the tempo and signature envelopes
 * of the master track, the stops that must leave no file behind, the lists of what was left out,
 * and the ids that automation refers to. Plans, tracks and plugin states come from the shared
 * writer fixtures, and each test changes only the fields it is about. A plan that cannot be
 * written is reported through the error text of the result.
 */
#include "Export/ExportWriterFixtures.h"

#include "Export/Ableton/AbletonSetWriter.h"
#include "Export/Ableton/AbletonSetXml.h"
#include "Export/Ableton/AbletonTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace writerTest;

namespace
{
// Envelope 0 holds the tempo and envelope 1 the time signature. The set must contain the whole
// path, as no step is checked for null.
juce::XmlElement& masterEnvelopeEvents (juce::XmlElement& set, int envelope)
{
    auto* envelopes = set.getChildByName ("LiveSet")->getChildByName ("MasterTrack")->getChildByName ("AutomationEnvelopes")->getChildByName ("Envelopes");
    return *envelopes->getChildElement (envelope)->getChildByName ("Automation")->getChildByName ("Events");
}

/** (Time, Value) of every event, as "time:value". */
std::vector<std::string> eventsOf (juce::XmlElement& events)
{
    std::vector<std::string> out;

    for (auto* event : events.getChildIterator())
        out.push_back ((event->getStringAttribute ("Time") + ":" + event->getStringAttribute ("Value")).toStdString());

    return out;
}

// Replaces every occurrence in a copy, so the template text shared by the cases stays as it was.
juce::String withReplaced (const juce::String& text, const juce::String& from, const juce::String& to)
{
    return text.replace (from, to);
}
} // namespace

TEST (AbletonSetWriter, WritesAGzipPackedSetWithCrLfLinesThroughATemporaryFile)
{
    const auto folder = freshFolder ("pack");
    const auto file = folder.getChildFile ("Song.als");
    // A temporary file from an earlier run must neither block the write nor remain afterwards.
    folder.getChildFile ("Song.als.tmp").replaceWithText ("left over from a crash");

    const auto result = writeAbletonSet (plan(), file, abletonSetTemplateText());
    ASSERT_EQ (result.error, "");
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // The size has to be settled before the two bytes are indexed. 0x1F 0x8B is how a gzip stream
    // begins.
    ASSERT_GT (bytes.getSize(), 2u);
    EXPECT_EQ ((std::uint8_t) bytes[0], 0x1F);
    EXPECT_EQ ((std::uint8_t) bytes[1], 0x8B);
    EXPECT_FALSE (folder.getChildFile ("Song.als.tmp").exists());

    const auto text = gunzipText (file);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // With all CR LF pairs taken out, a line feed that is still there had no carriage return
    // before it.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << "every line ends in CR LF";
}

TEST (AbletonSetWriter, TempoAndSignatureEnvelopes)
{
    struct Case
    {
        const char* what;
        std::vector<tonvik::TempoChange> changes;
        std::vector<std::string> tempo;
        std::vector<std::string> signature;
        std::vector<std::string> leftOut;
    };
    auto notShown = signaturePoint ("8", 7, 12);
    auto skippedTempo = tempoPoint ("4", "0");
    // A jump needs two events at the same time: from 120 to 140 at beat 8 gives 8:120 and then
    // 8:140. Without the first, the envelope would slide from 120 at beat 0 up to 140, which is
    // just what the ramp case wants. In the signature case 6/32 is written as 3/16, number 398,
    // while 7/12 and 100/4 produce no event and are listed with their beat instead.
    const Case cases[] = {
        { "no changes", {}, { "0:120" }, { "0:201" }, {} },
        { "a jump holds the old tempo until it", { tempoPoint ("0", "120"), tempoPoint ("8", "140") },
          { "0:120", "8:120", "8:140" }, { "0:201" }, {} },
        { "a ramp runs to the next point", { tempoPoint ("0", "120", "ramp"), tempoPoint ("8", "140") },
          { "0:120", "8:140" }, { "0:201" }, {} },
        { "tempo 0 and a negative time change nothing",
          { tempoPoint ("0", "120"), skippedTempo, tempoPoint ("-1", "90"), tempoPoint ("8", "140") },
          { "0:120", "8:120", "8:140" }, { "0:201" }, {} },
        { "signatures, one reduced and two Live cannot show",
          { signaturePoint ("0", 3, 4), signaturePoint ("4", 6, 32), notShown, signaturePoint ("12", 100, 4) },
          { "0:120" }, { "0:200", "4:398" },
          { "Time signature change 7/12 | A time signature change that Live cannot show was left out | timeline, beat 8",
            "Time signature change 100/4 | A time signature change that Live cannot show was left out | timeline, beat 12" } },
    };

    for (const auto& c : cases)
    {
        auto p = plan();
        // Signature changes travel in the same list as tempo changes, so the flag is set for them
        // too.
        p.tempoAutomated = ! c.changes.empty();
        p.tempoChanges = c.changes;
        const auto w = writtenLiveSet (p);
        ASSERT_EQ (w.result.error, "") << c.what;
        EXPECT_EQ (eventsOf (masterEnvelopeEvents (*w.set, 0)), c.tempo) << c.what;
        EXPECT_EQ (eventsOf (masterEnvelopeEvents (*w.set, 1)), c.signature) << c.what;
        EXPECT_TRUE (w.result.notes.empty()) << c.what;
        std::vector<std::string> leftOut;
        for (const auto& entry : w.result.omitted)
            leftOut.push_back (entry.item + " | " + entry.reason + " | " + entry.where);
        EXPECT_EQ (leftOut, c.leftOut) << c.what << ": each change Live cannot show is named";
        // Event ids start again at 0 inside an envelope; they are not drawn from the set-wide ids
        // checked further down.
        EXPECT_EQ (masterEnvelopeEvents (*w.set, 0).getChildElement (0)->getStringAttribute ("Id"), "0") << c.what;
    }
}

TEST (AbletonSetWriter, LiveShowsSignaturesUpToSixteenthsAndNinetyNineBeats)
{
    struct Case
    {
        int numerator;
        int denominator;
        LiveSignature expected;
    };
    // A denominator above 16 is halved together with the numerator as long as both stay whole:
    // 8/64 becomes 4/32 and then 2/16, but 6/64 stops at 3/32 and cannot be shown. The third field
    // says whether Live can show the signature and the fourth whether it was reduced. What cannot
    // be shown comes back as 4/4 with both false.
    const Case cases[] = {
        { 6, 32, { 3, 16, true, true } },   { 8, 64, { 2, 16, true, true } },   { 3, 32, { 4, 4, false, false } },
        { 6, 64, { 4, 4, false, false } },  { 7, 12, { 4, 4, false, false } },  { 100, 4, { 4, 4, false, false } },
        { 5, 16, { 5, 16, true, false } },  { 99, 1, { 99, 1, true, false } },  { 0, 4, { 4, 4, false, false } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (liveSignatureFor (c.numerator, c.denominator), c.expected) << c.numerator << "/" << c.denominator;

    // The numbers fit numerator - 1 plus 99 for each doubling of the denominator: 4/4 gives 3 + 2
    // * 99 = 201 and 7/8 gives 6 + 3 * 99 = 303. This is also why 99 beats are the limit: 100/4
    // would give 297, which already belongs to 1/8.
    EXPECT_EQ (liveSignatureNumber (4, 4), 201);
    EXPECT_EQ (liveSignatureNumber (3, 4), 200);
    EXPECT_EQ (liveSignatureNumber (7, 8), 303);
    EXPECT_EQ (liveSignatureNumber (3, 16), 398);
}

TEST (AbletonSetWriter, StopsWithoutAFileWhenThePlanOrTheTemplateCannotCarryTheSet)
{
    const auto set = abletonSetTemplateText();
    const auto plainPlan = [] (auto&) {};
    struct Case
    {
        const char* what;
        std::function<void (tonvikExport::Plan&)> change;
        juce::String templateText;
        std::string error;
    };
    // Each template lacks one thing the writer looks for. Where an element is renamed together
    // with its closing tag, the text still parses, so the stop comes from the missing element and
    // not from broken XML. The two signature cases spoil the plan instead: a base signature that
    // Live cannot show stops the export, whereas a later change of that kind is merely left out.
    const Case cases[] = {
        { "plan not built", [] (auto& p) { p.complete = false; }, set, "Export plan, target, or Live template is invalid" },
        { "tempo not a number", [] (auto& p) { p.baseTempo = NAN; }, set, "Export plan, target, or Live template is invalid" },
        { "empty template", plainPlan, "", "Export plan, target, or Live template is invalid" },
        { "7/12", [] (auto& p) { p.denominator = 12; }, set, "The time signature cannot be represented safely in Live 10" },
        { "100/4", [] (auto& p) { p.numerator = 100; }, set, "The time signature cannot be represented safely in Live 10" },
        { "not XML", plainPlan, "<Ableton", "The Live 10 template has no expected tempo structure" },
        { "no tempo", plainPlan, withReplaced (set, "<Tempo>", "<Tempi>").replace ("</Tempo>", "</Tempi>"),
          "The Live 10 template has no expected tempo structure" },
        { "no tempo envelope", plainPlan, withReplaced (set, "<FloatEvent", "<FloatEvents"),
          "Tempo cannot be set at both locations in the Live 10 template" },
        { "no signature envelope", plainPlan, withReplaced (set, "<EnumEvent", "<EnumEvents"),
          "The time signature cannot be set in the Live 10 template" },
        { "no MIDI track", plainPlan, withReplaced (set, "<MidiTrack ", "<MidiTrax ").replace ("</MidiTrack>", "</MidiTrax>"),
          "The Live 10 template has an incomplete track structure" },
        { "no locators", plainPlan, withReplaced (set, "<Locators>", "<Locatorz>").replace ("</Locators>", "</Locatorz>"),
          "The Live 10 template has no locator structure" },
    };

    for (const auto& c : cases)
    {
        auto p = plan();
        // Both entries are set before the case makes its change, so every stop has something to
        // report. The plugin count must reach the result even on the earliest stop, while the
        // plan's own entry must not.
        p.omittedPluginDevices = 2;
        p.omitted.push_back ({ "Clip", "plan's own", "" });
        c.change (p);
        const auto w = writtenLiveSet (p, c.templateText);
        EXPECT_EQ (w.result.error, c.error) << c.what;
        EXPECT_FALSE (w.file.exists()) << c.what;
        // Neither the set nor its temporary file may be left after a stop.
        EXPECT_FALSE (w.file.getSiblingFile ("Song.als.tmp").exists()) << c.what;
        EXPECT_EQ (texts (w.result.omitted), std::vector<std::string> { "Plugins | Source project changed or is unavailable; plugins were omitted" })
            << c.what << ": a stop keeps what was listed and adds nothing of the plan";
        EXPECT_EQ (w.result.pluginsOmitted, 2) << c.what;
    }

    auto p = plan();
    // The folder gone is not created, so the target cannot be opened although plan and template
    // are valid. The message names the file without its path.
    const auto unwritable = writeAbletonSet (p, freshFolder ("live").getChildFile ("gone/Song.als"), set);
    EXPECT_EQ (unwritable.error, "Song.als could not be written");
}

TEST (AbletonSetWriter, AccountsForDroppedPluginsApartFromTheOtherEntries)
{
    auto p = plan();
    p.omittedPluginDevices = 3;
    p.omitted.push_back ({ "Clip", "plan's own", "" });
    p.notices.push_back ("plan's notice");
    p.tracks = { track ("Keys", "k") };
    // No track has the id gone, so this plugin has nowhere to go and counts as one more dropped
    // plugin.
    p.pluginStates = { pluginState ("gone", 0, "vst3", "") };
    auto loud = track ("Loud", "l");
    // Volume is a linear gain: 4.0 is about +12 dB and so above the limit of +6 dB.
    loud.volume = 4.0;
    p.tracks.push_back (loud);

    const auto w = writtenLiveSet (p);
    ASSERT_EQ (w.result.error, "");
    // The order is part of the check: first the plugins the plan had already dropped, then what
    // the writer found itself, and the plan's own entries last.
    EXPECT_EQ (texts (w.result.omitted), (std::vector<std::string> {
                                             "Plugins | Source project changed or is unavailable; plugins were omitted",
                                             "Loud | Volume above +6 dB was limited to +6 dB",
                                             "Plugin | Track was not exported",
                                             "Clip | plan's own",
                                         }));
    // Three devices dropped by the plan and one without a track make 4. The two other entries are
    // the limited volume and the clip; the plugin lines are not counted among them.
    EXPECT_EQ (w.result.pluginsOmitted, 4);
    EXPECT_EQ (w.result.otherOmitted, 2);
    EXPECT_EQ (w.result.notes, std::vector<std::string> { "plan's notice" });
}

TEST (AbletonSetWriter, TargetAndLocatorIdsAreUniqueAndBelowTheNextId)
{
    // A group with a MIDI and an audio track inside gives three kinds of track, whose targets all
    // have to be numbered without collision.
    auto p = plan();
    auto group = track ("Band", "g", "tracks");
    auto a = track ("A", "a");
    a.parent = "g";
    a.notes = { note (0, 1, 60) };
    auto b = track ("B", "b", "audio");
    b.parent = "g";
    p.tracks = { group, a, b };
    // Two of the four markers have no usable place on the timeline and stand between the valid
    // ones, so an id wasted on them would show as a gap.
    p.markers = { { 0, "Intro" }, { -1, "Before" }, { NAN, "Nowhere" }, { 8, "Verse" } };
    auto synth = pluginState ("a", 0, "vst3", "Synth", {}, "instrument");
    synth.pluginId = "vst3:0123456789ABCDEF0123456789ABCDEF";
    // A chosen instrument is written even though it brings no settings, so the id checks also run
    // over a set that contains a plugin.
    synth.chosen = true;
    p.pluginStates = { synth };

    const auto w = writtenLiveSet (p);
    ASSERT_EQ (w.result.error, "");
    ASSERT_EQ (w.result.pluginsWritten, 1);
    auto* liveSet = w.set->getChildByName ("LiveSet");
    const auto next = liveSet->getChildByName ("NextPointeeId")->getStringAttribute ("Value").getLargeIntValue();
    std::set<juce::int64> ids;
    const auto targets = (int) allNamed (*liveSet, "AutomationTarget").size();
    // A std::function instead of plain auto, because the lambda has to call itself for the
    // children.
    std::function<void (juce::XmlElement&)> collect = [&] (juce::XmlElement& element)
    {
        if (isAbletonPointeeTarget (element.getTagName()) && element.hasAttribute ("Id"))
        {
            const auto id = element.getStringAttribute ("Id").getLargeIntValue();
            // insert reports false in second when the id was already there, which catches
            // duplicates across all kinds of target and not just within one.
            EXPECT_TRUE (ids.insert (id).second) << element.getTagName() << " id " << id << " twice";
            EXPECT_LT (id, next);
        }

        for (auto* child : element.getChildIterator())
            collect (*child);
    };
    collect (*liveSet);

    const auto locators = allNamed (*liveSet, "Locator");
    ASSERT_EQ (locators.size(), 2u) << "markers before 0 or at no time are left out";
    EXPECT_EQ (locators[0]->getChildByName ("Name")->getStringAttribute ("Value"), "Intro");
    EXPECT_EQ (locators[1]->getChildByName ("Time")->getStringAttribute ("Value"), "8");
    const auto firstLocator = locators[0]->getStringAttribute ("Id").getLargeIntValue();
    EXPECT_EQ (locators[1]->getStringAttribute ("Id").getLargeIntValue(), firstLocator + 1) << "skipped markers use no id";
    // The locators take the last ids handed out: with two of them, the next free id is the first
    // locator's plus 2.
    EXPECT_EQ (next, firstLocator + 2);

    // Locators draw from the same numbers as the targets, so they join the same set and may not
    // repeat one either.
    for (auto* locator : locators)
        EXPECT_TRUE (ids.insert (locator->getStringAttribute ("Id").getLargeIntValue()).second);

    EXPECT_GT (ids.size(), 200u) << "automation, modulation and controller targets";
    EXPECT_GE (*ids.begin(), 20288) << "ids start at the template's NextPointeeId";

    // Every reference still names a target of the set.
    std::set<juce::String> allTargets;

    // Many envelopes can name the same target, so the values are gathered in a set and looked up
    // once each. A value that is no number reads as 0, which is below the first id and fails the
    // lookup.
    for (auto* element : allNamed (*liveSet, "PointeeId"))
        allTargets.insert (element->getStringAttribute ("Value"));

    for (const auto& pointee : allTargets)
        EXPECT_TRUE (ids.count (pointee.getLargeIntValue()) > 0) << "PointeeId " << pointee;

    // Repeats the main checks on the packed file with a second XML parser. Where either tool is
    // absent this part is skipped without a failure, so the checks above must stand on their own.
    if (hasProgram ("xmllint") && hasProgram ("zcat"))
    {
        const auto xpath = [&] (const char* expression)
        {
            // The expression is placed between single quotes for the shell and therefore must not
            // contain one itself.
            return run ({ "sh", "-c", "zcat '" + w.file.getFullPathName() + "' | xmllint --xpath '" + expression + "' -" }).output.trim();
        };
        EXPECT_EQ (xpath ("count(//AutomationTarget)"), juce::String (targets));
        // Counts targets whose id already appeared on an earlier one, so 0 means that no id is
        // used twice.
        EXPECT_EQ (xpath ("count(//AutomationTarget[@Id = preceding::AutomationTarget/@Id])"), "0");
        EXPECT_EQ (xpath ("count(//AutomationTarget[number(@Id) >= number(//NextPointeeId/@Value)])"), "0");
        EXPECT_EQ (xpath ("count(//Locator[number(@Id) >= number(//NextPointeeId/@Value)])"), "0");
    }
}
