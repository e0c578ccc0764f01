/*
 * Checks how plan tracks become note clips and audio clips in a written Live set, and how sample
 * folders are expressed relative to the set. Each clip test fills a plan, writes it to a Song.als
 * in a fresh folder and inspects the resulting XML together with the list of omitted items.
 * Invalid notes and unusable sections are expected in that list, with the rest of the track still
 * written.
 */
#include "ExportWriterFixtures.h"

#include "Export/Ableton/AbletonPaths.h"
#include "Export/Ableton/AbletonSetWriter.h"
#include "Export/Ableton/AbletonTemplates.h"

#include <gtest/gtest.h>

using namespace writerTest;

namespace
{
// The fallback text makes a missing element differ from one whose Value is empty, as the Name of
// an unnamed clip is.
juce::String value (juce::XmlElement* element, const char* child)
{
    auto* found = element != nullptr ? element->getChildByName (child) : nullptr;
    return found != nullptr ? found->getStringAttribute ("Value") : juce::String ("(missing)");
}

/** "Time/CurrentEnd/Name/Disabled" of each MIDI clip with its key tracks as "key:noteIds@times". */
std::vector<std::string> midiClipLines (juce::XmlElement& set)
{
    std::vector<std::string> lines;

    for (auto* clip : allNamed (set, "MidiClip"))
    {
        juce::StringArray parts { clip->getStringAttribute ("Time") + "/" + value (clip, "CurrentEnd") + "/" + value (clip, "Name") + "/"
                                  + value (clip, "Disabled") };

        for (auto* keyTrack : allNamed (*clip, "KeyTrack"))
        {
            juce::StringArray events;

            for (auto* event : allNamed (*keyTrack, "MidiNoteEvent"))
                events.add (event->getStringAttribute ("NoteId") + "@" + event->getStringAttribute ("Time"));

            parts.add (value (keyTrack, "MidiKey") + ":" + events.joinIntoString (","));
        }

        lines.push_back (parts.joinIntoString (" ").toStdString());
    }

    return lines;
}

} // namespace

TEST (AbletonClips, MidiClipsFileTheirNotesByKey)
{
    struct Case
    {
        const char* what;
        std::vector<tonvikExport::MidiSection> sections;
        std::vector<tonvikExport::Note> notes;
        std::vector<std::string> clips;
        // Number of notes refused: velocities 0 and 128, pitch 128 and length 0 make the four of
        // the third case.
        std::size_t omitted;
    };
    // Note ids count from 1 in each clip, by key and then by time within the key, not in the order
    // the notes were given. In the first case key 48 takes id 1 although its note starts at beat
    // 1, and key 60 takes 2 and 3.
    const Case cases[] = {
        { "key tracks in pitch order, note ids in clip order", {},
          { note (0, 1, 60), note (1, 1, 48), note (2, 1, 60) }, { "0/3//false 48:1@1 60:2@0,3@2" }, 0 },
        { "a short track still gets a clip of one beat", {}, { note (0, 0.5, 60) }, { "0/1//false 60:1@0" }, 0 },
        { "bad notes are left out one by one", {},
          { note (0, 1, 60, 0), note (0, 1, 60, 128), note (0, 1, 128), note (0, 0, 60), note (1, 1, 62) },
          { "0/2//false 62:1@1" }, 4 },
        { "sections, open ones ending at their notes, then the notes outside them",
          { midiSection (0, 4, "Verse"), midiSection (8, -1, "Chorus"), midiSection (4, 0, "Nothing") },
          { note (1, 1, 60, 100, 0), note (9, 2, 62, 100, 1), note (20, 1, 64, 100, -1), note (3, 1, 65, 100, 7) },
          { "0/4/Verse/false 60:1@1", "8/11/Chorus/false 62:1@1", "20/21/Keys/false 64:1@0" }, 0 },
    };

    // In the section case the open Chorus runs to the end of its note, 9 + 2 = 11, and event times
    // count from the clip start, so the note at 9 is written at 1. The note outside the sections
    // gets a clip of its own from 20, under the track's name. Section 7 does not exist, and that
    // note gives neither a clip nor an omitted entry.
    for (const auto& c : cases)
    {
        auto p = plan();
        auto keys = track ("Keys", "k");
        keys.midiSections = c.sections;
        keys.notes = c.notes;
        p.tracks = { keys };
        const auto w = writtenLiveSetAt (p, freshFolder ("live-midi").getChildFile ("Song.als"));
        ASSERT_EQ (w.result.error, "") << c.what;
        EXPECT_EQ (midiClipLines (*w.set), c.clips) << c.what;
        EXPECT_EQ (w.result.omitted.size(), c.omitted) << c.what;

        for (const auto& entry : w.result.omitted)
            EXPECT_EQ (entry.reason, "Note has an invalid position, pitch, length, or velocity") << c.what;
    }

    // Muting works on two levels: a muted track disables its clip, while a muted note is still
    // written with its velocity but is not enabled.
    auto p = plan();
    auto muted = track ("Muted", "m");
    muted.muted = true;
    muted.notes = { note (0, 1, 60, 90, -1, true) };
    p.tracks = { muted };
    p.numerator = 3;
    const auto w = writtenLiveSetAt (p, freshFolder ("live-midi").getChildFile ("Song.als"));
    auto* clip = allNamed (*w.set, "MidiClip").front();
    EXPECT_EQ (value (clip, "Disabled"), "true");
    EXPECT_EQ (allNamed (*clip, "MidiNoteEvent").front()->getStringAttribute ("IsEnabled"), "false");
    EXPECT_EQ (allNamed (*clip, "MidiNoteEvent").front()->getStringAttribute ("Velocity"), "90");
    EXPECT_EQ (value (allNamed (*clip, "RemoteableTimeSignature").front(), "Numerator"), "3");
}

// Four beats go with two seconds here, so a section of four beats that uses 2.5 seconds counts as
// stretched and is refused. The omitted entries come in section order.
TEST (AbletonClips, AudioClipsReferToTheirSampleRelativelyAndPlayItUnwarped)
{
    const auto folder = freshFolder ("live-audio");
    const auto file = folder.getChildFile ("Song.als");
    const auto kick = wavFile (folder.getChildFile ("Samples/kick.WAV"), 2.0);
    const auto wide = wavFile (folder.getChildFile ("Samples/wide.wav"), 2.0, 6);
    const auto text = folder.getChildFile ("Samples/notes.txt");
    text.replaceWithText ("text");
    const auto broken = folder.getChildFile ("Samples/broken.wav");
    broken.replaceWithText ("not audio");

    auto p = plan();
    auto drums = track ("Drums", "d", "audio");
    drums.audioSections = { section (kick, 8, 12, 0, 2), section (kick, 0, 4, 0, 2.5), section (wide, 0, 4, 0, 2),
                            section (text, 0, 4, 0, 2), section (broken, 0, 4, 0, 2), section (kick, 4, 2, 0, 2),
                            section (kick, 16, 20, 0, 2) };
    drums.audioSections[0].muted = true;
    // The path is relative, so this section is refused even though the file exists. Its new range
    // of four beats fits its two seconds, which leaves the path as what rules it out.
    drums.audioSections[5].samplePath = "Samples/kick.WAV";
    drums.audioSections[5].start = 0;
    drums.audioSections[5].end = 4;
    p.tracks = { drums };

    const auto w = writtenLiveSetAt (p, file);
    ASSERT_EQ (w.result.error, "");
    const auto path = [] (const juce::File& f) { return f.getFullPathName().toStdString(); };
    EXPECT_EQ (texts (w.result.omitted), (std::vector<std::string> {
                                             path (kick) + " | Stretched audio section is omitted in this version",
                                             path (wide) + " | Live 10 supports mono and stereo samples only",
                                             path (text) + " | This sample file format is not supported by Live 10",
                                             path (broken) + " | The sample file cannot be read reliably",
                                             "Samples/kick.WAV | The sample file is missing or its path is not absolute",
                                         }));
    EXPECT_EQ (w.result.audioClipsWritten, 2);
    const auto clips = allNamed (*w.set, "AudioClip");
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_EQ (clips[0]->getStringAttribute ("Id"), "1");
    // The first section takes id 1, the stretched one takes none, the four refused for their
    // sample take 2 to 5, and the last section gets 6.
    EXPECT_EQ (clips[1]->getStringAttribute ("Id"), "6") << "sections at their own speed take an id, written or not";
    EXPECT_EQ (clips[0]->getStringAttribute ("Time"), "8");
    EXPECT_EQ (value (clips[0], "CurrentEnd"), "12");
    EXPECT_EQ (value (clips[0], "IsWarped"), "false");
    EXPECT_EQ (value (clips[0], "Disabled"), "true");
    EXPECT_EQ (value (clips[1], "Disabled"), "false");
    EXPECT_EQ (value (clips[0], "Name"), "kick");
    EXPECT_EQ (value (clips[0]->getChildByName ("Loop"), "LoopEnd"), "2");

    auto* fileRef = clips[0]->getChildByName ("SampleRef")->getChildByName ("FileRef");
    // Each element is one folder step from the set's folder to the sample's. The file name is kept
    // apart in Name, with its case unchanged.
    const auto dirs = allNamed (*fileRef->getChildByName ("RelativePath"), "RelativePathElement");
    ASSERT_EQ (dirs.size(), 1u);
    EXPECT_EQ (dirs[0]->getStringAttribute ("Dir"), "Samples");
    EXPECT_EQ (value (fileRef, "Name"), "kick.WAV");
    EXPECT_EQ (value (fileRef, "RelativePathType"), "1");
    EXPECT_EQ (value (fileRef, "HasRelativePath"), "true");

    const auto markers = allNamed (*clips[1], "WarpMarker");
    // The markers tie seconds of the file to beats of the song: the second puts second 2 at beat
    // 20, the end of the section from 16 to 20.
    ASSERT_EQ (markers.size(), 2u);
    EXPECT_EQ (markers[1]->getStringAttribute ("SecTime"), "2");
    EXPECT_EQ (markers[1]->getStringAttribute ("BeatTime"), "20");
}

// An empty entry means one folder up. From Projects/Song to Library/Loops two steps up reach the
// common root, giving two empty entries before the names, while a sample beside the set gives an
// empty list. The sample files are not created, so the result rests on the paths alone.
TEST (AbletonClips, RelativeFoldersGoUpWithEmptyStepsThenDown)
{
    const auto root = freshFolder ("live-paths");
    const auto set = root.getChildFile ("Projects/Song");
    struct Case
    {
        juce::File sample;
        juce::StringArray dirs;
    };
    const Case cases[] = {
        { set.getChildFile ("kick.wav"), {} },
        { set.getChildFile ("Samples/Drums/kick.wav"), { "Samples", "Drums" } },
        { root.getChildFile ("Projects/Other/kick.wav"), { "", "Other" } },
        { root.getChildFile ("Library/Loops/kick.wav"), { "", "", "Library", "Loops" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (abletonRelativeDirs (set, c.sample), c.dirs) << c.sample.getFullPathName();

    juce::XmlElement fileRef ("FileRef");
    EXPECT_FALSE (writeAbletonSamplePath (fileRef, set, set.getChildFile ("kick.wav"))) << "no RelativePath or Name to fill";
}
