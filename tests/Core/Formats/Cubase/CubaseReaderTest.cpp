/*
 * Runs `readCubase` on whole project files, from written ones of a few chunks to real projects,
 * and checks the document, the error and the diagnosis it returns. Written files go through
 * `projectFile`, which wraps version and arrangement archives into a container, so that one name
 * or byte can be wrong at a time. Tests on real projects share `trackLine` and `summary`, which
 * turn tracks and devices into text, so that a damaged copy can be compared with its intact
 * project in one step.
 */
#include "Core/Formats/Cubase/CubaseReader.h"

#include "ArrangementWriter.h"
#include "Core/Formats/Cubase/CubaseContainer.h"
#include "ExampleProjects.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace
{
using namespace std::string_literals;
using namespace tonvik::test::cubase;
using tonvik::readCubase;

tonvik::CubaseReadResult readBytes (const Bytes& bytes)
{
    return readCubase (bytes.data(), bytes.size());
}

TEST (CubaseReader, NameAndVersionComeFromTheVersionArchive)
{
    // Archives and container are written with the same width, 4 or 8 bytes, and the reader has to
    // find out which from the bytes, as nothing else is passed to it.
    for (const int w : { 4, 8 })
    {
        SCOPED_TRACE (w);
        const auto arrangement = ArrangementWriter (w).openList ("", 0).finish();
        const auto first = readBytes (projectFile (w, { { "Version", "PAppVersion", versionArchive (w, "Nuendo", "12.0.70") },
                                                        { "Arrangement1", "PArrangement", arrangement } }));
        ASSERT_TRUE (first.document) << first.error;
        EXPECT_TRUE (first.error.empty());
        EXPECT_EQ (first.document->application, "Nuendo");
        EXPECT_EQ (first.document->version, "12.0.70");
        EXPECT_FALSE (first.document->barOffset);
        EXPECT_TRUE (first.document->tracks.empty());

        // Older files keep the version last.
        const auto last = readBytes (projectFile (w, { { "Arrangement1", "PArrangement", arrangement },
                                                       { "Version", "PAppVersion", versionArchive (w, "Cubase SX", "3.1.1") } }));
        ASSERT_TRUE (last.document) << last.error;
        EXPECT_EQ (last.document->application, "Cubase SX");
        EXPECT_EQ (last.document->version, "3.1.1");
    }

    // Without a version archive the project is still read; the application simply stays empty.
    const auto none = readBytes (projectFile (4, { { "Arrangement1", "PArrangement", ArrangementWriter().openList ("", 0).finish() } }));
    ASSERT_TRUE (none.document);
    EXPECT_FALSE (none.document->application);
}

// Cubase names its version and arrangement archives after their class; a file holding the class
// under another name lost the name to damage: the archive is read by its class and says so.
TEST (CubaseReader, AnArchiveWhoseNameIsDamagedIsReadByItsClass)
{
    const auto arrangement = ArrangementWriter().openList ("", 1).track ("MMidiTrackEvent", "Keys").finish();
    const auto version = versionArchive (4, "Cubase", "13.0.10");
    // `otherObject` keeps the chunk's name and class and changes the class name inside the
    // archive: letter 4, counted from 0, turns "PAppVersion" into "PAppversion". The chunk is
    // found as usual, but the object in it is no longer a version, which sets `versionUnreadable`
    // instead of `archiveMisnamed`.
    auto otherObject = version;
    const std::string className = "PAppVersion";
    *(std::search (otherObject.begin(), otherObject.end(), className.begin(), className.end()) + 4) = 'v';
    // `application` is null where none is expected. One misnamed archive of a class is read and
    // sets `misnamed`; with two, neither under the expected name, none is read, so there are 0
    // tracks and the flag stays off. The empty "Arrangement2" has no track to give, so the one
    // track shows that the named archive was read.
    const struct
    {
        const char* what;
        std::vector<Chunk> chunks;
        std::size_t tracks;
        const char* application;
        bool misnamed, versionUnreadable;
    } cases[] = {
        { "intact", { { "Version", "PAppVersion", version }, { "Arrangement1", "PArrangement", arrangement } }, 1, "Cubase", false, false },
        { "arrangement misnamed", { { "Version", "PAppVersion", version }, { "Arran'ement1", "PArrangement", arrangement } }, 1, "Cubase", true, false },
        { "version misnamed", { { "Ver\x80ion", "PAppVersion", version }, { "Arrangement1", "PArrangement", arrangement } }, 1, "Cubase", true, false },
        // Only the named archive is read when there is one; two of the class leave no telling.
        { "a second arrangement", { { "Arrangement1", "PArrangement", arrangement }, { "Arrangement2", "PArrangement", Bytes {} } }, 1, nullptr, false, false },
        { "two misnamed arrangements", { { "Arrangement", "PArrangement", arrangement }, { "Arrangement2", "PArrangement", arrangement } }, 0, nullptr, false, false },
        { "no version object", { { "Version", "PAppVersion", otherObject }, { "Arrangement1", "PArrangement", arrangement } }, 1, nullptr, false, true },
    };
    for (const auto& c : cases)
    {
        const auto read = readBytes (projectFile (4, c.chunks));
        ASSERT_TRUE (read.document) << c.what << ": " << read.error;
        EXPECT_EQ (read.document->tracks.size(), c.tracks) << c.what;
        // Both sides fall back to the same word, so a missing application equals a null
        // expectation and a failure prints readable text; a null pointer could not be compared
        // with a string.
        EXPECT_EQ (read.document->application.value_or ("(none)"), c.application ? c.application : "(none)") << c.what;
        EXPECT_EQ (read.document->archiveMisnamed, c.misnamed) << c.what;
        EXPECT_EQ (read.document->versionUnreadable, c.versionUnreadable) << c.what;
    }
}

TEST (CubaseReader, ContainerFailuresComeWithADiagnosisOfTheHead)
{
    const auto good = projectFile (4, { { "Version", "PAppVersion", versionArchive (4, "Cubase", "13.0.10") } });
    // Byte 8 lies in the form type, after "RIFF" and the 32-bit length; byte 12 is the first
    // letter of the "ROOT" chunk behind this 12-byte head.
    auto wrongHead = good;
    wrongHead[8] = 'X';
    auto noRoot = good;
    noRoot[12] = 'X';
    // A file cut right after a chunk holds whole chunks; only the head's length shows the rest.
    const auto twoArchives = projectFile (4, { { "Version", "PAppVersion", versionArchive (4, "Cubase", "13.0.10") },
                                               { "Arrangement1", "PArrangement", ArrangementWriter().openList ("", 0).finish() } });
    // Both files begin with the same version archive, so the length of `good` is also where the
    // second chunk of `twoArchives` starts. Cutting there leaves no half chunk behind.
    const auto firstEnd = good.size();

    // The head needs 12 bytes: with 11 the file is not taken for a container at all, with 12 or 13
    // it is, and the chunk due at byte 12 is reported as cut off.
    const std::vector<std::pair<std::string, Bytes>> cases {
        { "not a Cubase project container", wrongHead },
        { "not a Cubase project container", Bytes (good.begin(), good.begin() + 11) },
        { "Container byte 12: chunk is cut off", Bytes (good.begin(), good.begin() + 12) },
        { "Container byte 12: chunk is cut off", Bytes (good.begin(), good.begin() + 13) },
        { "Container byte 12: ROOT chunk expected", noRoot },
        { "Container byte " + std::to_string (firstEnd) + ": chunk is cut off", Bytes (twoArchives.begin(), twoArchives.begin() + static_cast<std::ptrdiff_t> (firstEnd)) },
    };
    for (const auto& [error, bytes] : cases)
    {
        const auto read = readBytes (bytes);
        EXPECT_FALSE (read.document);
        EXPECT_EQ (read.error, error);
        EXPECT_TRUE (read.diagnosis.starts_with ("size " + std::to_string (bytes.size()) + " | head ")) << read.diagnosis;
        // Reading ended in the container, before an archive object was opened, so the diagnosis
        // has neither recent objects nor a marker.
        EXPECT_EQ (read.diagnosis.find (" | recent"), std::string::npos);
        EXPECT_EQ (read.diagnosis.find (" | last marker"), std::string::npos);
    }
}

TEST (CubaseReader, AnArchiveFailureShowsWhereReadingStopped)
{
    ArchiveWriter a;
    a.open ("PAppVersion");
    // The text claims 100 bytes and 6 follow. The object's content spans archive bytes 26 to 36:
    // four for the count, then the text from byte 30, where the error points.
    a.u32 (100).raw ("Cubase");
    a.close();
    const auto bytes = projectFile (4, { { "Version", "PAppVersion", a.bytes } });
    const auto read = readBytes (bytes);
    EXPECT_FALSE (read.document);
    EXPECT_EQ (read.error, "Archive byte 30: file is cut off");
    EXPECT_NE (read.diagnosis.find (" | recent PAppVersion@26..36"), std::string::npos) << read.diagnosis;
    // The marker's position counts from the start of the file, unlike the archive offsets above;
    // the window opens 32 bytes before it, at 54 - 32 = 22.
    EXPECT_NE (read.diagnosis.find (" | last marker at file byte 54 | bytes from 22 "), std::string::npos) << read.diagnosis;

    // An archive that the file's end cuts short reads up to where its bytes end.
    auto cut = projectFile (4, { { "Version", "PAppVersion", versionArchive (4, "Cubase", "13.0.10") } });
    // Reading gets past the container here, so the error counts in archive bytes and the diagnosis
    // has a recent object, which the container failures above lack.
    cut.resize (cut.size() - 1);
    const auto cutRead = readBytes (cut);
    EXPECT_FALSE (cutRead.document);
    EXPECT_EQ (cutRead.error, "Archive byte 89: file is cut off");
    EXPECT_NE (cutRead.diagnosis.find (" | recent PAppVersion@"), std::string::npos) << cutRead.diagnosis;
}

/** A track as "<kind> <name>", its kind without "M" and "TrackEvent", its parts and notes when
    it has any, and each audio clip with its files, length and rate. */
std::string trackLine (const tonvik::CubaseTrack& track)
{
    // "MMidiTrackEvent" becomes "Midi": the leading 'M' goes first, then the 10 letters of
    // "TrackEvent". A kind with neither keeps its text, so an unexpected one shows up in the
    // comparison.
    auto kind = track.kind;
    if (kind.starts_with ('M'))
        kind.erase (0, 1);
    if (kind.ends_with ("TrackEvent"))
        kind.erase (kind.size() - 10);
    auto line = kind + " " + track.name;
    if (! track.parts.empty())
    {
        std::size_t notes = 0;
        for (const auto& part : track.parts)
            notes += part.notes.size();
        line += ": " + std::to_string (track.parts.size()) + " parts, " + std::to_string (notes) + " notes";
    }
    for (const auto& clip : track.audioClips)
    {
        // The address tells the first clip from the rest: it opens with a colon, later ones with a
        // semicolon. This needs the loop to bind by reference, since a copy would have an address
        // of its own.
        line += (&clip == &track.audioClips.front() ? ": " : "; ") + clip.fileName.value_or ("no file");
        for (const auto& other : clip.otherFiles)
            line += " + " + other.name;
        line += ", " + std::to_string (static_cast<long long> (clip.length)) + " samples at "
              + (clip.sampleRate ? std::to_string (static_cast<long long> (*clip.sampleRate)) : "no rate");
    }
    return line;
}

/** Every real project of both shared folders, read as its SOURCES.md describes it: version,
    tracks with their kinds, which of them hold parts, and the plugins. */
TEST (CubaseReader, TheRealProjects)
{
    TONVIK_REQUIRE_FIXTURES (examples, "cubase-cpr");
    TONVIK_REQUIRE_FIXTURES (songs, "cubase-songs");
    TONVIK_REQUIRE_FIXTURES (more, "cubase-more");

    // Order matters: tracks and devices are compared as vectors, in the order the reader returns
    // them, and a plugin used twice is listed twice, as "HALion Sonic SE" is in one project.
    struct Expected
    {
        std::string application;
        std::string version;
        std::vector<std::string> tracks;
        std::vector<std::string> devices;
    };
    // The example project's MIDI tracks play instruments, and hold no parts.
    const std::vector<std::string> exampleTracks { "Instrument Acid Bass", "Instrument Solo Vocalist", "Midi Crazy Rebel" };
    // These saves hold the same nine plugins but for the dither, so it alone is passed in.
    const auto examplePlugins = [] (const char* dither)
    {
        return std::vector<std::string> { "StudioEQ",           "Sylenth1", "TrackComp", "StereoEnhancer", "Omnisphere",
                                          "ArtsAcousticReverb", "Elephant", dither,      "Hive" };
    };
    const std::vector<std::string> trioPlugins { "Ample Guitar SH", "Ample Bass J", "Superior Drummer 3" };
    const std::map<std::string, Expected> files {
        { "fgimian-Example Project (Cubase SX3).cpr",
          { "Cubase SX", "3.1.1", { "Midi Acid Bass", "Midi Classic Strings", "Midi Crazy Rebel" },
            { "ArtsAcousticReverb", "Limitless", "Sylenth1", "Q", "Embracer", "EQuilibrium", "Hive" } } },
        { "omeriko9-2audiotracksw2audioparts.cpr",
          { "Cubase SX", "2.0.2",
            { "Audio Audio 01: cd1track222 .wav, 178516 samples at 44100",
              "Audio Audio 02: cd1track222 .wav + cd1track2.wav, 178516 samples at 44100" },
            {} } },
        { "fgimian-Example Project (Cubase 4.5 32-bit).cpr", { "Cubase", "4.5.2", exampleTracks, examplePlugins ("UV22HR") } },
        { "fgimian-Example Project (Cubase 5 64-bit).cpr", { "Cubase", "5.5.3", exampleTracks, examplePlugins ("UV22HR") } },
        { "fgimian-Example Project (Cubase 7 64-bit).cpr", { "Cubase", "7.0.7", exampleTracks, examplePlugins ("UV22HR") } },
        { "fgimian-Example Project (Cubase 9.5).cpr", { "Cubase", "9.5.50", exampleTracks, examplePlugins ("UV22HR") } },
        { "fgimian-Example Project (Cubase 11).cpr", { "Cubase", "11.0.41", exampleTracks, examplePlugins ("UV22HR") } },
        { "fgimian-Example Project (Cubase 14).cpr", { "Cubase", "14.0.30", exampleTracks, examplePlugins ("Lin Dither") } },
        { "NutstoneOrg-Flow.cpr",
          { "Cubase", "13.0.10",
            { "Audio Audio 01", "Midi Drum Midi: 6 parts, 517 notes", "Instrument Keys", "Midi Keys Midi: 1 parts, 85 notes",
              "Instrument Keys 2: 1 parts, 62 notes", "Instrument Drim Agent" },
            { "Focusrite Red 3 Compressor", "LX480 Essentials", "Padshop", "Retrologue", "MultibandCompressor", "Groove Agent",
              "Maximizer", "RoomWorks", "Magneto II", "Frequency" } } },
        { "mikeb55-5x-Greezy_Multitrack.cpr",
          { "Cubase", "15.0.6",
            { "Midi Guitar: 1 parts, 282 notes", "Midi Bass: 1 parts, 172 notes", "Midi Drums: 1 parts, 958 notes",
              "Instrument Ample Guitar SH 01", "Instrument Ample Bass J 01", "Instrument Superior Drummer 3 01" },
            trioPlugins } },
        { "mikeb55-Gtr Trio Template.cpr",
          { "Cubase", "15.0.6",
            { "Midi Guitar", "Midi Bass", "Midi Drums", "Instrument Ample Guitar SH 01", "Instrument Ample Bass J 01",
              "Instrument Superior Drummer 3 01" },
            trioPlugins } },
        { "m4kur4-template.cpr",
          { "Cubase", "11.0.41",
            { "Instrument HALion Sonic SE 01", "Instrument Groove Agent SE 01", "Midi 01_01", "Midi 01_02", "Midi 01_03", "Midi 01_10" },
            { "HALion Sonic SE", "Groove Agent SE", "HALion Sonic SE" } } },
    };
    const std::map<std::string, std::string> cutOff {
        { "fgimian-Truncated Project (Version).cpr", "Archive byte 60: file is cut off" },
        { "fgimian-Truncated Project (Plugin GUID).cpr", "Archive byte 3315: file is cut off" },
    };

    std::set<std::string> seen;
    for (const auto& folder : { examples, songs, more })
        for (const auto& file : std::filesystem::directory_iterator (folder))
        {
            const auto name = file.path().filename().string();
            if (file.path().extension() != ".cpr")
                continue;
            SCOPED_TRACE (name);
            seen.insert (name);
            const auto bytes = tonvik::test::readBytes (file.path());
            const auto result = readCubase (bytes.data(), bytes.size());
            // Cut-off files are settled here and never reach the lookup in `files`. Their
            // diagnosis begins with the hex of "RIFF" and, as reading had got into an archive,
            // names recent objects and the last marker.
            if (cutOff.contains (name))
            {
                EXPECT_FALSE (result.document);
                EXPECT_EQ (result.error, cutOff.at (name));
                EXPECT_TRUE (result.diagnosis.starts_with ("size " + std::to_string (bytes.size()) + " | head 52494646"));
                EXPECT_NE (result.diagnosis.find (" | recent "), std::string::npos);
                EXPECT_NE (result.diagnosis.find (" | last marker at file byte "), std::string::npos);
                continue;
            }
            ASSERT_TRUE (result.document) << result.error;
            // A project in the folders that neither map lists stops the test here, so adding one
            // means adding its expectation.
            ASSERT_TRUE (files.contains (name));
            const auto& expected = files.at (name);
            const auto& d = *result.document;
            EXPECT_EQ (d.application, expected.application);
            EXPECT_EQ (d.version, expected.version);

            std::vector<std::string> tracks;
            for (const auto& track : d.tracks)
                tracks.push_back (trackLine (track));
            EXPECT_EQ (tracks, expected.tracks);

            std::vector<std::string> devices;
            for (const auto& device : d.devices)
                devices.push_back (device.name);
            EXPECT_EQ (devices, expected.devices);
            EXPECT_EQ (d.devices.size(), d.deviceBlobs.size());
        }
    // The loop visits what lies in the folders, so a listed project that is absent would go
    // unnoticed without this count.
    EXPECT_EQ (seen.size(), files.size() + cutOff.size());
}

/** The tracks and device names of a read project. */
std::vector<std::string> summary (const tonvik::CubaseDocument& document)
{
    // Tracks come first and devices after them, each in document order, so a lost, added or moved
    // entry makes two summaries differ.
    std::vector<std::string> lines;
    for (const auto& track : document.tracks)
        lines.push_back (trackLine (track));
    for (const auto& device : document.devices)
        lines.push_back (device.name);
    return lines;
}

/** Copies of the real projects cut at each chunk's end and at 1, 50, 90 and 99 %: none reads
    as a project. */
TEST (CubaseReader, CutAndZeroedCopiesOfTheRealProjectsAreRefused)
{
    TONVIK_REQUIRE_FIXTURES (examples, "cubase-cpr");
    TONVIK_REQUIRE_FIXTURES (songs, "cubase-songs");
    TONVIK_REQUIRE_FIXTURES (more, "cubase-more");

    for (const auto& folder : { examples, songs, more })
        for (const auto& file : std::filesystem::directory_iterator (folder))
        {
            const auto name = file.path().filename().string();
            if (file.path().extension() != ".cpr" || name.starts_with ("fgimian-Truncated"))
                continue;
            const auto bytes = tonvik::test::readBytes (file.path());
            tonvik::CubaseContainer container;
            // The cuts come from the archive offsets of the intact file, so the container has to
            // read without error first.
            ASSERT_EQ (tonvik::readCubaseContainer (bytes.data(), bytes.size(), container), "") << name;

            std::vector<std::pair<std::string, std::size_t>> cuts;
            // An archive ending at the file's last byte gives no cut, since cutting there would
            // leave the project whole.
            for (const auto& archive : container.archives)
                if (const auto end = static_cast<std::size_t> (archive.dataOffset + archive.dataLength); end < bytes.size())
                    cuts.emplace_back ("after " + archive.name, end);
            // Multiplying before dividing keeps the cut close to its percentage: 90 % of 150 bytes
            // is 135, while dividing first would give 90.
            for (const int percent : { 1, 50, 90, 99 })
                cuts.emplace_back (std::to_string (percent) + " %", bytes.size() * static_cast<std::size_t> (percent) / 100);

            for (const auto& [where, end] : cuts)
            {
                SCOPED_TRACE (name + ", cut " + where);
                // The buffer stays whole and just the length passed is shorter, so the reader must
                // go by that length; reading past it would still find the project's real bytes and
                // could give a document.
                const auto read = readCubase (bytes.data(), end);
                EXPECT_FALSE (read.document);
                // Either the container notices that a chunk is missing or incomplete, or reading
                // an archive runs into the end.
                EXPECT_TRUE (read.error.ends_with (": chunk is cut off") || read.error.ends_with (": file is cut off")) << read.error;
            }

            // Most projects keep a plugin's saved state in their middle, whose bytes only the
            // plugin reads: zeroed, they leave the project as it was.
            SCOPED_TRACE (name + ", middle third zeroed");
            // The zeros cover the bytes from one third up to, not including, two thirds: 100 to
            // 199 of 300.
            auto zeroed = bytes;
            std::fill (zeroed.begin() + static_cast<std::ptrdiff_t> (bytes.size() / 3),
                       zeroed.begin() + static_cast<std::ptrdiff_t> (bytes.size() * 2 / 3), 0);
            const auto read = readCubase (zeroed.data(), zeroed.size());
            // Refusing the copy is allowed when an error comes with it, and so is a document whose
            // summary equals the intact one. A half-read project passes as neither.
            if (! read.document)
            {
                EXPECT_FALSE (read.error.empty());
                continue;
            }
            const auto intact = readCubase (bytes.data(), bytes.size());
            ASSERT_TRUE (intact.document);
            EXPECT_EQ (summary (*read.document), summary (*intact.document));
        }
}

/** Each byte of the names of the real projects' version and arrangement archives changed: each
    copy reads as the project does, and says the file is damaged. A changed class of the version
    object says the version is lost. */
TEST (CubaseReader, RealProjectsWithADamagedArchiveNameReadByClass)
{
    TONVIK_REQUIRE_FIXTURES (examples, "cubase-cpr");
    TONVIK_REQUIRE_FIXTURES (songs, "cubase-songs");
    TONVIK_REQUIRE_FIXTURES (more, "cubase-more");

    for (const auto& folder : { examples, songs, more })
        for (const auto& file : std::filesystem::directory_iterator (folder))
        {
            const auto name = file.path().filename().string();
            if (file.path().extension() != ".cpr" || name.starts_with ("fgimian-Truncated"))
                continue;
            const auto bytes = tonvik::test::readBytes (file.path());
            const auto intact = readCubase (bytes.data(), bytes.size());
            ASSERT_TRUE (intact.document) << name;
            EXPECT_FALSE (intact.document->archiveMisnamed) << name;
            EXPECT_FALSE (intact.document->versionUnreadable) << name;
            tonvik::CubaseContainer container;
            ASSERT_EQ (tonvik::readCubaseContainer (bytes.data(), bytes.size(), container), "") << name;

            for (const auto& archive : container.archives)
            {
                if (archive.name != "Version" && archive.name != "Arrangement1")
                    continue;
                // The chunk's texts, each after its 32-bit count, end where "ARCH" and its length begin.
                const auto nameAt = archive.dataOffset - static_cast<std::uint64_t> (4 + container.width) - 4 - archive.className.size()
                                  - archive.name.size();
                // At width 4, "Version" with class "PAppVersion" puts the name 8 + 4 + 11 + 7 = 30
                // bytes before the archive's data. One byte is damaged at a time on a fresh copy,
                // so the class and the other archive stay intact.
                for (std::size_t i = 0; i < archive.name.size(); ++i)
                {
                    SCOPED_TRACE (name + ", byte " + std::to_string (i) + " of " + archive.name);
                    auto damaged = bytes;
                    // 0x27 is an apostrophe, which occurs in neither name, so the write changes
                    // the byte at each position.
                    damaged[nameAt + i] = 0x27;
                    const auto read = readCubase (damaged.data(), damaged.size());
                    ASSERT_TRUE (read.document) << read.error;
                    EXPECT_TRUE (read.document->archiveMisnamed);
                    EXPECT_EQ (summary (*read.document), summary (*intact.document));
                    EXPECT_EQ (read.document->application, intact.document->application);
                    // `summary` leaves the mixer channels out, so their number is compared on its
                    // own.
                    EXPECT_EQ (read.document->mixerChannels.size(), intact.document->mixerChannels.size());
                }
                if (archive.name != "Version")
                    continue;
                SCOPED_TRACE (name + ", the version object's class");
                const std::string className = "PAppVersion";
                // The search stays inside the archive's data because the same class name also
                // stands in the chunk's texts before it, and a hit there would damage the chunk
                // instead of the object.
                const auto begin = bytes.begin() + static_cast<std::ptrdiff_t> (archive.dataOffset);
                const auto found = std::search (begin, begin + static_cast<std::ptrdiff_t> (archive.dataLength), className.begin(), className.end());
                ASSERT_NE (found, begin + static_cast<std::ptrdiff_t> (archive.dataLength));
                auto damaged = bytes;
                damaged[static_cast<std::size_t> (found - bytes.begin()) + 4] = 'v';
                const auto read = readCubase (damaged.data(), damaged.size());
                ASSERT_TRUE (read.document) << read.error;
                // The chunk's own name and class are untouched, so a document still comes back; it
                // just no longer knows its application.
                EXPECT_TRUE (read.document->versionUnreadable);
                EXPECT_FALSE (read.document->application);
            }
        }
}

/** What the seven saves of one project must agree on, and where they differ. */
TEST (CubaseReader, TheSevenVersionsOfOneProjectAgree)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cubase-cpr");
    TONVIK_REQUIRE_FIXTURES (more, "cubase-more");
    auto projects = exampleProjects (folder);
    for (auto& project : exampleProjects (more))
        projects.push_back (std::move (project));
    // The two folders together hold seven saves; the count is asserted so that a missing one
    // cannot make the comparison pass on fewer.
    ASSERT_EQ (projects.size(), 7u);

    for (const auto& [name, bytes] : projects)
    {
        SCOPED_TRACE (name);
        const auto result = readCubase (bytes.data(), bytes.size());
        ASSERT_TRUE (result.document) << result.error;
        const auto& d = *result.document;
        const bool sx3 = name.find ("SX3") != std::string::npos;
        // Picks the saves from Cubase 9.5, 11 and 14 by their names; these have one more folder,
        // "Input/Output Channels", at the end of the list.
        const bool ioFolder = name.find ("9.5") != std::string::npos || name.find ("11") != std::string::npos
                           || name.find ("14") != std::string::npos;

        // SX 3's save holds "Classic Strings" where the later ones hold "Solo Vocalist".
        std::vector<std::string> tracks;
        for (const auto& track : d.tracks)
        {
            tracks.push_back (track.name);
            // -1 stands for no folder: the tracks lie at the top level although the project has
            // folders.
            EXPECT_EQ (track.folder, -1);
            EXPECT_TRUE (track.parts.empty());
            EXPECT_TRUE (track.audioClips.empty());
        }
        EXPECT_EQ (tracks, (std::vector<std::string> { "Acid Bass", sx3 ? "Classic Strings" : "Solo Vocalist", "Crazy Rebel" }));

        std::vector<std::string> folders;
        // `parent` is an index into the same list and negative for a folder at the top, so it is
        // checked before use; "Hive in VST Instruments" shows one level of nesting.
        for (const auto& f : d.folders)
            folders.push_back (f.name + (f.parent >= 0 ? " in " + d.folders[static_cast<std::size_t> (f.parent)].name : ""));
        std::vector<std::string> expectedFolders;
        if (sx3)
            expectedFolders = { "VST Instruments", "Sylenth1 in VST Instruments", "Embracer in VST Instruments", "Hive in VST Instruments",
                                "FX Channels" };
        else
            expectedFolders = { "VST Instruments", "Hive in VST Instruments", "FX Channels" };
        if (ioFolder)
            expectedFolders.push_back ("Input/Output Channels");
        EXPECT_EQ (folders, expectedFolders);

        // The tempo point and the fixed tempo agree: a beat of 0.5 seconds is 60 / 0.5 = 120 beats
        // a minute. Both values are exact in binary, so they are compared without a tolerance.
        ASSERT_EQ (d.tempoPoints.size(), 1u);
        EXPECT_EQ (d.tempoPoints[0].beatLength, 0.5);
        EXPECT_EQ (d.tempoPoints[0].ticks, 0.0);
        EXPECT_EQ (d.tempoMode, 0);
        EXPECT_EQ (d.fixedTempo, 120.0f);
        ASSERT_EQ (d.signatures.size(), 1u);
        EXPECT_EQ (d.signatures[0].numerator, 4);
        EXPECT_EQ (d.signatures[0].denominator, 4);
        EXPECT_TRUE (d.markers.empty());
        EXPECT_EQ (d.unreadableMarkers, 0);
        EXPECT_FALSE (d.rootUnreadable);
        // The streamed text is evaluated only when the check fails, and then `counts` has a first
        // entry to name.
        EXPECT_TRUE (d.counts.empty()) << d.counts.begin()->first;

        // From Cubase 4.5 on every device sits on its track or mixer channel, but for the rack's
        // instrument; SX 3 places none.
        EXPECT_EQ (d.devices.size(), sx3 ? 7u : 9u);
        for (const auto& device : d.devices)
        {
            SCOPED_TRACE (device.name);
            if (sx3 || device.name == "Hive")
            {
                EXPECT_FALSE (device.trackDawId);
                continue;
            }
            ASSERT_TRUE (device.trackDawId);
            EXPECT_TRUE (device.trackDawId->starts_with ("cubase_track_") || device.trackDawId->starts_with ("cubase_bus_"));
        }
        // Hive is looked up by name, as its place in the list differs between SX 3 and the later
        // saves; in each of them it is an instrument with an empty channel.
        const auto hive = std::find_if (d.devices.begin(), d.devices.end(), [] (const auto& device) { return device.name == "Hive"; });
        ASSERT_NE (hive, d.devices.end());
        EXPECT_EQ (hive->role, "instrument");
        EXPECT_EQ (hive->channel, "");
    }
}
} // namespace
