/*
 * Turns resolved sample references into audio content, sample rows and findings. abletonRowState
 * judges one reference against its file's header, and both public writers build on that verdict.
 * applyAbletonSamples walks references and resolutions in step, puts audio into the clips whose
 * verdict has a duration and adds one row per distinct result. abletonInstrumentRows only adds
 * rows and skips those already in the list. It should therefore run second, because
 * applyAbletonSamples does not compare its rows with earlier ones.
 */
#include "Core/Formats/Ableton/Samples/ResolvedSamples.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/FindingCounts.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <limits>
#include <unordered_set>

namespace tonvik
{
using namespace ableton;

namespace
{
/** The stored number; absent counts as 0 and an unreadable text as no number at all. */
double storedNumber (const std::optional<std::string>& text)
{
    if (! text)
        return 0.0;

    // NaN equals no number, so an unreadable text can never confirm a header.
    return readFiniteDouble (*text).value_or (std::numeric_limits<double>::quiet_NaN());
}

// State and evidence come from the verdict, not from the resolution, because the header check may
// have replaced them.
SampleRef rowFor (const SampleReference& reference, const SampleResolution& resolution, const SampleRowState& state)
{
    SampleRef row;
    row.state = state.state;
    row.originalPath = resolution.storedPath;
    row.resolvedPath = resolution.foundPath;
    row.evidence = state.evidence;
    row.originalSize = reference.originalFileSize;
    row.searchSize = reference.searchFileSize;
    row.originalCrc = reference.originalCrc;
    row.searchCrc = reference.searchCrc;
    row.lastModified = reference.lastModDate;
    row.projectRoot = reference.projectRoot;
    return row;
}

// The length in front keeps neighbouring fields apart: "ab" and "c" give "2:ab1:c", while "a" and
// "bc" give "1:a2:bc".
void addKeyPart (std::string& key, const std::string& text)
{
    key += std::to_string (text.size()) + ":" + text;
}

// A length never starts with '-', so an absent text differs from an empty one, which gives "0:".
void addKeyPart (std::string& key, const std::optional<std::string>& text)
{
    if (text)
        addKeyPart (key, *text);
    else
        key += '-';
}

// Covers every field that rowFor fills. A field added there but not here would let rows that
// differ only in it collapse into one.
std::string rowKey (const SampleRef& row)
{
    std::string key;

    addKeyPart (key, row.state);
    addKeyPart (key, row.originalPath);
    addKeyPart (key, row.resolvedPath);
    addKeyPart (key, row.evidence);
    addKeyPart (key, row.originalSize);
    addKeyPart (key, row.searchSize);
    addKeyPart (key, row.originalCrc);
    addKeyPart (key, row.searchCrc);
    addKeyPart (key, row.lastModified);
    addKeyPart (key, row.projectRoot);
    return key;
}

// Two states give a text such as "kandidat: 2; nicht_gefunden: 1", in the order in which the
// counts iterate.
std::string distribution (const FindingCounts& counts)
{
    if (counts.empty())
        return "keine";

    std::string out;

    for (const auto& [text, count] : counts)
        out += (out.empty() ? "" : "; ") + text + ": " + std::to_string (count);

    return out;
}

// The pointer leads into the tree itself. The caller appends only to the clip's own children, so
// the child indices stored for other clips stay valid.
XmlNode* clipAt (XmlNode& tree, const SampleReference& reference)
{
    XmlNode* node = nullptr;

    for (auto& child : tree.children)
    {
        if (child.name == reference.container)
        {
            node = &child;
            break;
        }
    }

    for (const auto index : reference.nodePath)
    {
        // An index beyond the children means the tree does not have the shape the reference was
        // recorded against.
        if (node == nullptr || index >= node->children.size())
            return nullptr;

        node = &node->children[index];
    }

    // The name check catches a path that ends on some other element, and also an empty path, which
    // ends on the container.
    return node != nullptr && node->name == "Clip" ? node : nullptr;
}

/** What the content writing counted, for the closing findings. */
struct WarpTally
{
    std::int64_t warpsElements = 0;
    std::int64_t warpPoints = 0;
    std::int64_t warpedWithoutMarkers = 0;
};

// Takes the audio node by value and returns it either bare or wrapped in a Warps node. Repitch is
// tested first, so a repitched clip gets its two fixed points even if it also has warp markers.
XmlNode contentOf (const SampleReference& reference, XmlNode audio, WarpTally& tally)
{
    if (reference.repitch)
    {
        audio.attributes.emplace_back ("algorithm", "repitch");
        auto warps = element ("Warps", { { "contentTimeUnit", "seconds" }, { "timeUnit", "seconds" } });
        warps.children.push_back (std::move (audio));
        warps.children.push_back (element ("Warp", { { "time", "0" }, { "contentTime", "0" } }));
        // Two points fix a constant speed: with a rate of "2", one second of the clip covers two
        // seconds of the file.
        warps.children.push_back (element ("Warp", { { "time", "1" }, { "contentTime", reference.rate } }));
        ++tally.warpsElements;
        tally.warpPoints += 2;
        return warps;
    }

    // An unwarped clip plays its audio as it is. A warped one without markers is written the same
    // way but counted, so that the lost timing shows up in the findings.
    if (! reference.warped || reference.warpMarkers.empty())
    {
        if (reference.warped)
            ++tally.warpedWithoutMarkers;

        return audio;
    }

    auto warps = element ("Warps", { { "contentTimeUnit", "seconds" }, { "timeUnit", "beats" } });
    warps.children.push_back (std::move (audio));

    // A marker that lacks one of its times still becomes a Warp, just without that attribute, and
    // is counted as a point.
    for (const auto& marker : reference.warpMarkers)
    {
        auto warp = element ("Warp");

        if (marker.beatTime)
            warp.attributes.emplace_back ("time", *marker.beatTime);

        if (marker.secTime)
            warp.attributes.emplace_back ("contentTime", *marker.secTime);

        warps.children.push_back (std::move (warp));
    }

    ++tally.warpsElements;
    tally.warpPoints += static_cast<std::int64_t> (reference.warpMarkers.size());
    return warps;
}
} // namespace

SampleRowState abletonRowState (const SampleReference& reference, const SampleResolution& resolution)
{
    SampleRowState verdict { resolution.state, resolution.evidence, std::nullopt };
    const auto& header = resolution.header;

    // Without a header the resolver's state stands, unless reading the header failed; then the
    // error replaces both state and evidence. Either way there is no duration, so no audio is
    // written.
    if (! header)
    {
        if (! resolution.headerError.empty())
            verdict = { "kopf_nicht_lesbar", resolution.headerError, std::nullopt };

        return verdict;
    }

    const auto frames = std::to_string (header->frames);
    const auto rate = std::to_string (header->sampleRate);

    // A rate of 0 skips the division and leaves the duration empty, which the next check reports.
    // 441000 frames at 44100 make 10 seconds.
    if (header->sampleRate != 0)
        verdict.duration = shortestNumberText (static_cast<double> (header->frames) / static_cast<double> (header->sampleRate), false);

    if (! verdict.duration)
        return { "dauer_nicht_schreibbar", "Frames " + frames + "; Rate " + rate, std::nullopt };

    const bool sameFrames = storedNumber (reference.defaultDuration) == static_cast<double> (header->frames);
    const bool sameRate = storedNumber (reference.defaultSampleRate) == static_cast<double> (header->sampleRate);
    // Both values must agree. With 441000 frames and a rate of 44100 stored, a header with the
    // same frames but 48000 gives "gefunden_weicht_ab".
    verdict.state = sameFrames && sameRate ? "gefunden_bestaetigt" : "gefunden_weicht_ab";
    verdict.evidence = "Frames " + frames + "; Rate " + rate + "; Dauer " + *verdict.duration;

    // A file from the sample folders stays a candidate: only its name and size matched.
    if (resolution.fromSampleFolder)
        verdict.state = resolution.state;

    // The resolver's reason goes first, so the row still tells how the file was picked. A file
    // chosen by hand keeps the state from the comparison above.
    if (resolution.fromSampleFolder || resolution.chosenByHand)
        verdict.evidence = resolution.evidence + "; " + verdict.evidence;

    return verdict;
}

std::string applyAbletonSamples (const std::vector<SampleReference>& references, const std::vector<SampleResolution>& resolutions,
                                 XmlNode& tree, std::vector<ImportFinding>& findings, std::vector<SampleRef>& rows)
{
    // Checked before anything is written, so this error leaves tree, findings and rows untouched.
    if (references.size() != resolutions.size())
        return "Sample resolution: " + std::to_string (references.size()) + " references, " + std::to_string (resolutions.size())
             + " results";

    FindingCounts states, warpedWithoutAudio;
    WarpTally tally;
    std::unordered_set<std::string> keys;
    std::int64_t unconfirmed = 0;

    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& reference = references[i];
        const auto& resolution = resolutions[i];
        const auto verdict = abletonRowState (reference, resolution);

        if (verdict.duration)
        {
            auto* clip = clipAt (tree, reference);

            // Returns before the summary findings are added, while the clips and rows of earlier
            // references are already in place.
            if (clip == nullptr)
                return "Sample resolution " + reference.location + ": target clip is missing";

            // The header can be read without a check here, because abletonRowState sets a duration
            // only when there is one.
            auto audio = element ("Audio", { { "duration", *verdict.duration },
                                             { "channels", std::to_string (resolution.header->channels) },
                                             { "sampleRate", std::to_string (resolution.header->sampleRate) } });
            audio.children.push_back (element ("File", { { "path", resolution.foundPath }, { "external", "true" } }));
            clip->children.push_back (contentOf (reference, std::move (audio), tally));
        }
        else if (reference.warped)
        {
            countUpFinding (warpedWithoutAudio, verdict.state);
        }

        countUpFinding (states, verdict.state);

        // Counts references, not rows, and includes candidates and files that differ from the
        // stored values.
        if (verdict.state != "gefunden_bestaetigt")
            ++unconfirmed;

        auto row = rowFor (reference, resolution, verdict);

        // Two clips that use the same file in the same way share one row, yet both are counted in
        // the states above.
        if (keys.insert (rowKey (row)).second)
            rows.push_back (std::move (row));
    }

    std::int64_t withoutAudio = 0;

    for (const auto& [state, count] : warpedWithoutAudio)
        withoutAudio += count;

    findings.push_back ({ "sampleaufloesung",
                          "Verweise: " + std::to_string (references.size()) + "; Zeilen: " + std::to_string (rows.size())
                              + "; Zustaende: " + distribution (states),
                          unconfirmed });
    findings.push_back ({ tonvik::finding ("audio_warp_zeit_uebernommen"),
                          "Warps-Knoten: " + std::to_string (tally.warpsElements) + "; Warp-Punkte: " + std::to_string (tally.warpPoints),
                          std::nullopt });
    // This finding and the next share a code; their texts tell missing audio from missing markers.
    findings.push_back ({ tonvik::finding ("audio_warp_zeit_nicht_uebernommen"),
                          "Gewarpte Clips ohne Warps wegen fehlendem Audio: " + std::to_string (withoutAudio) + "; Gruende: "
                              + distribution (warpedWithoutAudio),
                          withoutAudio });
    findings.push_back ({ tonvik::finding ("audio_warp_zeit_nicht_uebernommen"),
                          "Gewarpte Clips ohne Warps wegen fehlender WarpMarker: " + std::to_string (tally.warpedWithoutMarkers),
                          tally.warpedWithoutMarkers });
    return {};
}

void abletonInstrumentRows (const std::vector<SampleReference>& references, const std::vector<SampleResolution>& resolutions,
                            std::vector<SampleRef>& rows)
{
    std::unordered_set<std::string> keys;

    // Starting from the existing rows keeps a file used by both a clip and an instrument from
    // being listed twice.
    for (const auto& row : rows)
        keys.insert (rowKey (row));

    // Lists of different length are no error here; the references or results without a partner are
    // ignored.
    for (std::size_t i = 0; i < std::min (references.size(), resolutions.size()); ++i)
    {
        auto row = rowFor (references[i], resolutions[i], abletonRowState (references[i], resolutions[i]));

        if (keys.insert (rowKey (row)).second)
            rows.push_back (std::move (row));
    }
}
} // namespace tonvik
