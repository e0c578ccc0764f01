/*
 * Holds the building blocks the export writer tests share. Small builders fill plan objects with
 * defaults a test can change, the write helpers pass a plan to a writer and keep its result next
 * to the parsed document, and the look-up helpers unpack zip and gzip files, collect XML elements
 * and run other programs. Apart from expectSchemaValid, the helpers assert nothing themselves but
 * show trouble as an empty value, a null pointer or an exit code, which the test has to check. The
 * functions are inline because more than one test file includes this header.
 */
#pragma once

#include "Support/TestSupport.h"

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Ableton/AbletonSetWriter.h"
#include "Export/Ableton/AbletonTemplates.h"
#include "Export/DawProject/DawProjectWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

/** Plans, sample files and ways to look into written projects for the writer tests. */
namespace writerTest
{
inline juce::File freshFolder (const char* hint)
{
    return juce::File (tonvik::test::freshFolder (hint).string());
}

/** A plan ready for export: 120 BPM, 4/4, no tracks. */
inline tonvikExport::Plan plan()
{
    tonvikExport::Plan p;
    p.complete = true;
    p.baseTempo = 120;
    p.numerator = 4;
    p.denominator = 4;
    return p;
}

inline tonvikExport::Note note (double start, double length, int pitch, int velocity = 100, int section = -1, bool muted = false)
{
    tonvikExport::Note n;
    n.start = start;
    n.length = length;
    n.pitch = pitch;
    n.velocity = velocity;
    n.section = section;
    n.muted = muted;
    return n;
}

// The parent stays unset; a test that wants the track inside a group sets it to the group's id
// afterwards.
inline tonvikExport::Track track (std::string name, std::string id, std::string contentType = "notes")
{
    tonvikExport::Track t;
    t.name = std::move (name);
    t.id = std::move (id);
    t.contentType = std::move (contentType);
    return t;
}

inline tonvikExport::MidiSection midiSection (double start, double end, std::string name = "Verse", std::string color = "#112233")
{
    tonvikExport::MidiSection s;
    s.start = start;
    s.end = end;
    s.name = std::move (name);
    s.color = std::move (color);
    return s;
}

// start and end place the clip in the song, while sampleStart and sampleEnd choose the part of the
// file it plays. The file is not opened here, so a section can also name a sample that does not
// exist.
inline tonvikExport::AudioSection section (const juce::File& sample, double start, double end, double sampleStart, double sampleEnd)
{
    tonvikExport::AudioSection s;
    s.start = start;
    s.end = end;
    s.sampleStart = sampleStart;
    s.sampleEnd = sampleEnd;
    s.samplePath = sample.getFullPathName().toStdString();
    return s;
}

// Time and tempo are passed as text, so a test gives "16" and not 16.
inline tonvik::TempoChange tempoPoint (const char* time, const char* bpm, const char* form = "jump")
{
    tonvik::TempoChange change;
    change.time = time;
    change.kind = "tempo";
    change.tempo = bpm;
    change.form = form;
    change.origin = "dawproject";
    return change;
}

// Uses the same type as tempoPoint; kind tells the two apart, and here the numerator and
// denominator are filled instead of the tempo.
inline tonvik::TempoChange signaturePoint (const char* time, int numerator, int denominator)
{
    tonvik::TempoChange change;
    change.time = time;
    change.kind = "signature";
    change.numerator = numerator;
    change.denominator = denominator;
    return change;
}

inline tonvik::ExportPluginState pluginState (std::string trackKey, int index, std::string format, std::string name,
                                              std::vector<std::uint8_t> bytes = { 1, 2, 3 }, std::string role = "audioFX")
{
    tonvik::ExportPluginState state;
    state.trackKey = std::move (trackKey);
    state.trackIndex = index;
    state.format = std::move (format);
    state.deviceName = std::move (name);
    state.role = std::move (role);
    // Reads state.format because the format parameter has been moved from by now. The id depends
    // on the format alone: two states of format "clap" both get "clap:1234", whatever their names.
    state.pluginId = state.format + ":1234";
    state.stateBytes = std::move (bytes);
    return state;
}

/** A silent 16-bit WAV file. */
inline juce::File wavFile (const juce::File& file, double seconds, int channels = 2, double rate = 44100)
{
    // A test may name a folder that is not there yet, such as Samples, and opening the output
    // stream does not create it.
    file.getParentDirectory().createDirectory();
    juce::WavAudioFormat wav;
    // The writer takes over the released stream and deletes it. Its destructor completes the WAV
    // header, and that happens before the caller gets control back, so the returned file is
    // finished.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), rate, (unsigned int) channels, 16, {}, 0));
    // Half a second at 44100 gives 22050 frames. A new buffer has undefined content, so the clear
    // below is what makes the file silent.
    juce::AudioBuffer<float> buffer (channels, (int) std::round (rate * seconds));
    buffer.clear();
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    return file;
}

struct Run
{
    // Stays -1 when the program could not be started, so a check for 0 fails in that case too.
    int exitCode = -1;
    juce::String output;
};

/** Runs a program with its arguments and collects what it prints. */
inline Run run (const juce::StringArray& arguments, int timeoutMs = 120000)
{
    juce::ChildProcess child;
    Run result;

    // Both streams go into one text, so an error message of the program shows up in the output a
    // failed test prints.
    if (! child.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return result;

    // Read before waiting: a program that prints more than the pipe holds would otherwise block on
    // its output and not come to an end.
    result.output = child.readAllProcessOutput();
    child.waitForProcessToFinish (timeoutMs);
    result.exitCode = (int) child.getExitCode();
    return result;
}

inline bool hasProgram (const char* name)
{
    // The shell's command -v ends with 0 when it finds the name; what it prints is thrown away, as
    // only the exit status counts.
    return std::system ((std::string ("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

/** The entry names of a zip the framework can read, in archive order. */
inline juce::StringArray zipEntries (const juce::File& archive)
{
    juce::ZipFile zip (archive);
    juce::StringArray names;

    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);

    return names;
}

inline juce::MemoryBlock zipEntryBytes (const juce::File& archive, const juce::String& name)
{
    juce::ZipFile zip (archive);
    juce::MemoryBlock bytes;

    // An entry the archive lacks has a negative index and leaves the block empty, so callers
    // cannot tell it from an entry without content.
    if (const auto index = zip.getIndexOfFileName (name); index >= 0)
        if (std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index)); in != nullptr)
            in->readIntoMemoryBlock (bytes);

    return bytes;
}

inline juce::String zipEntryText (const juce::File& archive, const juce::String& name)
{
    return zipEntryBytes (archive, name).toString();
}

// Gives null when the entry is missing or is not well-formed XML, since a missing entry arrives
// here as empty text.
inline std::unique_ptr<juce::XmlElement> projectDocument (const juce::File& archive)
{
    return juce::parseXML (zipEntryText (archive, "project.xml"));
}

/** The text of a gzip-packed set. */
inline juce::String gunzipText (const juce::File& file)
{
    juce::FileInputStream in (file);
    // The false leaves the ownership of the file stream with its own variable, which is declared
    // first and so outlives the decompressor that reads from it.
    juce::GZIPDecompressorInputStream unpacked (&in, false, juce::GZIPDecompressorInputStream::gzipFormat);
    return unpacked.readEntireStreamAsString();
}

inline std::unique_ptr<juce::XmlElement> liveSetDocument (const juce::File& file)
{
    return juce::parseXML (gunzipText (file));
}

/** Every descendant (itself included) with this tag, in document order. */
inline std::vector<juce::XmlElement*> allNamed (juce::XmlElement& root, juce::StringRef tag)
{
    // The pointers belong to the tree under root and are valid only as long as it lives. If A
    // holds B and C, and B holds another C, a search for C from A gives the inner one first, as
    // each child is searched to its end before the next.
    std::vector<juce::XmlElement*> found;

    if (root.hasTagName (tag))
        found.push_back (&root);

    for (auto* child : root.getChildIterator())
        for (auto* each : allNamed (*child, tag))
            found.push_back (each);

    return found;
}

/** A written DAWproject with its parsed project.xml. */
struct WrittenProject
{
    DawProjectWriteResult result;
    std::unique_ptr<juce::XmlElement> project;
    juce::File file;
};

inline WrittenProject writtenDawProject (const tonvikExport::Plan& p, DawProjectSampleMode mode = DawProjectSampleMode::Embed)
{
    WrittenProject w;
    w.file = freshFolder ("dawproject").getChildFile ("Song.dawproject");
    w.result = writeDawProject (p, w.file, mode);
    // Parsed whatever the writer reported, so project is null after a write that left no readable
    // archive.
    w.project = projectDocument (w.file);
    return w;
}

/** A written Live set with its parsed XML (null when no file was written). */
struct WrittenSet
{
    AbletonSetWriteResult result;
    std::unique_ptr<juce::XmlElement> set;
    juce::File file;
};

inline WrittenSet writtenLiveSetAt (const tonvikExport::Plan& p, const juce::File& file,
                                    const juce::String& templateText = abletonSetTemplateText())
{
    WrittenSet w;
    w.file = file;
    w.result = writeAbletonSet (p, file, templateText);
    // Asks the disk and not result.error, so a test can tell from set whether a file is there even
    // after a failed write.
    w.set = file.existsAsFile() ? liveSetDocument (file) : nullptr;
    return w;
}

inline WrittenSet writtenLiveSet (const tonvikExport::Plan& p, const juce::String& templateText = abletonSetTemplateText())
{
    return writtenLiveSetAt (p, freshFolder ("live").getChildFile ("Song.als"), templateText);
}

inline std::vector<std::string> texts (const std::vector<tonvikExport::Omitted>& omitted)
{
    std::vector<std::string> out;

    // Joins the parts with " | " and drops the last one when where is empty: an omitted plugin
    // Verb ends in " | track Bass", while a missing sample file has two parts only.
    for (const auto& entry : omitted)
        out.push_back (entry.item + " | " + entry.reason + (entry.where.empty() ? "" : " | " + entry.where));

    return out;
}

inline juce::File schemaFile (const char* name)
{
    const auto folder = tonvik::test::sharedFixtures ("dawproject");
    // Without the shared fixtures this is an empty File, for which existsAsFile is false; callers
    // test for that.
    return folder.empty() ? juce::File() : juce::File (folder.string()).getChildFile (name);
}

/** Checks project.xml and metadata.xml of an archive against the published schemas with
    xmllint; says so and checks nothing when xmllint or the schemas are not on this machine. */
inline void expectSchemaValid (const juce::File& archive)
{
    const auto projectSchema = schemaFile ("Project.xsd");

    if (! hasProgram ("xmllint") || ! projectSchema.existsAsFile())
    {
        std::cout << "[ note ] xmllint or the DAWproject schemas are missing: the schema check is left out\n";
        return;
    }

    const auto folder = freshFolder ("schema");
    const auto project = folder.getChildFile ("project.xml");
    const auto metadata = folder.getChildFile ("metadata.xml");
    // xmllint reads files, so both documents are unpacked first. replaceWithData deletes the file
    // when it gets no bytes, so an entry the archive lacks leaves nothing to read and fails the
    // check below.
    project.replaceWithData (zipEntryBytes (archive, "project.xml").getData(), zipEntryBytes (archive, "project.xml").getSize());
    metadata.replaceWithData (zipEntryBytes (archive, "metadata.xml").getData(), zipEntryBytes (archive, "metadata.xml").getSize());

    for (const auto& [document, schema] : { std::pair { project, projectSchema }, std::pair { metadata, schemaFile ("MetaData.xsd") } })
    {
        const auto checked = run ({ "xmllint", "--noout", "--schema", schema.getFullPathName(), document.getFullPathName() });
        // An expectation and not an assertion, so the metadata is still checked when the project
        // document has failed.
        EXPECT_EQ (checked.exitCode, 0) << document.getFileName() << " of " << archive.getFullPathName() << ":\n" << checked.output;
    }
}
} // namespace writerTest
