// Every row of the import dialog's catalogue that says a format is read, tied to files of that
// format which the family's own reader reads: the DAW's own files where the shared fixtures hold
// some, else a file built here as the format lays it out (the readers' tests do the same).

#include "Core/Formats/Acid/AcidWriter.h"
#include "Core/Formats/Audition/SessionFixtures.h"
#include "Core/Formats/Cubase/ArchiveWriter.h"
#include "Core/Formats/Cubase/ArrangementWriter.h"
#include "Core/Formats/EarlySequencers/KcsBytes.h"
#include "Core/Formats/EarlySequencers/NotatorBytes.h"
#include "Core/Formats/EarlySequencers/Pro24Bytes.h"
#include "Core/Formats/Maschine/MaschineBytes.h"
#include "Core/Formats/Mpc/Mpc3Writer.h"
#include "Core/Formats/Mpc/MpcWriter.h"
#include "Core/Formats/Sonar/SonarWriter.h"
#include "Core/Formats/StudioOne/SongFixtures.h"
#include "Core/Formats/Tracker/Mt2MedFixtures.h"
#include "Core/Formats/Tracktion/EditFixtures.h"
#include "LunaPackages.h"
#include "SampleFixtures.h"
#include "Scan/Road/FormatTable.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/ReasonExampleSong.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace
{
namespace fs = std::filesystem;
using namespace std::string_literals;
using tonvik::test::writtenFile;

/** Files of one row's format in `folder`; none when the files it needs are not at hand. */
using Evidence = std::function<std::vector<fs::path> (const fs::path& folder)>;

/** Shared fixtures, each as its folder and name; none when a folder is not on this machine. */
Evidence shared (std::vector<std::pair<std::string, std::string>> files)
{
    // The list is captured by copy because the function runs long after this call has returned.
    // The folder it is handed goes unused, since nothing is written.
    return [files] (const fs::path&) {
        std::vector<fs::path> paths;
        for (const auto& [subfolder, name] : files)
        {
            // One absent folder empties the whole answer, so a row is either shown by all its
            // files or counted as having none.
            const auto base = tonvik::test::sharedFixtures (subfolder);
            if (base.empty())
                return std::vector<fs::path> {};
            // Only the folder was looked for. A file that is not in it still goes into the list
            // and then fails in the test as unreadable, so a mistyped name does not pass for an
            // absent fixture.
            paths.push_back (base / name);
        }
        return paths;
    };
}

/** Shared fixtures of one folder. */
Evidence shared (const std::string& subfolder, const std::vector<std::string>& names)
{
    // Pairs the one folder with each name, so "dawproject" with two names becomes two pairs, and
    // leaves the rest to the overload above.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& name : names)
        files.emplace_back (subfolder, name);
    return shared (std::move (files));
}

/** One file written with the given bytes. */
Evidence built (const std::string& name, std::function<tonvik::test::Bytes()> bytes)
{
    // The bytes are made when the evidence is asked for, not when the table is set up, so a row
    // costs nothing until its turn comes.
    return [name, bytes] (const fs::path& folder) {
        writtenFile (folder / name, bytes());
        return std::vector<fs::path> { folder / name };
    };
}

/** An MPC 2 project: the ".xpj" with its data folder beside it. */
Evidence mpc2Project()
{
    // The data files have to lie in "Song_[ProjectData]" beside "Song.xpj", under the project's
    // own name. Only the ".xpj" is returned, because the test reads each returned path as a
    // project of its own.
    return [] (const fs::path& folder) {
        const auto project = tonvik::test::mpc::Project::song();
        const auto data = folder / "Song_[ProjectData]";
        writtenFile (data / "All Sequences & Songs.xal", project.xal());
        for (const auto& [name, bytes] : project.data)
            writtenFile (data / name, bytes);
        writtenFile (folder / "Song.xpj", project.xpj());
        return std::vector<fs::path> { folder / "Song.xpj" };
    };
}

// Takes the characters as they are and adds no closing zero byte.
tonvik::test::Bytes textBytes (const std::string& text) { return tonvik::test::Bytes (text.begin(), text.end()); }

// Nuendo projects come in the same container as Cubase projects. The application name in the
// version chunk is what makes this one a Nuendo project, so the name matters here and not just the
// ending .npr.
tonvik::test::Bytes nuendoProject()
{
    using namespace tonvik::test::cubase;
    return projectFile (4, { { "Version", "PAppVersion", versionArchive (4, "Nuendo", "13.0.41") },
                             { "Arrangement1", "PArrangement", ArrangementWriter().openList ("", 0).finish() } });
}

tonvik::test::Bytes coolEditSession()
{
    namespace ses = tonvik::test::ses;
    // Nothing writes loop.wav, and its path is on a Windows drive. The session must still be read
    // without an error, since a wave that cannot be found is no failure of the file.
    return ses::file ({ ses::version ("Cool Edit Pro 2.1"), ses::header (44100), ses::tempo (120), ses::wave (1, "C:\\Music\\loop.wav"),
                        ses::tracks ({ "Loop" }), ses::clipRows ({ { 1, 1, 44100, 44100, 1, 0 } }) });
}

// Serves two rows of the catalogue with the same notes. The files differ in this flag and in the
// ending, .all or .cub, that the table gives them.
tonvik::test::Bytes kcsSong (bool tigerCub)
{
    namespace kcs = tonvik::test::kcs;
    kcs::Song song;
    song.tigerCub = tigerCub;
    song.timing = std::make_pair (100.0f, std::uint16_t { 96 });
    song.parts = { { false, 1, "Drums", { kcs::note (0, 9, 36, 100, 48), kcs::note (96, 9, 38, 100, 48) } } };
    return kcs::write (song);
}

tonvik::test::Bytes notatorSong()
{
    namespace notator = tonvik::test::notator;
    notator::Song song;
    song.tracks.push_back ({ 5, 0, notator::Track { "Keys", 0, false, notator::note (0, 96, 60) } });
    song.arrangement = { { 5, 0 } };
    return notator::write (song);
}

tonvik::test::Bytes pro24Song()
{
    namespace pro24 = tonvik::test::pro24;
    pro24::Song song;
    // Only the track at index 2 gets a name and a pattern; the others stay as the song type sets
    // them up.
    song.tracks[2].name = "Lead";
    song.tracks[2].patterns.push_back ({ 384, 1536, "", pro24::notes ({ { 60, 100, 12 } }) });
    return pro24::write (song);
}

// Writes the same cell and sample in one of four formats. Anything other than "mtm", "mt2" and
// "mmd1" ends up as an MMD0 file, so a mistyped format gives no error here.
tonvik::test::Bytes oneNoteModule (const std::string& format)
{
    using namespace tonvik::test;
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    spec.samples = { SampleSpec { "a", rampValues (100) } };
    if (format == "mtm")
        return mtmFile (spec);
    // This format reaches the sample through an instrument, which plays sample 0, the only one in
    // the spec. The MED file below gets that sample wrapped in an instrument as well.
    if (format == "mt2")
        return mt2File (spec, { mt2PlaysOne ("i", 0) });
    return medFile (spec, { MedInstrumentSpec { spec.samples[0] } }, format == "mmd1" ? '1' : '0');
}

std::string tracktionEdit (const std::string& version)
{
    namespace edits = tonvik::test::tracktion;
    const auto track = edits::track (edits::midiClip (R"(start="0" length="4")", edits::note ("60", "0", "1")));
    // With no version the root element is written by hand, bare of attributes, because the row it
    // stands for is about edits that do not name one. The track inside is the same in both forms.
    return version.empty() ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EDIT>" + track + "</EDIT>" : edits::editText (track, version);
}

Evidence lunaPackage()
{
    return [] (const fs::path& folder) {
        namespace luna = tonvik::test::lunapackage;
        // The package is built with the help of Python's SQLite. Where that is not to be had, the
        // empty list makes the row count as absent, just as with shared fixtures that are not
        // there.
        if (! luna::pythonSqliteAvailable())
            return std::vector<fs::path> {};
        // The id is 31 times the letter a and then a 1, so 32 characters.
        return std::vector<fs::path> { luna::package (folder / "Demo.luna", std::string (luna::schema) + luna::typicalRows (std::string (31, 'a') + "1")) };
    };
}

/** The files that show each "Read" row true, by the row's text. */
std::map<std::string, Evidence> evidenceByRow()
{
    // The keys must equal the catalogue's texts to the last character, because the test looks them
    // up as whole strings: a row reworded there has to be reworded here too. Of two entries with
    // the same text the map would keep only one. The values are functions, so no file is read or
    // written while the table is built.
    return {
        { "Live 8 to 12", shared ("ableton-als", { "dawtool-live8-patch-markers-auto.als", "dawtool-L12-automation.als" }) },
        { "ACID Pro 3, 7 and 11", built ("Song.acd", [] { return tonvik::test::acid::drumsAndKeys(); }) },
        { "Audition 4, 6, 7, 11 to 14, 22, 24, 25 and 26.5 (.sesx)", shared ("audition-sesx", { "duik-test_export.sesx" }) },
        { "Cool Edit 2000, Cool Edit Pro 2.0 and 2.1, Audition 1.0 (.ses)", built ("Old.ses", coolEditSession) },
        { "Bitwig Studio 2.2 to 6", shared ("bitwig-project", { "git-moss-UnitTestsProject-2.4b1.bwproject" }) },
        { "Sonar and Cakewalk, file versions 12, 13, 16, 18, 22, 23, 26 and 32",
          built ("Song.cwp", [] { return tonvik::test::sonar::write (tonvik::test::sonar::vocalAndKeys()); }) },
        { "Cakewalk .wrk files, file versions 2.0 and 3.0", shared ("cakewalk-wrk", { "seq66-longhair.wrk", "seq66-oxygen4b.wrk" }) },
        { "Sonar and Cakewalk, file versions 10 and 11 (files from 2002 and 2003)", built ("Old.cwp", [] {
              // The song is the one used for the newer Sonar versions above; only this flag makes
              // the writer lay it out in the older way.
              auto project = tonvik::test::sonar::vocalAndKeys();
              project.newer = false;
              return tonvik::test::sonar::write (project);
          }) },
        { "Cubase SX 2 and 3, Cubase 4.5 to 15",
          shared ({ { "cubase-more", "omeriko9-2audiotracksw2audioparts.cpr" }, { "cubase-cpr", "fgimian-Example Project (Cubase SX3).cpr" },
                    { "cubase-more", "fgimian-Example Project (Cubase 4.5 32-bit).cpr" }, { "cubase-cpr", "fgimian-Example Project (Cubase 9.5).cpr" },
                    { "cubase-songs", "NutstoneOrg-Flow.cpr" }, { "cubase-songs", "mikeb55-5x-Greezy_Multitrack.cpr" } }) },
        { "Steinberg Pro-24 III and an older Pro-24 version (.sng)", built ("Song.sng", pro24Song) },
        { "Nuendo 1, 2, 5, 7, 8 and 10 to 15", built ("Song.npr", nuendoProject) },
        { "DAWproject files from any DAW", shared ("dawproject", { "opendaw-note-regions.dawproject", "perivar-testfile.dawproject" }) },
        { "KCS for Atari ST and Amiga, Omega, Level II, MRS and Copyist demo songs (.all)", built ("Song.all", [] { return kcsSong (false); }) },
        { "Tiger Cub (.cub)", built ("Song.cub", [] { return kcsSong (true); }) },
        { "FL Studio 4 to 21, 2025 and 26.1", shared ("flstudio-flp", { "dawtool-fl-markers.flp", "pyflp-multi-channel.flp" }) },
        { "GarageBand 10.0, 10.1, 10.3 and 10.4",
          shared ({ { "logic-bundles", "cyborgcassowary-Endless Loop.band" }, { "logic-bundles", "cyborgcassowary-Anyone's Ghost Cover - Nationals.band" },
                    { "logic-bundles", "mxiao6-Project.band" }, { "logic-bundles", "jingguo127-Project.band" },
                    { "logic-bundles-more", "sven-gravitatsiooni_vonked.band" }, { "logic-bundles", "vovas-music-наш панк-рок.band" } }) },
        { "GarageBand for iOS", shared ("logic-bundles", { "rsumner31-My Song.band" }) },
        { "Older GarageBand for Mac songs (song version 8)",
          shared ({ { "logic-bundles", "nikolawannabe-Epic Adventure.band" }, { "logic-bundles-more", "matthewmatze-My Song.band" } }) },
        { "Logic Pro X 10.0, 10.3 and 10.4, Logic Pro 11.0",
          shared ({ { "logic-bundles-more", "acarabott-test.logicx" }, { "logic-bundles", "elliotmoose-Project.logicx" },
                    { "logic-bundles-more", "logicers-sekaowa.logicx" }, { "logic-bundles", "st-pauls-school-Test.logicx" },
                    { "logic-bundles", "kydlo-jeff68horns.logicx" }, { "logic-bundles", "HCHogan-Project.logicx" } }) },
        { "C-Lab Notator and Creator songs and patterns (.son, .pat, Atari ST)", built ("Song.son", notatorSong) },
        { "LUNA 3 (.luna)", lunaPackage() },
        { "Maschine 2.10, 2.14, 2.17, 2.18 and 3.4 to 3.7", built ("Song.mxprj", [] { return maschinebytes::file (maschinebytes::songProject()); }) },
        { "Mixcraft 8, 9 and 10.6", shared ("mixcraft", { "cymatic-palm-pads-project.mx8" }) },
        { "MorningDAW 1.4.2 and 1.7.8 (.mdproject): MIDI tracks, notes, audio clips, plugins and markers", built ("Song.mdproject", [] {
              // The two raw strings are joined into one JSON text with nothing between them, so
              // the break may fall anywhere. The kick.wav it names is not written, and the read
              // must do without it.
              return textBytes (R"({"format":"mdproject","version":4,"songs":[{"bpm":120,"lpb":4,"track_ids":[1],"audio_assets":[{"path":"kick.wav"}],)"
                                R"("audio_clips":[{"t":0,"a":0,"start":0,"len":4,"off":0,"rate":1,"semis":0,"gain":1,"mute":false,"rev":false,"inv":false}]}]})");
          }) },
        { "MPC 2, MPC Beats, MPC Sample and Force", mpc2Project() },
        { "Pro Tools 10 to 2018 and 2020 to 2026", shared ("protools", { "RegionTest.ptx", "skirsdeda-TempoTimeKeySig.ptx" }) },
        { "REAPER 0.x to 7", shared ("reaper-rpp", { "perlence-vst.RPP", "rppeditor-test1.rpp" }) },
        { "Reason 12.6, 13.1 to 13.3, 14 and 14.1, Reason Free 14.1", built ("Song.reason", [] { return tonvik::test::reason::exampleSong(); }) },
        { "Renoise 2.0 to 3.5", shared ("renoise-xrns", { "xrns2xmod-test_multi_columns.xrns" }) },
        { "Studio One 3 to 7, Fender Studio Pro 8",
          built ("Song.song", [] { return tonvik::test::studioone::songBytes (tonvik::test::studioone::studioOneFiveSong()); }) },
        { "MOD (ProTracker, NoiseTracker, Soundtracker), S3M, XM, IT and MTM", [] (const fs::path& folder) {
              // Here the evidence is made and called at once, because the row needs its files
              // together with one that is built.
              auto files = shared ("tracker-modules", { "freedroid-starpaws.mod", "njam-ritam.s3m", "njam-dali.xm", "pingus-success_2.it" }) (folder);
              // Without the fixture folder the MTM file is not built either. Otherwise the row
              // would pass on that single format and not be reported as lacking files.
              if (files.empty())
                  return files;
              const auto mtm = built ("Song.mtm", [] { return oneNoteModule ("mtm"); }) (folder);
              files.insert (files.end(), mtm.begin(), mtm.end());
              return files;
          } },
        { "OctaMED MMD0 to MMD3", [] (const fs::path& folder) {
              // The two files carry different endings, .med and .mmd1, and the test wants both of
              // them listed by the family.
              writtenFile (folder / "Song.med", oneNoteModule ("mmd0"));
              writtenFile (folder / "Song.mmd1", oneNoteModule ("mmd1"));
              return std::vector<fs::path> { folder / "Song.med", folder / "Song.mmd1" };
          } },
        { "MadTracker 2 (.mt2)", built ("Song.mt2", [] { return oneNoteModule ("mt2"); }) },
        { "Tracktion 1.1 to 7, Waveform 8 to 14", built ("Song.tracktionedit", [] { return textBytes (tracktionEdit ("11.2.4")); }) },
        { "Tracktion Engine edits without a version", built ("Bare.tracktionedit", [] { return textBytes (tracktionEdit ("")); }) },
    };
}

/** The words with a blank before and after, so that a search finds whole words. */
std::string padded (const std::string& words)
{
    // Without the blanks a search for ".son" would also succeed inside ".song". With them " .son "
    // is not part of " .song ". The list and the word searched for both have to be padded.
    std::string text (1, ' ');
    text += words;
    text += ' ';
    return text;
}

// Compares addresses, not contents: it asks whether the read picked for a file is the very entry
// in this family's list. The loop must therefore go by reference, as a copy would have another
// address. A null pointer, for a file that no read takes, gives false.
bool ownsRead (const ProjectScan::FormatEntry& family, const ProjectScan::FormatRead* read)
{
    for (const auto& own : family.reads)
        if (&own == read)
            return true;
    return false;
}

// Works in both directions. Each catalogue row that says a format is read must have evidence whose
// files pass, and each entry of the evidence must belong to such a row. A new row therefore needs
// an entry in the table above before this test passes.
TEST (CatalogueReadRows, EveryReadRowHasFilesItsFamilysReaderReads)
{
    const auto& formats = ProjectScan::FormatTable::program();
    const auto evidence = evidenceByRow();
    const SampleChoiceTable noChoices;
    // Collects the rows met in the first pass; the second pass holds the evidence table against
    // it.
    std::set<std::string> rows;
    std::vector<std::string> absent;

    for (const auto* family : formats.entries())
        for (const auto& version : family->catalogue.versions)
        {
            // Rows of another level make no promise that files are read, so they need no evidence.
            // If there is some all the same, the second pass reports it.
            if (version.level != ProjectScan::versionRead)
                continue;
            const std::string row = version.text;
            rows.insert (row);
            const auto found = evidence.find (row);
            if (found == evidence.end())
            {
                // Records the failure and goes on, so one run names every row without evidence,
                // not just the first.
                ADD_FAILURE() << family->key << ": no file shows that the catalogue's row is true: \"" << row << '"';
                continue;
            }

            // Each row asks for a folder of the same name, so its files have to be read within
            // this turn of the loop, before the next row asks again.
            const auto files = found->second (tonvik::test::freshFolder ("evidence"));
            if (files.empty())
                absent.push_back (row);
            // With no files this loop does nothing, and the row leaves its mark only in `absent`.
            for (const auto& path : files)
            {
                const auto what = std::string (family->key) + " \"" + row + "\": " + path.filename().string();
                const juce::File file (path.string());
                EXPECT_TRUE (ownsRead (*family, formats.readFor (file))) << what << " is not taken by the family's reader";
                // The ending is put in lower case first, so "perlence-vst.RPP" is looked up as "
                // .rpp ". The catalogue's own list is taken as it stands and has to be in lower
                // case.
                EXPECT_NE (padded (family->catalogue.extensions).find (padded (file.getFileExtension().toLowerCase().toStdString())),
                           std::string::npos)
                    << what << " has an extension the row's entry does not list";
                // Goes through the general entry point and not through the family's reader, so the
                // comparison of `sourceFormat` with the family's key also shows that the file was
                // sent to the right place.
                const auto read = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {});
                EXPECT_EQ (read.error, "") << what;
                EXPECT_EQ (read.project.sourceFormat, family->key) << what;
            }
        }

    // A row that no longer says "Read" takes its files out of the table.
    for (const auto& [row, files] : evidence)
        EXPECT_EQ (rows.count (row), 1u) << "not a Read row of the catalogue: \"" << row << '"';

    // Skipping leaves the test at once, so it comes after all checks. Rows that do have files were
    // tested by then, and a failure among them still counts as a failure of the test.
    if (! absent.empty())
        GTEST_SKIP() << absent.size() << " rows have no files on this machine, the first: \"" << absent.front() << '"';
}
} // namespace
