/*
 * Looks up a LUNA session's audio files inside its package and sorts them into found, refused and
 * missing. Each reference gets a resolution at its own position, which stays empty unless the file
 * lies in the package and its header reads.
 */
#include "Scan/Luna/LunaAudioFiles.h"

#include "Core/Findings/FindingCodes.h"
#include "Scan/Samples/SampleHead.h"

namespace ProjectScan
{
LunaPackageAudio findLunaAudio (const juce::File& package, const std::vector<tonvik::LunaAudioReference>& references)
{
    LunaPackageAudio found;
    for (const auto& reference : references)
    {
        // Added before any test, so a refused or missing file still takes up its place and later
        // references keep their positions.
        auto& resolution = found.resolutions.emplace_back();
        const auto file = package.getChildFile (pathKey (reference.path));
        if (! file.isAChildOf (package) || file.isSymbolicLink() || file.getParentDirectory().isSymbolicLink())
        {
            found.findings.push_back ({ tonvik::finding ("luna_source_uid_invalid"), "audio path outside LUNA package", 1 });
            continue;
        }
        tonvik::AudioHeader header;
        if (file.existsAsFile() && readHeadFromFile (file, header).empty())
        {
            resolution.path = slashPath (file);
            resolution.header = header;
            // Kept under the path's key too, so the header can be found later without opening the
            // file again.
            found.headers[pathKey (resolution.path)] = header;
            continue;
        }
        MissingCandidate candidate;
        candidate.file = file;
        // A file whose header does not read is as good as missing.
        candidate.reportWhenPresent = true;
        found.missing.push_back (std::move (candidate));
    }
    return found;
}
} // namespace ProjectScan
