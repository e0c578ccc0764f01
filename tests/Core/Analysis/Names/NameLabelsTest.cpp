/*
 * Checks how names of clips, tracks, folders and sample files become labels. wordsOf cuts a name
 * into lower-case words, labelsFromNames turns the words of several names into labels, and
 * sampleLabels does the same for a path. A label carries the kind of name it came from, and the
 * expected lists are compared in order, so both the source and the position of a label count.
 */
#include "Core/Analysis/Names/NameLabels.h"
#include "Core/Analysis/Names/WordsOf.h"

#include <gtest/gtest.h>

using namespace tonvik;

namespace
{
    using Labels = std::vector<LabelFound>;

    // Asks about a single clip name; without drumsKnown, the name has to supply its own drum
    // context.
    Labels one (const char* name, bool drumsKnown = false)
    {
        return labelsFromNames ({ { name, "clip_name" } }, drumsKnown);
    }

    Labels fromClip (std::initializer_list<const char*> labels)
    {
        Labels result;
        for (auto l : labels)
            result.push_back ({ l, "clip_name" });
        return result;
    }
} // namespace

TEST (WordsOf, SplitsAtCaseAndDigitChanges)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> words;
    };

    // Digits form words of their own and keep leading zeros, as in "02". Text made of separators
    // gives no words, not an empty one.
    const Case cases[] = {
        { "OpenHH", { "open", "hh" } },
        { "Kick808", { "kick", "808" } },
        { "HiHat", { "hi", "hat" } },
        { "reFX Lead", { "re", "fx", "lead" } },
        { "HHOpen", { "hhopen" } },            // only lower followed by upper splits
        { "808kick_02", { "808", "kick", "02" } },
        { "Fläche-2", { "fläche", "2" } },     // bytes above 127 belong to words
        { "  --__  ", {} },
        { "", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (wordsOf (c.text), c.words) << c.text;
}

TEST (NameLabels, OneName)
{
    struct Case
    {
        const char* name;
        bool drumsKnown;
        Labels labels;
    };

    // "BD 01" counts only when drums are known, and "HH 01" gives nothing without that, while
    // "Open HH" stands on its own. Words match whole: "Bassoon" and "Subbass" are not bass. A room
    // word such as Hall or Plate silences the name, and words inside a style name do not count:
    // "Deep House Keys" gives keys, "Future Bass Lead" only melody. Labels come in a fixed order,
    // not in that of the words: the long kick and snare name lists both roles before its types.
    const Case cases[] = {
        { "Vocal Plate", false, {} },
        { "Drum Hall", false, {} },
        { "Snare Reflections", false, {} },
        { "BD 01", false, {} },
        { "BD 01", true, fromClip ({ "drums", "kick" }) },
        { "Open HH", false, fromClip ({ "drums", "hihat" }) },
        { "closedHH", false, fromClip ({ "drums", "hihat" }) },
        { "HH 01", false, {} },
        { "Sub Kick", false, fromClip ({ "drums", "kick" }) },
        { "Kick FX", false, fromClip ({ "drums", "kick" }) },
        { "Rim Shot", false, fromClip ({ "drums", "snare" }) },
        { "Bass Drum 2", false, fromClip ({ "drums", "kick" }) },
        { "Bassdrum", false, fromClip ({ "drums", "kick" }) },
        { "Bassoon Solo", false, {} },
        { "Subbass", false, {} },
        { "Sub Bass", false, fromClip ({ "bass" }) },
        { "Conga", false, fromClip ({ "percussion", "perc" }) },
        { "Percussion", false, fromClip ({ "percussion", "perc" }) },
        { "reFX Lead", false, fromClip ({ "melody" }) },
        { "Future Bass Lead", false, fromClip ({ "melody" }) },
        { "Drum and Bass Loop", false, {} },
        { "Drum n Bass Pad", false, fromClip ({ "pad" }) },
        { "Piano House Chords", false, fromClip ({ "chords" }) },
        { "Deep House Keys", false, fromClip ({ "keys" }) },
        { "Synthwave Pad", false, fromClip ({ "pad" }) },
        { "Top Line Vox", false, fromClip ({ "vocal", "melody" }) },
        { "Drum Tops", false, fromClip ({ "drums" }) },
        { "Ultrabeat 1", false, fromClip ({ "drums" }) },
        { "EZdrummer OH", false, fromClip ({ "drums", "hihat" }) }, // a product word opens the drum words
        { "Fläche warm", false, fromClip ({ "pad" }) },
        { "Synth Lead Arp", false, fromClip ({ "synth", "melody", "arp" }) },
        { "Kick Snare Hat Tom Ride Shaker", false,
          fromClip ({ "drums", "percussion", "kick", "snare", "hihat", "tom", "cymbal", "perc" }) },
        { "", false, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (one (c.name, c.drumsKnown), c.labels) << c.name << (c.drumsKnown ? " (drums)" : "");
}

TEST (NameLabels, EarlierNamesFillEachGroup)
{
    struct Case
    {
        // Shown when a case fails, since a list of names is hard to recognise.
        const char* what;
        std::vector<NameSource> names;
        bool drumsKnown;
        Labels labels;
    };

    // The first name that fills a group keeps it: "Piano" gives keys, so "Strings" on the track
    // adds nothing. Different groups may come from different names, and synth is listed before
    // melody although the later name supplied it. Drum context reaches across names: "Drums" on
    // the folder makes "BD" on the clip count, and both labels are then credited to the clip.
    const Case cases[] = {
        { "bass clip on a kick track", { { "Bass", "clip_name" }, { "Kick", "track_name" } }, false,
          { { "bass", "clip_name" } } },
        { "the same, known drums", { { "Bass", "clip_name" }, { "Kick", "track_name" } }, true,
          { { "bass", "clip_name" }, { "kick", "track_name" } } },
        { "role and type from different names", { { "Lead", "clip_name" }, { "Synth", "track_name" } }, false,
          { { "synth", "track_name" }, { "melody", "clip_name" } } },
        { "types of a later name do not add", { { "Piano", "clip_name" }, { "Strings", "track_name" } }, false,
          { { "keys", "clip_name" } } },
        { "a drum word anywhere lets short words count",
          { { "BD", "clip_name" }, { "Drums", "folder_name" } }, false,
          { { "drums", "clip_name" }, { "kick", "clip_name" } } },
        { "room names lend no drum context", { { "BD", "clip_name" }, { "Drum Hall", "folder_name" } }, false, {} },
        { "no names", {}, false, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (labelsFromNames (c.names, c.drumsKnown), c.labels) << c.what;
}

TEST (NameLabels, ANameAskedAgainGivesTheSameLabels)
{
    struct Case
    {
        std::vector<NameSource> names;
        bool drumsKnown;
    };
    // The cases repeat a name with another source, another drumsKnown or other names beside it, so
    // an answer remembered for the name alone would be wrong for some of them.
    const Case cases[] = {
        { { { "BD 01", "clip_name" } }, false },
        { { { "BD 01", "clip_name" } }, true },
        { { { "Kick", "clip_name" } }, false },
        { { { "Kick", "folder_name" } }, false },
        { { { "BD", "clip_name" }, { "Drums", "track_name" } }, false },
        { { { "BD", "track_name" } }, false },
        { { { "Vocal Plate", "clip_name" }, { "Vocal Plate", "track_name" } }, false },
    };

    // The answers of the first pass are the reference for the later ones.
    std::vector<Labels> first;
    for (const auto& c : cases)
        first.push_back (labelsFromNames (c.names, c.drumsKnown));

    // "Kick" was asked just before as a clip name; the labels must still name the folder as their
    // source.
    EXPECT_EQ (first[3], (Labels { { "drums", "folder_name" }, { "kick", "folder_name" } }));
    // The case before gave "BD" a drum context through its track; that must not carry over to "BD"
    // alone.
    EXPECT_EQ (first[5], Labels {});

    // In the other order, and after more names than a thread keeps.
    for (std::size_t i = std::size (cases); i-- > 0;)
        EXPECT_EQ (labelsFromNames (cases[i].names, cases[i].drumsKnown), first[i]) << i;

    // 5000 different names, with drumsKnown changing each time, push the cases out of what is
    // remembered. The answers themselves do not matter here.
    for (int i = 0; i < 5000; ++i)
        labelsFromNames ({ { "Kick " + std::to_string (i), "clip_name" } }, i % 2 == 0);

    for (std::size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ (labelsFromNames (cases[i].names, cases[i].drumsKnown), first[i]) << i << ", after many names";
}

TEST (NameLabels, SamplePaths)
{
    struct Case
    {
        const char* path;
        Labels labels;
    };

    // The file name comes first: in "Keys/Reese.wav" it already gives bass, so the folder adds
    // nothing. "Groove 120" says nothing, so the Bass folder answers instead. Both kinds of slash
    // separate folders, and the empty folder between two backslashes does no harm.
    const Case cases[] = {
        { "Samples/Drums/Kick 01.wav", { { "drums", "file_name" }, { "kick", "file_name" } } },
        { "Loops/Bass/Groove 120.wav", { { "bass", "folder_path" } } },
        { "C:\\Libs\\Strings\\\\long.wav", { { "strings", "folder_path" } } },
        { "Pads/.wav", { { "pad", "folder_path" } } },        // ".wav" keeps its dot, says nothing
        { "Vox.Chop.wav", { { "vocal", "file_name" } } },      // only the last extension goes
        { "Keys/Reese.wav", { { "bass", "file_name" } } },
        { "", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (sampleLabels (c.path), c.labels) << c.path;
}
