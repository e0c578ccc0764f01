// What lies beside a library is never read into it by the tools that only read it: each mode of
// the export and the inspection of the stored project name it, and leave the library and what
// lies beside it byte for byte. A lookup that fails through a stale log is no project that is gone.

#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/LibraryTestSupport.h"
#include "Library/Writing/ProjectWriter.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "Tools/ScanToolFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace tonvik::test;

/** A library in `folder` that holds one project of one track, and the project's uid. */
std::pair<juce::File, juce::String> oneProjectLibrary (const juce::File& folder)
{
    tonvik::Project project;
    project.path = folder.getChildFile ("music/Tune.dawproject").getFullPathName().toStdString();
    project.sourceFormat = "dawproject";
    project.sourceChecksum = std::string (64, 'a');
    project.tempo = "100";
    project.tracks.emplace_back().dawId = "t1";

    const auto database = folder.getChildFile ("data/tonvik.db");
    TonvikDatabase writer;
    EXPECT_TRUE (writer.open (database, TonvikDatabase::Role::Writer)) << writer.lastError;
    writer.execute ("BEGIN IMMEDIATE");
    ProjectWriter::Result stored;
    EXPECT_EQ (ProjectWriter::write (writer, project, stored), "");
    writer.execute ("COMMIT");
    return { database, juce::String (stored.uid) };
}

std::string errorOf (const std::string& output)
{
    const auto read = tonvik::readJson (output.data(), output.size());
    if (! read.value || read.value->member ("error") == nullptr)
        return "(no JSON line)";
    return *tonvik::jsonString (read.value->member ("error"));
}
} // namespace

TEST (WhatLiesBesideTheLibrary, EveryToolThatReadsItNamesItAndLeavesItAsItWas)
{
    const OwnSystemLanguage english ("en_US.UTF-8");
    const auto damagedBeside = juce::String ("The library FILE is damaged, or the files tonvik.db-wal and tonvik.db-shm beside it do not "
                                             "belong to it: move all three elsewhere, then put a backup in its place or start a new library.");
    const struct
    {
        const char* name;
        std::function<void (const juce::File&)> besides;
        juce::String english;
        /** The bulk export finds its projects by their uid alone, which this damage leaves readable. */
        bool bulkFindsIt = true;
    } cases[] = {
        { "another database's journal", [] (const juce::File& library) { putForeignJournalBeside (library); },
          "The file tonvik.db-journal beside the library FILE belongs to another database: move it elsewhere, then try again." },
        // The title moved to pages that reached the file, which the copy put back lacks; the
        // log's later change of the project's row still points there.
        { "the library's own log beside a copy put back",
          [] (const juce::File& library)
          {
              restoreCopyBesideItsLaterWrites (library, "UPDATE projects SET title = hex (randomblob (6000));",
                                               "UPDATE projects SET available = 1 - available;");
          },
          damagedBeside, false },
        { "a folder where the index of the log goes", [] (const juce::File& library) { library.getSiblingFile ("tonvik.db-shm").createDirectory(); },
          "The library FILE has a folder named tonvik.db-shm beside it, where Tonvik keeps a file of the library's own: move the folder "
          "elsewhere, then try again." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto folder = juce::File (freshFolder ("tools-beside").string());
        const OwnDataFolder data (folder.getChildFile ("user data"));
        const auto [library, uid] = oneProjectLibrary (folder);
        const auto target = folder.getChildFile ("out");
        target.createDirectory();
        c.besides (library);
        const auto digests = [&library]
        {
            juce::String all;
            for (const char* ending : { "", "-wal", "-journal" })
                if (const auto f = library.getSiblingFile (library.getFileName() + ending); f.existsAsFile())
                    all << ending << " " << fileDigest (f) << " ";
            return all;
        };
        const auto before = digests();
        const auto sentence = c.english.replace ("FILE", library.getFullPathName());

        std::vector<juce::StringArray> modes { { library.getFullPathName(), uid, "reaper", target.getFullPathName() },
                                               { library.getFullPathName(), uid, "reaper", target.getFullPathName(), "--batch" } };
        if (c.bulkFindsIt)
            modes.push_back ({ "--bulk", library.getFullPathName(), target.getFullPathName(), "1000000", uid });
        for (const auto& mode : modes)
        {
            const auto [output, code] = runTool (TONVIK_EXPORT, mode);
            EXPECT_EQ (code, 1) << output;
            EXPECT_EQ (errorOf (output), sentence.toStdString()) << mode.joinIntoString (" ");
        }
        const auto errors = folder.getChildFile ("inspect-errors.txt");
        const auto [printed, inspectCode] = runTool (TONVIK_INSPECT, { "--library", library.getFullPathName(), uid }, errors);
        EXPECT_EQ (inspectCode, 1) << printed;
        EXPECT_EQ (errors.loadFileAsString(), sentence + "\n");

        EXPECT_EQ (digests(), before);
        EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing published";
    }
}
