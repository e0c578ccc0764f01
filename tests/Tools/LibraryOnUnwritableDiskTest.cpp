// An intact library on a disk that takes no writes, or has no room left, is never called
// damaged: the tools that only read it read it, the others say what the disk is and what to do,
// and the file stays byte for byte as it was. Each case runs in a mount namespace of its own
// with a small disk of its own; where none can be made the case says so and is skipped.

#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Library/LibraryTestSupport.h"
#include "Library/Places/LibraryOpenText.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "Tools/ScanToolFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

juce::String quoted (const juce::String& text)
{
    return "'" + text.replace ("'", "'\\''") + "'";
}

/** What each tool printed and gave back, run on the small disk. */
struct DiskRun
{
    int code = -1;
    juce::File out;
    juce::String text (const char* name) const { return out.getChildFile (name).loadFileAsString(); }
    int exitOf (const char* tool) const { return text ((juce::String (tool) + ".code").toRawUTF8()).trim().getIntValue(); }
};

/** A small disk at `disk` in a mount namespace of its own, holding a copy of `library` as its
    data folder's library, made read-only or filled up; then the scan, the inspection of the
    stored project and its export run on it, and a new library is tried beside it. */
DiskRun runOnDisk (const juce::File& library, const juce::String& uid, const juce::File& music, const juce::File& disk, bool readOnly)
{
    DiskRun run;
    run.out = juce::File (freshFolder ("disk-run").string());
    const auto data = disk.getChildFile ("Tonvik");
    const auto stored = quoted (data.getChildFile ("tonvik.db").getFullPathName());
    const auto out = [&] (const char* name) { return quoted (run.out.getChildFile (name).getFullPathName()); };
    const auto tool = [&] (const char* name, const juce::String& command)
    { return command + " >" + out ((juce::String (name) + ".out").toRawUTF8()) + " 2>" + out ((juce::String (name) + ".err").toRawUTF8())
             + "; echo $? >" + out ((juce::String (name) + ".code").toRawUTF8()) + "; "; };

    juce::String script = "mount -t tmpfs -o size=2m tmpfs " + quoted (disk.getFullPathName()) + " || exit 100; mkdir -p "
                        + quoted (data.getFullPathName()) + " " + quoted (disk.getChildFile ("new").getFullPathName()) + " && cp "
                        + quoted (library.getFullPathName()) + " " + stored + " || exit 101; ";
    script << (readOnly ? "mount -o remount,ro " + quoted (disk.getFullPathName()) + " || exit 102; "
                        : "dd if=/dev/zero of=" + quoted (disk.getChildFile ("filler").getFullPathName()) + " bs=4k 2>/dev/null; ");
    script << tool ("scan", "XDG_DATA_HOME=" + quoted (disk.getFullPathName()) + " " + quoted (TONVIK_SCAN) + " " + quoted (music.getFullPathName()));
    script << tool ("inspect", quoted (TONVIK_INSPECT) + " --library " + stored + " " + quoted (uid));
    script << tool ("export", quoted (TONVIK_EXPORT) + " " + stored + " " + quoted (uid) + " reaper " + out ("target"));
    script << tool ("new", "XDG_DATA_HOME=" + quoted (disk.getChildFile ("new").getFullPathName()) + " " + quoted (TONVIK_SCAN) + " "
                               + quoted (music.getFullPathName()));
    script << "cp " << stored << " " << out ("after.db") << "; ls -A " << quoted (disk.getChildFile ("new/Tonvik").getFullPathName())
           << " >" << out ("new.listing") << " 2>/dev/null; exit 0";
    run.out.getChildFile ("target").createDirectory();
    disk.createDirectory();
    run.code = runTool ("unshare", { "--map-root-user", "--mount", "sh", "-c", script }).second;
    return run;
}
} // namespace

TEST (LibraryOnUnwritableDisk, AnIntactLibraryIsReadWhereItCanBeAndNamedForItsDiskWhereNot)
{
    const auto base = juce::File (freshFolder ("unwritable").string());
    const auto music = base.getChildFile ("music");
    writeProjectWithTakes (music.getChildFile ("Song.dawproject"), writeTake (music.getChildFile ("take.wav")), "Bass");
    const auto data = base.getChildFile ("data");
    {
        const OwnDataFolder own (data);
        ASSERT_EQ (runTool (TONVIK_SCAN, { music.getFullPathName() }).second, 0);
    }
    const auto library = data.getChildFile ("Tonvik/tonvik.db");
    const auto uid = [&]
    {
        RawDb raw (library, true);
        return juce::String (raw.text ("SELECT uid FROM projects").value_or (""));
    }();
    ASSERT_TRUE (uid.isNotEmpty());
    const auto before = fileDigest (library);

    for (const bool readOnly : { true, false })
        for (const char* lang : { "en_US.UTF-8", "de_DE.UTF-8" })
        {
            SCOPED_TRACE (juce::String (readOnly ? "read-only" : "full") + " in " + lang);
            const OwnSystemLanguage language (lang);
            const auto disk = base.getChildFile (readOnly ? "read-only disk" : "full disk");
            const auto run = runOnDisk (library, uid, music, disk, readOnly);
            if (run.code == 100 || run.code == -1)
                GTEST_SKIP() << "no file system of its own can be mounted here (unshare exit " << run.code << ")";
            ASSERT_EQ (run.code, 0) << "the disk could not be prepared";

            const auto stored = disk.getChildFile ("Tonvik/tonvik.db");
            const InstalledLanguage installed (lang[0] == 'd' ? "de" : "en");
            EXPECT_EQ (fileDigest (run.out.getChildFile ("after.db")), before) << "the library is left byte for byte";

            if (readOnly)
            {
                // What only reads reads, and the scan names the disk and what to do.
                EXPECT_EQ (run.exitOf ("inspect"), 0) << run.text ("inspect.err");
                EXPECT_TRUE (run.text ("inspect.out").contains ("\"tracks\"")) << run.text ("inspect.out");
                EXPECT_EQ (run.exitOf ("export"), 0) << run.text ("export.out");
                EXPECT_EQ (run.exitOf ("scan"), 1);
                EXPECT_EQ (run.text ("scan.err"),
                           "tonvik-scan: "
                               + TRANS ("The disk that holds Tonvik's data folder FOLDER is read-only: make it writable and try again.")
                                     .replace ("FOLDER", disk.getChildFile ("Tonvik").getFullPathName())
                               + "\n");
            }
            else
            {
                const auto full = libraryOpenText (TonvikDatabase::OpenFailure::diskFull, stored);
                EXPECT_TRUE (full.contains (stored.getFullPathName()));
                EXPECT_EQ (run.exitOf ("scan"), 1);
                EXPECT_EQ (run.text ("scan.err"), "tonvik-scan: " + full + "\n");
                EXPECT_EQ (run.exitOf ("inspect"), 1);
                EXPECT_EQ (run.text ("inspect.err"), full + "\n");
                EXPECT_EQ (run.exitOf ("export"), 1);
                const auto printed = run.text ("export.out").toStdString();
                const auto line = tonvik::readJson (printed.data(), printed.size());
                ASSERT_TRUE (line.value) << printed;
                const auto* error = tonvik::jsonString (line.value->member ("error"));
                ASSERT_NE (error, nullptr) << printed;
                EXPECT_EQ (juce::String::fromUTF8 (error->c_str()), full);

                // A new library that finds no room leaves nothing that would later count as one.
                EXPECT_EQ (run.text ("new.err"),
                           "tonvik-scan: " + libraryOpenText (TonvikDatabase::OpenFailure::diskFull, disk.getChildFile ("new/Tonvik/tonvik.db"))
                               + "\n");
                EXPECT_FALSE (run.text ("new.listing").contains ("tonvik.db")) << run.text ("new.listing");
            }
            if (lang[0] == 'd')
            {
                EXPECT_FALSE (run.text ("scan.err").contains ("try again")) << "the German words are missing";
            }
        }
}
