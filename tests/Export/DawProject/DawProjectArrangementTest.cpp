/*
 * Builds export plans with notes, audio sections, markers and tempo changes, writes them as
 * DAWproject files and checks the arrangement part of the XML. A test sets up a plan and its
 * tracks, has them written, then looks at the parsed project, the zip entries and the lists of
 * omitted content and notes. What is left out matters as much as what is written, so most tests
 * compare the whole list of reasons. Most written files are checked against the schema at the end
 * as well.
 */
#include "Export/ExportWriterFixtures.h"

#include "Export/DawProject/DawProjectWriter.h"

#include <gtest/gtest.h>

using namespace writerTest;

namespace
{
/** "time/duration/enable/name/color" of each clip ("-" for a missing attribute), then its
    notes as "time@key". */
std::vector<std::string> clipLines (juce::XmlElement& project)
{
    std::vector<std::string> lines;

    for (auto* clip : allNamed (project, "Clip"))
    {
        juce::StringArray fields;

        // Writing "-" for a missing attribute keeps it apart from one that is present but empty. A
        // section with no name and no color must give "-/-", so the attributes are left off.
        for (const char* name : { "time", "duration", "enable", "name", "color" })
            fields.add (clip->hasAttribute (name) ? clip->getStringAttribute (name) : juce::String ("-"));

        juce::StringArray parts { fields.joinIntoString ("/") };

        // Note times count from the start of their clip: a note at 9 in a section that starts at 8
        // appears as 1@60.
        for (auto* n : allNamed (*clip, "Note"))
            parts.add (n->getStringAttribute ("time") + "@" + n->getStringAttribute ("key"));

        lines.push_back (parts.joinIntoString (" ").toStdString());
    }

    return lines;
}

} // namespace

TEST (DawProjectArrangement, NoteClipsFollowSectionsOrTheNotesThemselves)
{
    struct Case
    {
        const char* what;
        // Without sections the clip is made from the notes. Notes at 4 to 5 and 2 to 5 span 2 to
        // 5, which gives "2/3", and they keep the order they were given in: 2@60 before 0@62.
        std::vector<tonvikExport::MidiSection> sections;
        // The fifth number is the index of the note's section and -1 means none. With a single
        // section, index 3 points at a missing one and the note is reported, while the -1 notes at
        // 6 to 8 and 5 to 6 share an extra clip "5/3" after the section's own.
        std::vector<tonvikExport::Note> notes;
        // Muted notes go to a separate clip with enable="false", placed after the active one. When
        // all notes of a section are muted, only the disabled clip is expected, with no empty
        // active clip beside it.
        std::vector<std::string> clips;
        // One line per refusal, with repeats kept: the section of no length holds an active and a
        // muted note and is listed twice. Of the five notes in the last case, four fail by pitch
        // 128, length 0, start -1 and velocity 128. They do not widen the span either, as the clip
        // starts at 3 and not at 0.
        std::vector<std::string> omitted;
    };
    const Case cases[] = {
        { "no sections: the notes' span, name and length last", {},
          { note (4, 1, 60), note (2, 3, 62) }, { "2/3/true/Keys/- 2@60 0@62" }, {} },
        { "no sections, muted notes in a second clip", {},
          { note (1, 1, 60, 100, -1, true), note (2, 1, 62) }, { "2/1/true/Keys/- 0@62", "1/1/false/Keys/- 0@60" }, {} },
        { "a section without an end", { midiSection (8, -1) },
          { note (9, 1, 60, 100, 0) }, { "8/-/true/Verse/#112233 1@60" }, {} },
        { "a section of no length", { midiSection (8, 8) },
          { note (8, 1, 60, 100, 0), note (8, 1, 62, 100, 0, true) }, {},
          { "Keys | MIDI section has an invalid position or length", "Keys | MIDI section has an invalid position or length" } },
        { "a section whose notes are all muted", { midiSection (0, 4) },
          { note (1, 1, 60, 100, 0, true) }, { "0/4/false/Verse/#112233 1@60" }, {} },
        { "notes outside the sections and of a missing one", { midiSection (0, 4, "", "") },
          { note (1, 1, 60, 100, 0), note (6, 2, 64, 100, -1), note (5, 1, 62, 100, -1), note (1, 1, 67, 100, 3) },
          { "0/4/true/-/- 1@60", "5/3/true/Keys/- 1@64 0@62" }, { "Keys | Note refers to a missing MIDI section" } },
        { "invalid notes one by one", {},
          { note (0, 1, 128), note (0, 0, 60), note (-1, 1, 60), note (0, 1, 60, 128), note (3, 1, 61) },
          { "3/1/true/Keys/- 0@61" },
          { "Keys | Note has an invalid position, pitch, length or velocity", "Keys | Note has an invalid position, pitch, length or velocity",
            "Keys | Note has an invalid position, pitch, length or velocity", "Keys | Note has an invalid position, pitch, length or velocity" } },
    };

    for (const auto& c : cases)
    {
        auto p = plan();
        auto keys = track ("Keys", "k");
        keys.midiSections = c.sections;
        keys.notes = c.notes;
        p.tracks = { keys };
        const auto w = writtenDawProject (p);
        // Stops the test before the project is dereferenced if writing failed.
        ASSERT_EQ (w.result.error, "") << c.what;
        EXPECT_EQ (clipLines (*w.project), c.clips) << c.what;
        EXPECT_EQ (texts (w.result.omitted), c.omitted) << c.what;
        expectSchemaValid (w.file);
    }
}

TEST (DawProjectArrangement, TwoClipsOfOneSampleEmbedItOnceUnderTheFirstAudioId)
{
    const auto folder = freshFolder ("embed");
    const auto loop = wavFile (folder.getChildFile ("loop.wav"), 2.0);
    // The capital extension, single channel and 48000 Hz differ from the first sample, so a mix-up
    // between the two would show in the name and the attributes below.
    const auto hit = wavFile (folder.getChildFile ("hit.WAV"), 1.0, 1, 48000);
    auto p = plan();
    auto audio = track ("Loops", "a", "audio");
    // After the file come start and end on the timeline, then start and end inside the sample. The
    // second section lies at 8 to 10 and plays the sample from 1 to 2.
    audio.audioSections = { section (loop, 0, 4, 0, 2), section (loop, 8, 10, 1, 2), section (hit, 4, 6, 0, 1) };
    audio.audioSections[1].muted = true;
    p.tracks = { audio };

    const auto w = writtenDawProject (p);
    ASSERT_EQ (w.result.error, "");
    EXPECT_EQ (w.result.audioClipsWritten, 3);
    const auto audios = allNamed (*w.project, "Audio");
    // Each section gets its own Audio element, although there are only two samples.
    ASSERT_EQ (audios.size(), 3u);
    // The entry is named after the id of the first Audio element that uses the sample. The second
    // element has an id of its own but no entry to match, so its File must point at the first
    // one's path.
    const auto first = "audio/sample_" + audios[0]->getStringAttribute ("id") + ".wav";
    const auto third = "audio/sample_" + audios[2]->getStringAttribute ("id") + ".WAV";
    // Samples are expected ahead of the two XML entries, in the order of their first use.
    juce::StringArray expectedEntries { first, third };
    expectedEntries.addArray ({ "project.xml", "metadata.xml" });
    EXPECT_EQ (zipEntries (w.file), expectedEntries);

    const auto files = allNamed (*w.project, "File");
    EXPECT_EQ (files[0]->getStringAttribute ("path"), first);
    EXPECT_EQ (files[1]->getStringAttribute ("path"), first);
    EXPECT_EQ (files[0]->getStringAttribute ("external"), "false");
    EXPECT_EQ (audios[2]->getStringAttribute ("channels"), "1");
    EXPECT_EQ (audios[2]->getStringAttribute ("sampleRate"), "48000");
    EXPECT_EQ (audios[0]->getStringAttribute ("duration"), "2");

    const auto clips = allNamed (*w.project, "Clip");
    EXPECT_EQ (clips[1]->getStringAttribute ("enable"), "false");
    EXPECT_EQ (clips[0]->getStringAttribute ("name"), "loop");
    // The warps tie clip time to sample time. The section is 2 long and starts at 1 in the sample,
    // so the last warp pairs time 2 with content time 2.
    const auto warps = allNamed (*clips[1], "Warp");
    ASSERT_EQ (warps.size(), 2u);
    EXPECT_EQ (warps[0]->getStringAttribute ("contentTime"), "1");
    EXPECT_EQ (warps[1]->getStringAttribute ("time"), "2");
    EXPECT_EQ (warps[1]->getStringAttribute ("contentTime"), "2");
    // Equal sizes show that the whole file was embedded, not just the part that the sections play.
    EXPECT_EQ (zipEntryBytes (w.file, first).getSize(), (size_t) loop.getSize());
    expectSchemaValid (w.file);
}

TEST (DawProjectArrangement, ReferencedSamplesKeepTheirPathAndUnreadableOnesAreLeftOut)
{
    const auto folder = freshFolder ("reference");
    const auto loop = wavFile (folder.getChildFile ("loop.wav"), 2.0);
    const auto notAudio = folder.getChildFile ("notes.wav");
    // The name ends in .wav but the content is plain text, so the failure can come only from
    // reading the format, not from a missing file.
    notAudio.replaceWithText ("not a wave file");
    auto p = plan();
    auto audio = track ("Loops", "a", "audio");
    // The third section starts and ends at 4. Having no length it is refused, although its sample
    // is the same readable file as in the first.
    audio.audioSections = { section (loop, 0, 4, 0, 2), section (notAudio, 0, 4, 0, 2), section (loop, 4, 4, 0, 2) };
    audio.audioSections.push_back (section (loop, 0, 4, 0, 2));
    // Its numbers equal those of the first section, so the reason set here is the only ground for
    // leaving it out.
    audio.audioSections.back().skipReason = "Stretched audio could not be rendered";
    p.tracks = { audio };

    const auto w = writtenDawProject (p, DawProjectSampleMode::Reference);
    ASSERT_EQ (w.result.error, "");
    EXPECT_EQ (zipEntries (w.file), juce::StringArray ({ "project.xml", "metadata.xml" }));
    const auto files = allNamed (*w.project, "File");
    // Four sections go in and one comes out. The other three are listed below in track order, each
    // under the path of its sample.
    ASSERT_EQ (files.size(), 1u);
    EXPECT_EQ (files[0]->getStringAttribute ("path"), loop.getFullPathName());
    EXPECT_EQ (files[0]->getStringAttribute ("external"), "true");
    const auto path = [] (const juce::File& f) { return f.getFullPathName().toStdString(); };
    EXPECT_EQ (texts (w.result.omitted), (std::vector<std::string> {
                                             path (notAudio) + " | Sample format could not be read",
                                             path (loop) + " | Audio section has invalid numbers or its sample file is missing",
                                             path (loop) + " | Stretched audio could not be rendered",
                                         }));
    expectSchemaValid (w.file);
}

TEST (DawProjectArrangement, AReferencedSampleBesideTheProjectIsNamedRelativeToIt)
{
    // An export puts samples it unpacks beside the project, in the folder that gets its final
    // name only when the export is published.
    const auto folder = freshFolder ("reference-beside");
    const auto inside = wavFile (folder.getChildFile ("Samples").getChildFile ("loop.wav"), 2.0);
    // A second fresh folder, not below the project's, so no path inside the project folder can
    // name this sample.
    const auto outside = wavFile (freshFolder ("reference-elsewhere").getChildFile ("kick.wav"), 2.0);
    auto p = plan();
    auto audio = track ("Loops", "a", "audio");
    audio.audioSections = { section (inside, 0, 4, 0, 2), section (outside, 4, 8, 0, 2) };
    p.tracks = { audio };

    // The project must lie in the same folder as Samples, so the target file is chosen here and
    // handed to writeDawProject directly.
    const auto file = folder.getChildFile ("Song.dawproject");
    const auto result = writeDawProject (p, file, DawProjectSampleMode::Reference);
    ASSERT_EQ (result.error, "");
    const auto project = projectDocument (file);
    ASSERT_NE (project, nullptr);
    const auto files = allNamed (*project, "File");
    ASSERT_EQ (files.size(), 2u);
    EXPECT_EQ (files[0]->getStringAttribute ("path"), "Samples/loop.wav");
    EXPECT_EQ (files[1]->getStringAttribute ("path"), outside.getFullPathName());
    // A relative path does not mean an embedded sample: both files stay outside the archive and
    // must say so.
    for (const auto* f : files)
        EXPECT_EQ (f->getStringAttribute ("external"), "true");
    expectSchemaValid (file);
}

TEST (DawProjectArrangement, MarkersAndTempoAndSignatureAutomation)
{
    auto p = plan();
    p.markers = { { 0, "Intro" }, { -1, "Before" }, { 16, "Drop" } };
    p.tempoAutomated = true;
    p.signatureAutomated = true;
    // Tempo and signature changes share one list and have to be sorted into two automations, three
    // points of each kind. The last signature has the numerator 0 and cannot be written.
    p.tempoChanges = { tempoPoint ("0", "120"), tempoPoint ("8", "140", "ramp"), tempoPoint ("16", "100"), signaturePoint ("0", 4, 4),
                       signaturePoint ("16", 7, 8), signaturePoint ("20", 0, 8) };

    const auto w = writtenDawProject (p);
    ASSERT_EQ (w.result.error, "");
    auto* arrangement = w.project->getChildByName ("Arrangement");
    // The order of the child elements is checked by itself because lookups by name would not
    // notice a wrong one.
    std::vector<juce::String> order;

    for (auto* child : arrangement->getChildIterator())
        order.push_back (child->getTagName());

    EXPECT_EQ (order, (std::vector<juce::String> { "Lanes", "Markers", "TempoAutomation", "TimeSignatureAutomation" }));
    const auto markers = allNamed (*arrangement, "Marker");
    ASSERT_EQ (markers.size(), 2u);
    EXPECT_EQ (markers[0]->getStringAttribute ("time"), "0");
    EXPECT_EQ (markers[1]->getStringAttribute ("name"), "Drop");
    // The list is compared whole, so the signature point dropped further down is not reported
    // here; only the marker at -1 is.
    EXPECT_EQ (texts (w.result.omitted), std::vector<std::string> { "Before | Marker has an invalid position" });

    auto* tempo = arrangement->getChildByName ("TempoAutomation");
    // Automation names its target by id. The tempo has id1 and the signature id2, so both ids are
    // taken before those of channels and tracks.
    EXPECT_EQ (tempo->getChildByName ("Target")->getStringAttribute ("parameter"), "id1");
    EXPECT_EQ (allNamed (*tempo, "RealPoint").size(), 3u);
    // The ramp that starts at 8 stays a single point marked linear: three changes in, three points
    // out.
    EXPECT_EQ (allNamed (*tempo, "RealPoint")[1]->getStringAttribute ("interpolation"), "linear");
    auto* signature = arrangement->getChildByName ("TimeSignatureAutomation");
    EXPECT_EQ (signature->getChildByName ("Target")->getStringAttribute ("parameter"), "id2");
    EXPECT_EQ (allNamed (*signature, "TimeSignaturePoint").size(), 2u) << "a point with denominator 0 is left out";
    expectSchemaValid (w.file);
}

TEST (DawProjectArrangement, RampsOfUncertainShapeAreNamedInTheNotes)
{
    auto p = plan();
    p.tempoAutomated = true;
    auto start = tempoPoint ("0", "120", "ramp");
    // Origins are cleared at both ends, since the note speaks of unknown or mixed origins and one
    // end alone would make a different case.
    start.origin = "";
    auto end = tempoPoint ("8", "140");
    end.origin = "";
    // Nothing ramps from 8 to 16, because the point at 8 has no ramp. The plan thus holds two
    // separate ramps, one for each note expected below.
    auto reaperStart = tempoPoint ("16", "140", "ramp");
    reaperStart.origin = "reaper";
    auto reaperEnd = tempoPoint ("24", "100");
    reaperEnd.origin = "reaper";
    p.tempoChanges = { start, end, reaperStart, reaperEnd };

    const auto w = writtenDawProject (p);
    // The texts and their order are both fixed: the note about the split comes first, although the
    // ramp of unknown origin is earlier in the song.
    EXPECT_EQ (w.result.notes, (std::vector<std::string> {
                                   "A tempo ramp was split into 32 steps so it plays the same in the target DAW.",
                                   "A tempo ramp with unknown or mixed origins was treated as linear in beats (origins: unknown).",
                               }));
}
