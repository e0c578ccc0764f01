/*
 * Checks how clip uses are listed from a project tree, found again by location, and refused when
 * something around the clip would change what it plays. Small XML projects go through the tree
 * walks, then through listUses, whose locations are handed back to findUse; the path found there
 * goes to checkOutside. Refusals arrive as a thrown Stop, which a helper turns into text so that
 * they can be compared like ordinary results. A prebuilt index has to give the same refusals as
 * the direct search.
 */
#include "Core/Analysis/Uses/AsUsedReading.h"
#include "Core/Analysis/Uses/ClipUses.h"
#include "Core/Analysis/DawTreeFixtures.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
    using namespace test;

    // Runs the step and gives the reason of the Stop it throws. Another kind of exception is not
    // caught here and fails the test.
    std::string refusal (const std::function<void()>& step)
    {
        try
        {
            step();
        }
        catch (const asused::Stop& stop)
        {
            return stop.reason;
        }
        // Expected reasons start with "fehler:" or "nicht_unterstuetzt:", so this text cannot be
        // mistaken for one.
        return "(no refusal)";
    }

    // What a walk handed to its report, with the path kept as element names so that it can be
    // compared without pointers into the tree.
    struct Reported
    {
        std::string name;
        std::string track;
        std::string timeUnit;
        std::vector<std::string> path;
    };

    // Collects the reports of one walk in the order they come. Both walks start with no track,
    // beats as the time unit and an empty path, so whatever else shows up in a report was set by
    // the tree.
    std::vector<Reported> reportsOf (const DawNode& start, bool slots)
    {
        std::vector<Reported> out;
        const WalkReport report = [&] (const DawNode& found, const std::string& track, const std::string& unit, DawPath path)
        {
            // The id is joined to the name, as in "Clips#a", because several reported elements
            // share a name.
            Reported r { found.name + (found.findAttribute ("id") ? "#" + *found.findAttribute ("id") : ""), track, unit, {} };
            for (const auto* element : path)
                r.path.push_back (element->name);
            out.push_back (std::move (r));
        };

        if (slots)
            walkSlots (start, {}, "beats", {}, report);
        else
            walkTimelines (start, {}, "beats", {}, report);
        return out;
    }
} // namespace

TEST (TimelineWalk, TrackAndTimeUnitHoldBelowTheElementThatSetsThem)
{
    // List b names its track on the Clips element itself, while its unit comes from the inner
    // Lanes, which overrides the outer seconds. The lists inside a Clip and under Markers must not
    // be reported.
    const auto arrangement = dawTree (R"(<Arrangement>
        <Lanes track="t1" timeUnit="seconds">
          <Clips id="a"/>
          <Lanes timeUnit="beats"><Clips id="b" track="t2"/></Lanes>
          <Clip id="passed-over"><Clips id="inside-a-clip"/></Clip>
        </Lanes>
        <Clips id="c"/>
        <Markers><Clips id="under-markers"/></Markers>
      </Arrangement>)");

    const auto found = reportsOf (arrangement, false);
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ (found.size(), 3u);
    EXPECT_EQ (found[0].name, "Clips#a");
    EXPECT_EQ (found[0].track, "t1");
    EXPECT_EQ (found[0].timeUnit, "seconds");
    // The path ends at the parent; the reported element itself is not part of it.
    EXPECT_EQ (found[0].path, (std::vector<std::string> { "Arrangement", "Lanes" }));
    EXPECT_EQ (found[1].name, "Clips#b");
    EXPECT_EQ (found[1].track, "t2");
    EXPECT_EQ (found[1].timeUnit, "beats");
    EXPECT_EQ (found[1].path, (std::vector<std::string> { "Arrangement", "Lanes", "Lanes" }));
    EXPECT_EQ (found[2].name, "Clips#c");
    // Track t1 and seconds ended with the Lanes that set them, so its sibling is back to the
    // starting values.
    EXPECT_EQ (found[2].track, "");
    EXPECT_EQ (found[2].timeUnit, "beats");

    const auto scene = dawTree (R"(<Scene><Lanes track="t3"><ClipSlot id="s1"/><Clips id="not-a-slot"/></Lanes></Scene>)");
    // The same tree shape walked for slots: ClipSlot is reported and Clips is passed over.
    const auto slots = reportsOf (scene, true);
    ASSERT_EQ (slots.size(), 1u);
    EXPECT_EQ (slots[0].name, "ClipSlot#s1");
    EXPECT_EQ (slots[0].track, "t3");
    EXPECT_EQ (slots[0].path, (std::vector<std::string> { "Scene", "Lanes" }));
}

TEST (ClipUses, LaneUsesShareOneNumberingPerTrackAndSlotUsesFollow)
{
    // Several clips here must not be listed: the one at time 9 has no track, one slot has no id,
    // one has no clip, and the second Arrangement and second Scenes are ignored. That leaves five
    // lane uses and two slot uses.
    const auto project = dawTree (R"(<Project>
      <Arrangement><Lanes>
        <Lanes track="t1"><Clips><Clip time="0"/><Clip time="1.5"/></Clips></Lanes>
        <Lanes track="t2"><Clips><Clip time="-1"/></Clips></Lanes>
        <Clips><Clip time="9"/></Clips>
        <Lanes track="t1"><Clips><Clip time="INF"/></Clips><Clips timeUnit="seconds"><Clip time="2"/></Clips></Lanes>
      </Lanes></Arrangement>
      <Arrangement><Lanes track="t1"><Clips><Clip time="0"/></Clips></Lanes></Arrangement>
      <Scenes>
        <Scene id="s"><Lanes track="t2"><ClipSlot id="a"><Clip time="0"/></ClipSlot><ClipSlot id="empty"/><ClipSlot><Clip time="0"/></ClipSlot></Lanes></Scene>
        <Scene><ClipSlot id="b" track="t1"><Clip/></ClipSlot></Scene>
      </Scenes>
      <Scenes><Scene><ClipSlot id="never" track="t1"><Clip time="0"/></ClipSlot></Scene></Scenes>
    </Project>)");

    const auto uses = listUses (project);
    // The loop below indexes a table of seven rows by the same counter, so a different count has
    // to end the test here.
    ASSERT_EQ (uses.size(), 7u);

    struct Expected
    {
        bool inArrangement;
        std::string track;
        int index;
        std::string slot;
        bool hasStart;
        std::int64_t start;
        std::string reason;
    };
    // Numbering runs on per track across separate Lanes: t1 has 0 and 1, t2 starts at 0 in
    // between, and the later t1 lists go on with 2 and 3. A clip whose start cannot be given in
    // ticks still takes its number; it carries a reason in place of a value. One beat is 960
    // ticks, so 1.5 beats give 1440.
    const Expected expected[] = {
        { true, "t1", 0, "", true, 0, "" },
        { true, "t1", 1, "", true, 1440, "" },
        { true, "t2", 0, "", true, -960, "" },
        { true, "t1", 2, "", false, 0, "fehler: time \"INF\" ist keine endliche Zahl" },
        { true, "t1", 3, "", false, 0, "nicht_unterstuetzt: Clip liegt in Sekunden" },
        { false, "", 0, "a", true, 0, "" },
        { false, "", 0, "b", false, 0, "fehler: time fehlt" },
    };

    for (std::size_t i = 0; i < uses.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& use = uses[i];
        EXPECT_EQ (use.location.inArrangement, expected[i].inArrangement);
        // The location names a track just for lane uses. A slot is located by its id, and its
        // track is found in the use itself, as checked after the loop.
        EXPECT_EQ (use.location.trackDawId, expected[i].inArrangement ? expected[i].track : "");
        EXPECT_EQ (use.location.index, expected[i].index);
        EXPECT_EQ (use.location.slotDawId, expected[i].slot);
        EXPECT_EQ (use.start.known, expected[i].hasStart);
        EXPECT_EQ (use.start.reason, expected[i].reason);
        // Without a known start there is no value to compare, only the reason above.
        if (expected[i].hasStart)
        {
            EXPECT_EQ (use.start.value, expected[i].start);
            EXPECT_EQ (use.start.origin, Origin::file);
        }
    }

    EXPECT_EQ (uses[5].track, "t2");
    EXPECT_EQ (uses[6].track, "t1");

    // Every listed use is found back at the clip it was listed for.
    for (const auto& use : uses)
    {
        const auto found = asused::findUse (project, use.location);
        ASSERT_NE (found.clip, nullptr);
        EXPECT_EQ (found.clip->name, "Clip");
    }
    // INF cannot be turned into ticks, yet the clip can still be found: locating a use does not
    // depend on its start.
    const auto fourth = asused::findUse (project, uses[3].location);
    EXPECT_EQ (*fourth.clip->findAttribute ("time"), "INF");
    EXPECT_EQ (fourth.timeUnit, "beats");
    // Arrangement, the two nested Lanes and Clips: the path includes the list holding the clip but
    // not the clip.
    ASSERT_EQ (fourth.path.size(), 4u);
    EXPECT_EQ (fourth.path.front()->name, "Arrangement");
    EXPECT_EQ (fourth.path.back()->name, "Clips");
    EXPECT_EQ (asused::findUse (project, uses[4].location).timeUnit, "seconds");
}

TEST (ClipUses, FindingBackRefusesWhatIsNotThereAndTakesTheLastSlotOfAnId)
{
    const auto project = dawTree (R"(<Project>
      <Arrangement><Lanes track="t1"><Clips><Clip time="0"/></Clips></Lanes></Arrangement>
      <Scenes>
        <Scene><ClipSlot id="x" track="t1"><Clip time="1"/></ClipSlot></Scene>
        <Scene><Lanes timeUnit="seconds"><ClipSlot id="x" track="t1"><Clip time="2"/><Clip time="3"/></ClipSlot><ClipSlot id="x"/></Lanes></Scene>
      </Scenes>
    </Project>)");

    // Three slots share the id x. The last one holds no clip and is passed over, so the second
    // wins over the first, and its first clip, at time 2, is taken.
    const auto slot = asused::findUse (project, slotUse ("x"));
    EXPECT_EQ (*slot.clip->findAttribute ("time"), "2");
    EXPECT_EQ (slot.timeUnit, "seconds");
    // Scene, Lanes and ClipSlot; unlike the path reported by the slot walk, this one includes the
    // slot.
    ASSERT_EQ (slot.path.size(), 3u);
    EXPECT_EQ (slot.path.back()->name, "ClipSlot");

    const auto noArrangement = dawTree ("<Project/>");
    // For a lane use the missing Arrangement is reported before any track or index is looked for.
    EXPECT_EQ (refusal ([&] { asused::findUse (noArrangement, laneUse()); }), "fehler: kein Arrangement");
    EXPECT_EQ (refusal ([&] { asused::findUse (project, laneUse (1)); }), "fehler: keine Verwendung t1/1");
    EXPECT_EQ (refusal ([&] { asused::findUse (project, laneUse (0, "t2")); }), "fehler: keine Verwendung t2/0");
    EXPECT_EQ (refusal ([&] { asused::findUse (project, slotUse ("y")); }), "fehler: kein ClipSlot y mit Clip");
    // A project without scenes gives the same reason as one whose scenes lack the id.
    EXPECT_EQ (refusal ([&] { asused::findUse (noArrangement, slotUse ("x")); }), "fehler: kein ClipSlot x mit Clip");
}

TEST (ClipUses, BeatTimesAsTicks)
{
    struct Case
    {
        // Nothing here stands for an absent attribute, which has a reason of its own; empty text
        // is present but not a number.
        std::optional<std::string_view> text;
        std::int64_t ticks;
        std::string reason;
    };
    // Times are multiplied by 960 and rounded. For the large accepted value exact decimals would
    // give 9007199254740988.8, but the nearest double ends in 271/512, and 960 times that makes
    // the last digits 988.125, hence 988. With .6 at the end the product passes 2^53 - 1 and is
    // refused, though the text itself is a finite number.
    const Case cases[] = {
        { "1.5", 1440, "" },
        { "-1", -960, "" },
        { "0.0005", 0, "" },       // 0.48 ticks
        { "0.00052084", 1, "" },   // 0.5000064 ticks, rounded up
        { "-0.00052084", -1, "" }, // halves away from zero
        { "9382499223688.53", 9007199254740988, "" }, // just inside 2^53 - 1 ticks
        { std::nullopt, 0, "fehler: time fehlt" },
        { "INF", 0, "fehler: time \"INF\" ist keine endliche Zahl" },
        { "1e300", 0, "fehler: time \"1e300\" ist keine endliche Zahl" },
        { "9382499223688.6", 0, "fehler: time \"9382499223688.6\" ist keine endliche Zahl" },
        { "", 0, "fehler: time \"\" ist keine endliche Zahl" },
        { " 1", 0, "fehler: time \" 1\" ist keine endliche Zahl" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.value_or ("(absent)"));
        if (c.reason.empty())
            EXPECT_EQ (asused::ticks (c.text, "time"), c.ticks);
        else
            EXPECT_EQ (refusal ([&] { asused::ticks (c.text, "time"); }), c.reason);
    }
}

TEST (ClipUses, SurroundingsThatChangeWhatAClipPlaysRefuseTheUse)
{
    // A pitch bend curve beside the clips is let through, so automation in a lane is not refused
    // as such.
    const auto pitchBendLane = laneProject ("<Clip time=\"0\"/>", curveXml ("expression=\"pitchBend\"", pointXml ("0", "0.5")));
    EXPECT_NO_THROW (asused::checkOutside (asused::findUse (pitchBendLane, laneUse()).path));

    struct Case
    {
        const char* laneExtra;
        const char* reason;
    };
    // A Points element is refused as a transposition if its target says so, if it has no target,
    // and also if it targets a parameter.
    const Case cases[] = {
        { R"(<Points><Target expression="transpose"/></Points>)",
          "nicht_unterstuetzt: Transponierung in <Lanes> ausserhalb des Clips" },
        { R"(<Points><RealPoint time="0" value="1"/></Points>)",
          "nicht_unterstuetzt: Transponierung in <Lanes> ausserhalb des Clips" },
        { R"(<Points><Target parameter="volume"/></Points>)",
          "nicht_unterstuetzt: Transponierung in <Lanes> ausserhalb des Clips" },
    };
    for (const auto& c : cases)
    {
        const auto project = laneProject ("<Clip time=\"0\"/>", c.laneExtra);
        EXPECT_EQ (refusal ([&] { asused::checkOutside (asused::findUse (project, laneUse()).path); }), c.reason);
    }

    // The attribute holds a list parted by "|", and the refusal quotes just the first entry, with
    // its XML escapes resolved. The marked Lanes is an ancestor of the track's own Lanes, so the
    // whole path is looked at.
    const auto leftOut = dawTree (R"(<Project><Arrangement><Lanes unsupported="Inhalt &lt;Video&gt;|second"><Lanes track="t1"><Clips><Clip time="0"/></Clips></Lanes></Lanes></Arrangement></Project>)");
    EXPECT_EQ (refusal ([&] { asused::checkOutside (asused::findUse (leftOut, laneUse()).path); }),
               "nicht_unterstuetzt: Lanes: Inhalt <Video>");

    // Outermost first: the Arrangement's own automation is met before the lane's left-out content.
    const auto both = dawTree (R"(<Project><Arrangement><Points/><Lanes track="t1" unsupported="x"><Clips><Clip time="0"/></Clips></Lanes></Arrangement></Project>)");
    EXPECT_EQ (refusal ([&] { asused::checkOutside (asused::findUse (both, laneUse()).path); }),
               "nicht_unterstuetzt: Transponierung in <Arrangement> ausserhalb des Clips");
}

TEST (ClipUses, TheIndexRefusesEachUseAsItsWayLookedAtAlone)
{
    // The index keeps what it saw on the way to many uses at once: clips of one list, slots of
    // one scene, slots it does not keep at all and one it does for its many children.
    const auto project = dawTree (R"(<Project>
        <Arrangement><Lanes track="t1">
          <Clips><Clip time="0"/><Clip time="1"/></Clips>
          <Clips><Points><Target expression="transpose"/></Points><Clip time="2"/></Clips>
        </Lanes></Arrangement>
        <Scenes>
          <Scene id="s1"><Lanes>
            <ClipSlot id="a" track="t1"><Clip time="0"/></ClipSlot>
            <ClipSlot id="b" track="t1" unsupported="x"><Clip time="0"/></ClipSlot>
            <ClipSlot id="c" track="t1"><Points/><Clip time="0"/></ClipSlot>
          </Lanes></Scene>
          <Scene id="s2"><Lanes unsupported="y">
            <ClipSlot id="d" track="t1"><Clip time="0"/></ClipSlot>
            <ClipSlot id="e" track="t1"><Clip time="0"/><Clip/><Clip/><Clip/><Clip/></ClipSlot>
          </Lanes></Scene>
        </Scenes></Project>)");

    // In listing order: three lane uses of t1, then slots a to e. For d and e the Lanes above the
    // slot is what refuses.
    const std::vector<std::string> expected {
        "(no refusal)",
        "(no refusal)",
        "nicht_unterstuetzt: Transponierung in <Clips> ausserhalb des Clips",
        "(no refusal)",
        "nicht_unterstuetzt: ClipSlot: x",
        "nicht_unterstuetzt: Transponierung in <ClipSlot> ausserhalb des Clips",
        "nicht_unterstuetzt: Lanes: y",
        "nicht_unterstuetzt: Lanes: y",
    };

    // Built once and then asked about the uses one after another, so a refusal met on the way to
    // one use must not leak into its neighbours, such as from slot b to slot a.
    const asused::UseIndex index (project);
    std::vector<std::string> alone, indexed;
    // Reasons are collected in two lists first, so a mismatch shows whether the direct search or
    // the index went wrong.
    for (const auto& use : listUses (project))
    {
        alone.push_back (refusal ([&] { asused::checkOutside (asused::findUse (project, use.location).path); }));
        indexed.push_back (refusal ([&] { index.checkOutside (index.find (use.location).path); }));
    }
    EXPECT_EQ (alone, expected);
    EXPECT_EQ (indexed, expected);
}

TEST (ClipUses, ChannelCurvesAreKnownByTheirFirstTarget)
{
    struct Case
    {
        const char* points;
        bool channel;
    };
    // The expression is matched with its exact case, so "PitchBend" does not count. A pitch bend
    // target in second place does not help either, and a curve without a target is no channel
    // curve.
    const Case cases[] = {
        { R"(<Points><Target expression="pitchBend"/></Points>)", true },
        { R"(<Points><Target expression="channelController" controller="7"/></Points>)", true },
        { R"(<Points><Target expression="channelPressure"/></Points>)", true },
        { R"(<Points><Target expression="polyPressure" key="60"/></Points>)", true },
        { R"(<Points><Target expression="transpose"/></Points>)", false },
        { R"(<Points><Target expression="PitchBend"/></Points>)", false },
        { R"(<Points><Target parameter="p"/><Target expression="pitchBend"/></Points>)", false },
        { R"(<Points/>)", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (asused::channelCurve (dawTree (c.points)), c.channel) << c.points;
}
} // namespace tonvik
