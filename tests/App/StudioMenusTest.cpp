/*
 * Checks the texts, counts and selection marks that the filter panel offers for tempo, key,
 * program and type, and the type texts of the dock. Tests load a snapshot, read the panel's shown
 * menus, then choose entries by group and index through the studio feature and look at the
 * resulting filters. Indices refer to the menus as last built, so a choice depends on the snapshot
 * and filters set before it.
 */
#include "StudioResultsFixture.h"
#include "App/FilterStudio/StudioFeature.h"

using tonvik::test::StudioResults;

namespace
{
// Flattens a menu to one string, for example "90 1 *" for the chosen entry 90 with count 1, so a
// single comparison covers order, count and selection.
juce::String listed (const std::vector<StudioMenuValue>& values)
{
    juce::StringArray out;
    for (const auto& value : values)
        out.add (value.text + " " + value.count + (value.selected ? " *" : ""));
    return out.joinIntoString ("|");
}

// Works like listed, with " -" added for a chip marked empty, as in "Percussion 0 -".
juce::String chips (const std::vector<StudioTypeChip>& values)
{
    juce::StringArray out;
    for (const auto& chip : values)
        out.add (chip.text + " " + chip.countText + (chip.selected ? " *" : "") + (chip.empty ? " -" : ""));
    return out.joinIntoString ("|");
}
} // namespace

TEST_F (StudioResults, TempoBandsAreAlwaysListedWithTheExactTemposInTheirBand)
{
    // An empty snapshot still gives five tempo bands, whereas keys and programs are listed from
    // the clips and are therefore empty.
    use ({});
    const auto& empty = panel().shownMoreMenus();
    ASSERT_EQ (empty.tempo.size(), 5u);
    EXPECT_EQ (empty.tempo[0].text, "Under 90");
    EXPECT_EQ (empty.tempo[4].text, "150+");
    EXPECT_EQ (empty.tempo[2].count, "0");
    EXPECT_TRUE (empty.keys.empty());
    EXPECT_TRUE (empty.daws.empty());
    EXPECT_EQ (empty.severalProjects.count, "0");

    Snapshot snapshot;
    std::int64_t id = 1;
    // The values sit on band edges: 90 falls into the second band and not "Under 90", 149.99 stays
    // below the last band and 150 opens it. The id doubles as the project id, which gives the four
    // projects in the tempo note.
    for (const auto* tempo : { "90", "149.99", "150", "89.5" })
    {
        snapshot.clips.push_back (clipRow (id, "Clip", "f" + std::to_string (id), id));
        snapshot.clips.back().tempo = tempo;
        ++id;
    }
    use (std::move (snapshot));
    const auto& more = panel().shownMoreMenus();
    EXPECT_EQ (listed (more.tempo[0].options), "89.5 1");
    EXPECT_EQ (listed (more.tempo[1].options), "90 1");
    EXPECT_EQ (listed (more.tempo[3].options), "149.99 1");
    EXPECT_EQ (listed (more.tempo[4].options), "150 1");
    EXPECT_EQ (more.tempoNote, "known for 4 projects");

    // Group 0 takes a band index. Group 1 takes an index that runs through the exact tempos of the
    // bands in turn: 89.5 is 0, 90 is 1, 149.99 is 2 and 150 is 3.
    content->studioForTest().chooseStudioMore (0, 2);
    EXPECT_EQ (studio().filters.tempoBand, 2);
    content->studioForTest().chooseStudioMore (1, 1); // the second exact tempo in band order: 90
    EXPECT_EQ (studio().filters.tempo, 90.0);
    EXPECT_FALSE (studio().filters.tempoBand) << "an exact tempo replaces the band";
    EXPECT_EQ (listed (panel().shownMoreMenus().tempo[1].options), "90 1 *");
    // An index past the end clears the tempo choice instead of keeping the former one.
    content->studioForTest().chooseStudioMore (1, 99); // no such entry: its text does not read
    EXPECT_FALSE (studio().filters.tempo);
    EXPECT_FALSE (studio().filters.tempoBand);
}

TEST_F (StudioResults, KeysAndDawsAreOrderedAndAChosenValueNoClipHasStaysListed)
{
    Snapshot snapshot;
    // Bit n of the mask is the major key on pitch class n and bit 12 + n the minor one. The menu
    // sorts by root and puts major before minor, so C minor (bit 12) comes ahead of C# major (bit
    // 1).
    const std::pair<std::int64_t, std::int64_t> fits[] = { { 1, 1 }, { 2, 1 << 12 }, { 3, 1 << 1 } }; // C, C minor, C#
    for (const auto& [id, mask] : fits)
    {
        snapshot.clips.push_back (clipRow (id, "Clip", "k" + std::to_string (id)));
        snapshot.clips.back().keyFits = mask;
        // Programs are compared with case, so "Live" and "live" are two entries.
        snapshot.clips.back().application = id == 3 ? "live" : "Live";
    }
    use (std::move (snapshot));
    EXPECT_EQ (listed (panel().shownMoreMenus().keys), "C major 1|C minor 1|C# major 1");
    EXPECT_EQ (listed (panel().shownMoreMenus().daws), "Live 2|live 1") << "capitals first";
    EXPECT_EQ (panel().shownMoreMenus().keyNote, "known for 3 clips");

    studio().filters.key = "Bb major"; // not a key name the program writes
    content->studioForTest().updateStudio();
    // The key filter matches no clip, yet the other keys keep their counts: a menu is counted
    // without its own filter. The unknown name goes to the end with 0, so the user can still see
    // what is chosen.
    EXPECT_EQ (listed (panel().shownMoreMenus().keys), "C major 1|C minor 1|C# major 1|Bb major 0 *");
    EXPECT_TRUE (tiles().empty());

    content->studioForTest().chooseStudioMore (2, 1);
    EXPECT_EQ (studio().filters.key, "C minor");
    studio().filters.program = "Bitwig";
    content->studioForTest().updateStudio();
    // The key filter C minor is still on and leaves clip 2, so "Live" drops from 2 to 1 and "live"
    // disappears. "Bitwig" has no clip but is sorted in by name.
    EXPECT_EQ (listed (panel().shownMoreMenus().daws), "Bitwig 0 *|Live 1");
    // Index -1 takes the choice of that group back.
    content->studioForTest().chooseStudioMore (3, -1);
    EXPECT_FALSE (studio().filters.program);
    content->studioForTest().chooseStudioMore (4, 0);
    EXPECT_TRUE (studio().filters.several);
    content->studioForTest().chooseStudioMore (5, 0);
    EXPECT_TRUE (studio().filters.hideUnnamed);
    content->studioForTest().chooseStudioMore (5, -1);
    EXPECT_FALSE (studio().filters.hideUnnamed);
}

TEST_F (StudioResults, TheKeyNoteFollowsTheMode)
{
    Snapshot snapshot { { clipRow (1) } };
    snapshot.audio = { file ("a.wav") };
    snapshot.audio[0].keyFromName = "A minor";
    use (std::move (snapshot));
    EXPECT_EQ (panel().shownMoreMenus().keyNote, "known for 1 clip");
    content->studioForTest().chooseStudioFilter (3, 1);
    EXPECT_EQ (panel().shownMoreMenus().keyNote, "known for 1 file");
    content->studioForTest().chooseStudioFilter (3, 2);
    EXPECT_EQ (panel().shownMoreMenus().keyNote, "known for 1 clips and 1 files") << "no singular in both";
}

TEST_F (StudioResults, TypeChipsCountEveryLabelAndSayHowManyTypesAreKnown)
{
    auto drums = clipRow (1, "Beat", "d");
    // The two labels belong to different axes: "drums" is an instrument, "kick" a sound contained
    // in it.
    drums.labels = { { "drums", "track_name" }, { "kick", "key_layout" } };
    auto bass = clipRow (2, "Line", "b");
    bass.labels = { { "bass", "track_name" } };
    // Three different fingerprints make three patterns, and the one without labels feeds the chip
    // for no type.
    use ({ { drums, bass, clipRow (3, "Plain", "p") } });

    const auto& menu = panel().shownTypeMenu();
    EXPECT_EQ (menu.instrumentChips.size(), 10u) << "every label of the axis, counted or not";
    EXPECT_EQ (chips ({ menu.instrumentChips[0], menu.instrumentChips[1], menu.instrumentChips[2] }), "Drums 1|Percussion 0 -|Bass 1");
    EXPECT_EQ (menu.instrumentChips[0].iconKey, "drums");
    EXPECT_TRUE (menu.containsChips.empty()) << "only while a drum instrument is chosen";
    EXPECT_TRUE (menu.formChips.empty());
    EXPECT_EQ (menu.noTypeChip.countText, "1");
    EXPECT_EQ (menu.knownText, "Type known for 2 of 3 patterns");

    // The first argument picks the axis: 0 instrument, 2 contained drum sounds, 3 no type. The
    // pair -1, -1 clears the type filters.
    content->studioForTest().chooseStudioType (0, 0); // drums
    ASSERT_FALSE (panel().shownTypeMenu().containsChips.empty());
    EXPECT_EQ (panel().shownTypeMenu().containsChips[0].text, "Kick");
    EXPECT_EQ (panel().shownTypeMenu().containsChips[0].iconKey, "");
    content->studioForTest().chooseStudioType (2, 0); // kick
    EXPECT_NE (studio().filters.containsTypes, 0u);
    content->studioForTest().chooseStudioType (0, 0); // drums off again
    // The contained chips vanish with the drum instrument, so a kick filter left behind would
    // narrow the results with no chip to switch it off.
    EXPECT_EQ (studio().filters.containsTypes, 0u) << "a lone drum sound does not outlive its instrument";
    content->studioForTest().chooseStudioType (3, 0);
    EXPECT_TRUE (studio().filters.noType);
    content->studioForTest().chooseStudioType (-1, -1);
    EXPECT_FALSE (studio().filters.noType);
    EXPECT_EQ (studio().filters.instrumentTypes, 0u);
}

TEST_F (StudioResults, FilesSayTheirFormAndTypesNotReadAgain)
{
    Snapshot snapshot;
    snapshot.audio = { file ("kick loop.wav"), file ("old.wav") };
    snapshot.audio[0].labels = { { "drums", "file_name" } };
    // A file whose type is out of date is not counted as known, and the text names it apart from
    // the 1 of 2.
    snapshot.audio[1].sampleTypeCurrent = false;
    use (std::move (snapshot));
    content->studioForTest().chooseStudioFilter (3, 1);
    const auto& menu = panel().shownTypeMenu();
    EXPECT_FALSE (menu.formChips.empty());
    EXPECT_TRUE (menu.knownText.startsWith ("Type known for 1 of 2 files, 1 not read again yet\nOne-shot or loop known for "))
        << menu.knownText;
}

TEST_F (StudioResults, TheDockNamesEachTypeWithWhereItCameFrom)
{
    use ({});
    // One label from two sources must come out as a single "Kick" whose detail line joins both
    // origins.
    const std::vector<TonvikStudioQueries::Label> kick { { "kick", "key_layout" }, { "kick", "track_name" } };
    const auto texts = content->studioForTest().studioTypeDock (kick, true);
    // A kick alone names a contained sound and says nothing about the instrument, so the first two
    // texts stay unknown.
    EXPECT_EQ (texts[0], "unknown");
    EXPECT_EQ (texts[1], "unknown");
    EXPECT_EQ (texts[2], "Kick");
    EXPECT_EQ (texts[3], "Kick: from the General MIDI drum layout, from the track name");

    // The second argument tells whether the types are current. When false, the value is withheld.
    const auto unread = content->studioForTest().studioTypeDock ({ { "bass", "clip_name" } }, false);
    EXPECT_EQ (unread[0], "not read again yet");
    EXPECT_EQ (unread[3], "Bass: from the clip name") << "the details are built all the same";

    // Bass comes before pad although the labels have them the other way round, and the contained
    // sound kick gives no icon.
    EXPECT_EQ (content->studioForTest().studioTypeIcons ({ { "pad", "x" }, { "bass", "y" }, { "kick", "z" } }, true),
               juce::StringArray ({ "bass", "pad" }));
    EXPECT_TRUE (content->studioForTest().studioTypeIcons ({ { "bass", "y" } }, false).isEmpty());
    EXPECT_EQ (StudioFeature::studioFormDock ({}).first, "unknown");
}
