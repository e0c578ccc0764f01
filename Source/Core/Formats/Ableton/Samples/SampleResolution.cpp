/*
 * Decides for each sample reference which entry of a given file list it means. One EntryIndex is
 * built from the list and shared by all references. resolveOne tries the expected path first, then
 * the stored full paths and last the numbered copies, and stops at the first hit. A hit counts
 * only as "zu_pruefen" or "kandidat". The results come back in the order of the references.
 */
#include "Core/Formats/Ableton/Samples/SampleResolution.h"

#include "Core/Text/NormalisedPath.h"

#include <map>
#include <unordered_map>

namespace tonvik
{
using namespace ableton;

namespace
{
bool isType (const std::optional<std::string>& type, std::string_view value)
{
    return type && *type == value;
}

// A path without a slash is already a bare name and comes back whole.
std::string lastPart (const std::string& path)
{
    const auto slash = path.rfind ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

// The extension keeps its dot, and only the last dot counts: "kick.loop.wav" gives "kick.loop" and
// ".wav". Without a dot the two outputs are left untouched.
bool splitName (const std::string& name, std::string& stem, std::string& extension)
{
    const auto dot = name.rfind ('.');

    if (dot == std::string::npos)
        return false;

    stem = name.substr (0, dot);
    extension = name.substr (dot);
    return true;
}

// Changes only A to Z, so the bytes of other UTF-8 characters pass through intact whatever the
// locale.
std::string asciiLower (std::string text)
{
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');

    return text;
}

/** The file a reference expects below the project root, normalised; empty when its relative
    path is missing, absolute, counts from a library, or leaves the root without the old form. */
std::string expectedPath (const SampleReference& reference)
{
    const auto& relative = reference.relativePath;

    if (! relative || relative->empty() || relative->front() == '/' || abletonRelativeToLibrary (reference))
        return {};

    // Only the directory-step form stands for ".." itself; elsewhere it is a damaged or foreign path.
    if (relative->find ("..") != std::string::npos && ! isType (reference.relativePathType, "1"))
        return {};

    // The result is compared with entry paths as exact text, so the listed files must be written
    // in the same form. Without a project root the relative path is looked up on its own.
    return normalisedPath (reference.projectRoot.empty() ? *relative : reference.projectRoot + "/" + *relative);
}

/** The entries by path (first of each) and by the name a numbered copy was made from. */
class EntryIndex
{
public:
    // Keeps a reference to the list and stores positions in it, so the list must outlive the index
    // and must not change meanwhile.
    explicit EntryIndex (const std::vector<SampleFileEntry>& list) : entries (list)
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            byPath.try_emplace (entries[i].path, i);

            std::string stem, extension;

            if (! splitName (lastPart (entries[i].path), stem, extension))
                continue;

            // A numbered copy is "<stem>-<digits>"; the stem it copies is what comes before.
            const auto dash = stem.rfind ('-');

            // "kick-2.wav" is filed under "kick" and ".wav", and "loop-1-2.wav" under "loop-1".
            // "kick-.wav" and "kick-a.wav" are no numbered copies.
            if (dash == std::string::npos || dash + 1 == stem.size()
                || stem.find_first_not_of ("0123456789", dash + 1) != std::string::npos)
                continue;

            byCopiedName[{ stem.substr (0, dash), asciiLower (extension) }].push_back (i);
        }
    }

    /** The entry at exactly that path when its size is the wanted one. */
    const SampleFileEntry* sized (const std::optional<std::string>& candidate, const std::string& wanted) const
    {
        // An unknown size or a size of 0 proves nothing about a file, so it never matches here.
        if (! candidate || candidate->empty() || wanted.empty() || wanted == "0")
            return nullptr;

        const auto found = byPath.find (*candidate);

        // Comparing sizes as text works because abletonWantedSize has removed leading zeros.
        if (found == byPath.end() || std::to_string (entries[found->second].size) != wanted)
            return nullptr;

        return &entries[found->second];
    }

    const SampleFileEntry* exactly (const std::string& path) const
    {
        const auto found = byPath.find (path);
        return found == byPath.end() ? nullptr : &entries[found->second];
    }

    /** Numbered copies of the reference's file below its project root, in list order. */
    std::vector<const SampleFileEntry*> lookAlikes (const SampleReference& reference, const std::string& wanted) const
    {
        std::vector<const SampleFileEntry*> found;
        std::string stem, extension;

        if (wanted.empty() || ! reference.relativePath || ! splitName (lastPart (*reference.relativePath), stem, extension))
            return found;

        // The stem must match in case, the extension need not: "kick.WAV" also finds "kick-2.wav".
        const auto copies = byCopiedName.find ({ stem, asciiLower (extension) });

        if (copies == byCopiedName.end())
            return found;

        // The closing slash keeps the root "/p/Set" from also accepting files below "/p/Set2".
        // Without a root every folder is accepted.
        const auto prefix = reference.projectRoot.empty() ? std::string() : reference.projectRoot + "/";

        for (const auto i : copies->second)
        {
            const auto& entry = entries[i];
            const auto lower = asciiLower (entry.path);

            // Live's analysis files sit beside every sample and share its name.
            if (entry.path.starts_with (prefix) && ! lower.ends_with (".asd") && std::to_string (entry.size) == wanted)
                found.push_back (&entry);
        }

        return found;
    }

private:
    const std::vector<SampleFileEntry>& entries;
    std::unordered_map<std::string, std::size_t> byPath;
    std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> byCopiedName;
};

SampleResolution resolveOne (const SampleReference& reference, const EntryIndex& index, const AbletonLibraries& libraries)
{
    SampleResolution resolution;
    resolution.storedPath = reference.originalPath;

    // Returns a copy of the resolution, including the stored path set above, so each outcome is a
    // single return statement.
    const auto decide = [&] (std::string state, std::string foundPath, std::string evidence)
    {
        resolution.state = std::move (state);
        resolution.foundPath = std::move (foundPath);
        resolution.evidence = std::move (evidence);
        return resolution;
    };

    const auto expected = expectedPath (reference);

    // The expected place is enough by itself; unlike the steps below, this one does not ask for a
    // matching size.
    if (! expected.empty() && index.exactly (expected) != nullptr)
        return decide ("zu_pruefen", expected, "erwarteter relativer Pfad");

    const auto wanted = abletonWantedSize (reference);
    const auto libraryPath = abletonLibraryPath (reference, libraries);
    const std::pair<std::optional<std::string>, const char*> storedPaths[] = {
        { reference.originalPath, "gespeicherter voller Pfad, Groesse " },
        { reference.windowsPath, "gespeicherter Windows-Pfad aus Data, Groesse " },
        { libraryPath.empty() ? std::nullopt : std::optional<std::string> (libraryPath), "Ableton-Bibliothek, Groesse " },
        { reference.pathHint, "Live-10-Pfadhinweis, Groesse " },
    };

    // The order of the table is the order of preference. An entry counts only if its size matches
    // too, and the evidence names the source that led to it.
    for (const auto& [candidate, reason] : storedPaths)
        if (const auto* entry = index.sized (candidate, wanted))
            return decide ("zu_pruefen", entry->path, reason + std::to_string (entry->size));

    // Without an expected path inside the project, numbered copies are not searched for either;
    // the evidence tells the two reasons apart.
    if (expected.empty())
    {
        if (abletonRelativeToLibrary (reference))
            return decide ("nicht_zugaenglich", {},
                           "relativer Pfad zaehlt ab einer Ableton-Bibliothek (Typ " + *reference.relativePathType + ")");

        return decide ("nicht_zugaenglich", {}, "kein relativer Pfad innerhalb der Projektwurzel");
    }

    const auto copies = index.lookAlikes (reference, wanted);

    // A single copy becomes a candidate. With two or more, none is picked and the found path stays
    // empty.
    if (copies.size() == 1)
        return decide ("kandidat", copies.front()->path, "Name mit -Ziffern und Groesse " + std::to_string (copies.front()->size));

    if (copies.size() > 1)
        return decide ("mehrdeutig", {}, std::to_string (copies.size()) + " Kandidaten mit Name und Groesse");

    return decide ("nicht_gefunden", {}, "erwarteter Pfad und Kandidat fehlen");
}
} // namespace

std::string abletonWantedSize (const SampleReference& reference)
{
    // The search size steps in only when the original size is absent. An original size that is
    // present but not a plain number gives an empty result instead.
    const auto& stored = reference.originalFileSize ? reference.originalFileSize : reference.searchFileSize;

    if (! stored || stored->empty() || stored->find_first_not_of ("0123456789") != std::string::npos)
        return {};

    // "00123" becomes "123". For "000" no other digit is found, so the minimum falls back to the
    // last position and one "0" remains.
    const auto firstKept = std::min (stored->find_first_not_of ('0'), stored->size() - 1);
    return stored->substr (firstKept);
}

std::vector<SampleResolution> resolveAbletonSamples (const std::vector<SampleReference>& references,
                                                     const std::vector<SampleFileEntry>& entries,
                                                     const AbletonLibraries& libraries)
{
    const EntryIndex index (entries);
    std::vector<SampleResolution> resolutions;
    resolutions.reserve (references.size());

    // Adds exactly one result per reference, whatever the outcome, so both lists stay parallel as
    // applyAbletonSamples requires.
    for (const auto& reference : references)
        resolutions.push_back (resolveOne (reference, index, libraries));

    return resolutions;
}
} // namespace tonvik
