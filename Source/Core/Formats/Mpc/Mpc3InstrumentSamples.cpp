/*
 * Lists the sample files that drum and keygroup programs play, each with its track, its part and
 * its keys. A file found through the lookup becomes an instrument sample, a missing one an audio
 * entry, and a name that is no plain file name is only counted. File names are gathered along the
 * way, so that at the end the project's own sample list can be checked for samples that no such
 * program uses.
 */
#include "Core/Formats/Mpc/Mpc3InstrumentSamples.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Mpc/Mpc3Scenes.h"
#include "Core/Bytes/SafeEntryFileName.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace tonvik::mpc
{
namespace
{
constexpr std::int64_t drumType = 0;
constexpr std::int64_t keygroupType = 1;

bool isKey (const std::optional<std::int64_t>& value)
{
    return value && *value >= 0 && *value <= 127;
}

// The caller has made sure that the type is set and the index lies within the instruments. A
// keygroup spans its stored range, such as 40 to 52, and has none if an end is missing or the two
// are reversed. A drum pad answers to one key, so pad note 36 gives 36 to 36.
std::pair<std::optional<std::int32_t>, std::optional<std::int32_t>> keyRange (const Mpc3Program& program, std::size_t index)
{
    if (*program.type == keygroupType)
    {
        const auto& instrument = program.instruments[index];
        if (isKey (instrument.lowNote) && isKey (instrument.highNote) && *instrument.lowNote <= *instrument.highNote)
            return { static_cast<std::int32_t> (*instrument.lowNote), static_cast<std::int32_t> (*instrument.highNote) };
        return {};
    }
    // The list of pad notes may be shorter than that of the instruments; pads beyond it get no
    // key.
    if (index < program.padNotes.size() && isKey (program.padNotes[index]))
    {
        const auto note = static_cast<std::int32_t> (*program.padNotes[index]);
        return { note, note };
    }
    return {};
}
} // namespace

void addMpc3InstrumentSamples (const Mpc3Project& project, const std::vector<std::string>& names, const std::string& dataFolder,
                               const SampleLookup& sampleLookup, MpcConversion& conversion)
{
    std::set<std::string> usedSampleNames;
    std::set<std::tuple<std::string, std::size_t, std::string>> handled;
    std::set<std::string> missingPaths;
    std::int64_t unusableNames = 0;

    const auto numbers = trackNumbers (names);
    for (const auto& program : project.programs)
    {
        if (! program.type || (*program.type != drumType && *program.type != keygroupType))
            continue;
        std::optional<std::string> track;
        if (const auto number = numbers.find (program.name); number != numbers.end())
            track = mpc3TrackId (number->second);

        for (std::size_t i = 0; i < program.instruments.size(); ++i)
        {
            for (const auto& file : program.instruments[i].sampleFiles)
            {
                // Noted before the checks below, so a sample that is missing or has an unusable
                // name still counts as used in the comparison at the end.
                usedSampleNames.insert (file);
                // The samples lie in the data folder itself; a name with a folder part could lead out of it.
                if (safeEntryFileName (file) != file)
                {
                    ++unusableNames;
                    continue;
                }
                // Without a lookup nothing is listed, though unusable names are still counted. The
                // key includes the instrument: a file named twice on one pad is listed once, on
                // two pads twice.
                if (! sampleLookup || ! handled.emplace (program.name, i, file).second)
                    continue;
                const auto path = dataFolder + "/" + file;
                if (! sampleLookup (path).exists)
                {
                    // A missing file is reported once by path, however many pads or programs name
                    // it.
                    if (missingPaths.insert (path).second)
                        conversion.audio.push_back ({ path, {}, {}, {}, file });
                    continue;
                }
                const auto [low, high] = keyRange (program, i);
                InstrumentSample sample;
                sample.path = path;
                sample.external = "true";
                sample.trackDawId = track;
                sample.device = *program.type == drumType ? "mpc_pad" : "mpc_keygroup";
                // Counted from 1, so the first instrument is part "1".
                sample.part = std::to_string (i + 1);
                sample.keyLow = low;
                sample.keyHigh = high;
                conversion.instrumentSamples.push_back (std::move (sample));
            }
        }
    }

    if (unusableNames > 0)
        conversion.findings.push_back ({ tonvik::finding ("mpc_samplename_unlesbar"), std::to_string (unusableNames) + " Samples", unusableNames });
    // Without a readable sample list there is nothing to compare, so the finding carries no
    // number, and the function must end before the list is used.
    if (! project.samples)
    {
        conversion.findings.push_back ({ tonvik::finding ("mpc_samples_ohne_pad"), "Sampleliste nicht lesbar", std::nullopt });
        return;
    }
    // Compares the whole text of each list entry with the names used by the programs. An entry
    // that appears twice in the list counts twice.
    const auto notOnPad = static_cast<std::int64_t> (
        std::count_if (project.samples->begin(), project.samples->end(), [&] (const std::string& path) { return ! usedSampleNames.contains (path); }));
    if (notOnPad > 0)
        conversion.findings.push_back ({ tonvik::finding ("mpc_samples_ohne_pad"), std::to_string (notOnPad) + " Samples", notOnPad });
}
} // namespace tonvik::mpc
