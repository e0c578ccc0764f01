/*
 * Checks how a stored sample reference is matched with a list of known files, without touching the
 * disk. The library helpers work out the project root and the path inside an Ableton library, and
 * abletonWantedSize gives the size to compare. resolveAbletonSamples combines these: it tries the
 * expected relative path first, then stored paths of the right size, then numbered copies below
 * the project root. Its result carries a state, the evidence for it and the path found, which is
 * empty when no single file was settled on.
 */
#include "Core/Formats/Ableton/Samples/AbletonLibraries.h"
#include "Core/Formats/Ableton/Samples/SampleResolution.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
// The root lies two folders deep, so one step up leads to /m and further steps soon reach the top.
const std::string root = "/m/Song Project";

// The defaults describe an ordinary project sample: type 3 counts from the project root, and the
// size 1000 matches most of the file entries used below.
SampleReference relativeTo (std::string relative, std::string type = "3", std::string size = "1000")
{
    SampleReference reference;
    reference.relativePath = std::move (relative);
    reference.relativePathType = std::move (type);
    reference.originalFileSize = std::move (size);
    reference.projectRoot = root;
    return reference;
}

// The count is checked with EXPECT because a function that returns a value cannot use ASSERT. The
// fallback keeps front() from being called on an empty vector.
SampleResolution resolvedOne (const SampleReference& reference, const std::vector<SampleFileEntry>& entries,
                              const AbletonLibraries& libraries = {})
{
    const auto resolutions = resolveAbletonSamples ({ reference }, entries, libraries);
    EXPECT_EQ (resolutions.size(), 1u);
    return resolutions.empty() ? SampleResolution {} : resolutions.front();
}

TEST (AbletonLibraries, ProjectRootIsTheSetsFolderOrTheOneAboveItsBackup)
{
    // Only a folder named exactly Backup that directly holds the set is skipped. A Backup folder
    // higher up stays in the path, and so does one written in lower case. Without a folder left,
    // the root is empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "/M/Song Project/Song.als", "/M/Song Project" },
        { "/M/Song Project/Backup/Song [2020-01-01 101010].als", "/M/Song Project" },
        { "/M/Backup/Song Project/Backup/Song.als", "/M/Backup/Song Project" },
        { "/M/backup/Song.als", "/M/backup" },
        { "Song.als", "" },
        { "/Song.als", "" },
        { "/Backup/Song.als", "" },
    };
    for (const auto& [setPath, expected] : cases)
        EXPECT_EQ (abletonProjectRoot (setPath), expected) << setPath;
}

TEST (AbletonLibraries, LibraryPathsCountFromTheLibraryTheirTypeNames)
{
    // The first path is the user library, used for type 6, and the second the core library, used
    // for type 5.
    const AbletonLibraries libraries { "/u/User Library", "/a/Core Library" };
    const auto core = [] (std::string relative, std::string pack)
    {
        auto reference = relativeTo (std::move (relative), "5");
        reference.livePackId = std::move (pack);
        return reference;
    };
    const std::vector<std::pair<SampleReference, std::string>> cases = {
        { relativeTo ("Samples/Kick.wav", "6"), "/u/User Library/Samples/Kick.wav" },
        { core ("Samples/Kick.wav", "www.ableton.com/0"), "/a/Core Library/Samples/Kick.wav" },
        { core ("Samples/Kick.wav", "www.ableton.com/12"), "" },
        { relativeTo ("Samples/../Kick.wav", "6"), "" },
        { relativeTo ("..Kick.wav", "6"), "" },
        { relativeTo ("/Samples/Kick.wav", "6"), "" },
        { relativeTo ("", "6"), "" },
        { relativeTo ("Samples/Kick.wav", "3"), "" },
    };
    for (const auto& [reference, expected] : cases)
        EXPECT_EQ (abletonLibraryPath (reference, libraries), expected) << *reference.relativePath;

    // With no library configured, the result must be empty and not a path that starts at the file
    // system root.
    EXPECT_EQ (abletonLibraryPath (relativeTo ("Samples/Kick.wav", "6"), {}), "");
    EXPECT_TRUE (abletonRelativeToLibrary (relativeTo ("a", "5")));
    EXPECT_TRUE (abletonRelativeToLibrary (relativeTo ("a", "6")));
    // The type is compared as a whole, so 56 is neither 5 nor 6.
    EXPECT_FALSE (abletonRelativeToLibrary (relativeTo ("a", "56")));
}

TEST (SampleResolution, WantedSizeIsAPlainDecimal)
{
    // The original size takes precedence as soon as it is present. If it is empty or not a number,
    // the result is empty and the search size is not consulted; that one only steps in when the
    // original is absent.
    const auto sizes = [] (std::optional<std::string> original, std::optional<std::string> search)
    {
        SampleReference reference;
        reference.originalFileSize = std::move (original);
        reference.searchFileSize = std::move (search);
        return abletonWantedSize (reference);
    };
    EXPECT_EQ (sizes ("0042", "7"), "42");
    EXPECT_EQ (sizes ("000", std::nullopt), "0");
    EXPECT_EQ (sizes (std::nullopt, "77"), "77");
    EXPECT_EQ (sizes ("", "77"), "");
    EXPECT_EQ (sizes ("12a", "77"), "");
    EXPECT_EQ (sizes ("-1", std::nullopt), "");
    EXPECT_EQ (sizes (std::nullopt, std::nullopt), "");
}

TEST (SampleResolution, TheExpectedRelativePathWinsWhateverTheSizes)
{
    // The set stored 999 and the file has 1000 bytes, yet the path is accepted. The state
    // zu_pruefen leaves the final verdict to the comparison with the audio header.
    const auto resolution = resolvedOne (relativeTo ("Samples/Imported/Kick.wav", "3", "999"),
                                         { { root + "/Samples/Imported/Kick.wav", 1000 } });
    EXPECT_EQ (resolution.state, "zu_pruefen");
    EXPECT_EQ (resolution.foundPath, root + "/Samples/Imported/Kick.wav");
    EXPECT_EQ (resolution.evidence, "erwarteter relativer Pfad");
    // Resolving only picks a path, so no header has been read at this point.
    EXPECT_FALSE (resolution.header);
}

TEST (SampleResolution, ExpectedPathsAreNormalisedBelowTheRoot)
{
    // Doubled slashes and "." steps vanish and ".." removes the folder before it. Five steps up
    // from a root two folders deep stop at /, which gives /Kick.wav.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        { "./Samples//Kick.wav", "3", root + "/Samples/Kick.wav" },
        { "../Shared/Kick.wav", "1", "/m/Shared/Kick.wav" },
        { "../../../../../Kick.wav", "1", "/Kick.wav" },
        { "Samples/x/../Kick.wav", "1", root + "/Samples/Kick.wav" },
    };
    for (const auto& [relative, type, path] : cases)
    {
        // The file size 5 differs from the stored 1000, which again must not matter for an
        // expected path.
        const auto resolution = resolvedOne (relativeTo (relative, type), { { path, 5 } });
        EXPECT_EQ (resolution.state, "zu_pruefen") << relative;
        EXPECT_EQ (resolution.foundPath, path) << relative;
    }

    // Only the directory-step form may climb out of the root.
    EXPECT_EQ (resolvedOne (relativeTo ("../Shared/Kick.wav", "3"), { { "/m/Shared/Kick.wav", 1000 } }).state, "nicht_zugaenglich");
}

TEST (SampleResolution, StoredPathsNeedTheStoredSize)
{
    // No file is listed at the expected relative path in these cases, so the search moves on to
    // the stored paths.
    auto reference = relativeTo ("Samples/Kick.wav");
    reference.originalPath = "/old/Kick.wav";
    reference.windowsPath = "C:/old/Kick.wav";
    reference.pathHint = "/hint/Kick.wav";

    // A stored path of the wrong size does not end the search: with 999 bytes at /old/Kick.wav,
    // the hint of 1000 bytes is taken. The library file is ignored because type 3 does not count
    // from a library. If a path is listed twice, the first entry decides, so the later one with
    // the right size is of no use.
    const std::vector<std::tuple<const char*, std::vector<SampleFileEntry>, std::string, std::string>> cases = {
        { "stored path", { { "/old/Kick.wav", 1000 } }, "/old/Kick.wav", "gespeicherter voller Pfad, Groesse 1000" },
        { "stored path of another size, then the hint",
          { { "/old/Kick.wav", 999 }, { "/hint/Kick.wav", 1000 } }, "/hint/Kick.wav", "Live-10-Pfadhinweis, Groesse 1000" },
        { "Windows path", { { "C:/old/Kick.wav", 1000 } }, "C:/old/Kick.wav", "gespeicherter Windows-Pfad aus Data, Groesse 1000" },
        { "library path", { { "/u/lib/Samples/Kick.wav", 1000 } }, "", "" },
        { "only the first entry of a path counts", { { "/old/Kick.wav", 1 }, { "/old/Kick.wav", 1000 } }, "", "" },
    };
    for (const auto& [name, entries, found, evidence] : cases)
    {
        const auto resolution = resolvedOne (reference, entries, { "/u/lib", "" });
        EXPECT_EQ (resolution.foundPath, found) << name;
        EXPECT_EQ (resolution.evidence, found.empty() ? "erwarteter Pfad und Kandidat fehlen" : evidence) << name;
        // The stored path is reported whether or not a file was found there.
        EXPECT_EQ (resolution.storedPath, "/old/Kick.wav") << name;
    }

    auto library = relativeTo ("Samples/Kick.wav", "6");
    EXPECT_EQ (resolvedOne (library, { { "/u/lib/Samples/Kick.wav", 1000 } }, { "/u/lib", "" }).evidence, "Ableton-Bibliothek, Groesse 1000");

    // A stored size of 0 proves nothing about a file at a stored path, so even an empty file there
    // is not accepted.
    reference.originalFileSize = "0";
    EXPECT_EQ (resolvedOne (reference, { { "/old/Kick.wav", 0 } }).state, "nicht_gefunden");
}

TEST (SampleResolution, NumberedCopiesBelowTheRootAreCandidates)
{
    const auto at = [] (const std::string& name, std::int64_t size = 1000) { return SampleFileEntry { root + "/" + name, size }; };
    const auto reference = relativeTo ("Samples/Imported/Kick.wav");
    // A copy has the exact stem, a hyphen, at least one digit and the same extension, whose letter
    // case is ignored. So Kick-2.WAV counts for Kick.wav, but kick-2.wav, Kick2.wav and Kick-.wav
    // do not. It may lie at any depth, yet must be below the root and have the stored size.
    const std::vector<std::tuple<const char*, std::vector<SampleFileEntry>, std::string, std::string>> cases = {
        { "one copy", { at ("Samples/Processed/Kick-2.WAV") }, "kandidat", "Name mit -Ziffern und Groesse 1000" },
        { "two copies", { at ("Kick-2.wav"), at ("deep/er/Kick-10.wav") }, "mehrdeutig", "2 Kandidaten mit Name und Groesse" },
        { "not copies",
          { at ("Kick-x.wav"), at ("Kick2.wav"), at ("kick-2.wav"), at ("Kick-2.wav.asd"), at ("Kick-2.aif"), at ("Kick-.wav"),
            at ("Kick-2.wav", 999), at ("Kick.wav"), { "/elsewhere/Kick-2.wav", 1000 } },
          "nicht_gefunden", "erwarteter Pfad und Kandidat fehlen" },
    };
    for (const auto& [name, entries, state, evidence] : cases)
    {
        const auto resolution = resolvedOne (reference, entries);
        EXPECT_EQ (resolution.state, state) << name;
        EXPECT_EQ (resolution.evidence, evidence) << name;
        // Several candidates leave the path empty, since none of them is preferred over the
        // others.
        EXPECT_EQ (resolution.foundPath, state == "kandidat" ? entries.front().path : "") << name;
    }

    // A copy of an analysis file is no sample either.
    EXPECT_EQ (resolvedOne (relativeTo ("Kick.asd"), { at ("Kick-2.asd") }).state, "nicht_gefunden");
    // Unlike at stored paths, size 0 is accepted for a numbered copy. With no stored size at all,
    // as in the next check, there is no candidate.
    EXPECT_EQ (resolvedOne (relativeTo ("Kick.wav", "3", "0"), { at ("Kick-2.wav", 0) }).state, "kandidat");
    EXPECT_EQ (resolvedOne (relativeTo ("Kick.wav", "3", ""), { at ("Kick-2.wav") }).state, "nicht_gefunden");
}

TEST (SampleResolution, ReferencesWithoutAPathInsideTheRootAreOutOfReach)
{
    // This reference has a root but no relative path at all, and it must be reported like one with
    // an absolute path.
    SampleReference none;
    none.projectRoot = root;
    const std::vector<std::pair<SampleReference, std::string>> cases = {
        { relativeTo ("Samples/Kick.wav", "6"), "relativer Pfad zaehlt ab einer Ableton-Bibliothek (Typ 6)" },
        { relativeTo ("Samples/Kick.wav", "5"), "relativer Pfad zaehlt ab einer Ableton-Bibliothek (Typ 5)" },
        { relativeTo ("/abs/Kick.wav"), "kein relativer Pfad innerhalb der Projektwurzel" },
        { none, "kein relativer Pfad innerhalb der Projektwurzel" },
    };
    for (const auto& [reference, evidence] : cases)
    {
        // No files and no libraries are passed, so the evidence depends on the reference alone.
        // For types 5 and 6 it names the type.
        const auto resolution = resolvedOne (reference, {});
        EXPECT_EQ (resolution.state, "nicht_zugaenglich");
        EXPECT_EQ (resolution.evidence, evidence);
        EXPECT_EQ (resolution.foundPath, "");
    }
    // Results follow the references, not the files: without a reference, a listed file yields
    // nothing.
    EXPECT_TRUE (resolveAbletonSamples ({}, { { "/a.wav", 1 } }, {}).empty());
}
} // namespace
} // namespace tonvik::test
