/*
 * Resolves samples to files through the context's sampleLookup, reports sounds that could not be
 * used and collects the samples played by instruments. findSample tells container members from
 * plain files and passes the file reference to findFile, which tries the stored places first and
 * the package roots after them. The result holds a path, or a container with a member, or just a
 * reason, and both the audio clips and the instrument walk branch on it. The AudioContext is
 * shared by all of them and gathers their counts, so addAudioFindings has to run after the clips
 * are built.
 */
#include "Core/Formats/Bitwig/AudioFiles.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"

#include <optional>
#include <string_view>

namespace tonvik::bitwig
{
namespace
{
// Asks sampleLookup once per path and keeps the answer, yes or no, in context.existence, so a file
// that appears later stays unknown to the same context. Needs a usable sampleLookup, which
// findFile tests first.
bool liesThere (AudioContext& context, const std::string& path)
{
    if (const auto known = context.existence.find (path); known != context.existence.end())
        return known->second;

    const bool exists = context.sampleLookup (path).exists;
    context.existence.emplace (path, exists);
    return exists;
}

bool plainComponent (std::string_view component) noexcept
{
    return ! component.empty() && component != "." && component != "..";
}

// Keeps empty parts: "a//b" gives "a", "" and "b", and an empty path gives one empty part. The
// views point into the given text and must not outlive it.
std::vector<std::string_view> componentsOf (std::string_view path)
{
    std::vector<std::string_view> components;

    for (std::size_t from = 0;;)
    {
        const auto cut = path.find ('/', from);
        components.push_back (path.substr (from, cut == std::string_view::npos ? std::string_view::npos : cut - from));

        if (cut == std::string_view::npos)
            return components;

        from = cut + 1;
    }
}

/** The file of a package path ("creator/package[:suffix]/any/path inside") below one package
    root, or nothing when the path has no such form. */
std::optional<std::string> packageCandidate (const std::string& root, std::string_view packagePath)
{
    const auto c = componentsOf (packagePath);

    // The third part is checked but does not enter the result. With the root "/r",
    // "acme/kit:2/x/loops/a.wav" becomes "/r/5.0/acme/kit/loops/a.wav".
    if (c.size() < 4 || ! plainComponent (c[0]) || ! plainComponent (c[1]) || ! plainComponent (c[2]))
        return std::nullopt;

    std::string candidate = root;
    candidate.append ("/5.0/").append (c[0]).append ("/").append (c[1].substr (0, c[1].find (':')));

    for (std::size_t k = 3; k < c.size(); ++k)
    {
        // One unsuitable part rejects the whole path, so a double or trailing slash also gives no
        // candidate.
        if (! plainComponent (c[k]))
            return std::nullopt;

        candidate.append ("/").append (c[k]);
    }

    return candidate;
}

SampleFound because (const char* reason)
{
    SampleFound found;
    found.reason = reason;
    return found;
}

SampleFound foundAt (std::string path)
{
    SampleFound found;
    found.path = std::move (path);
    return found;
}

const BwObject* fileObjectOf (const BwDocument& document, const BwObject& sample)
{
    if (const auto* file = childWithClass (document, &sample, cls::fileReference))
        return file;

    return childWithClass (document, &sample, cls::fileReferenceOther);
}

/** Where the instrument walk stands: the key range of the zone or pad above it. */
struct KeyContext
{
    std::optional<std::int32_t> keyLow;
    std::optional<std::int32_t> keyHigh;
    bool inDrumMachine = false;
};

std::optional<std::int32_t> midiKey (std::optional<std::int64_t> value) noexcept
{
    // The cast turns negative values into huge ones, so one comparison covers both ends: -1 and
    // 128 give nothing, 0 and 127 pass.
    if (! value || static_cast<std::uint64_t> (*value) > 127)
        return std::nullopt;

    return static_cast<std::int32_t> (*value);
}

// One walk serves all tracks, so visited and the two counters carry on from track to track until
// instrumentSamples reports them. The first four members are initialised by position there, so
// their order matters.
struct InstrumentWalk
{
    const BwDocument& document;
    AudioContext& context;
    std::vector<InstrumentSample>& samples;
    std::vector<bool> visited;
    std::int32_t missingZones = 0;
    std::int32_t packageSamples = 0;

    void addSample (const BwObject& entry, const std::string& trackId, const KeyContext& keys)
    {
        const auto* sample = throughWrapper (document, &entry, cls::sample, { cls::instrumentSampleWrapper });

        if (sample == nullptr)
            return;

        auto found = findSample (document, *sample, context);

        // These texts are compared with the ones set in findSample and findFile, so both sides
        // must change together. A member whose container was found has the same reason and goes on
        // to the third branch.
        if (found.reason == "Teil einer Sammeldatei" && found.container.empty())
        {
            ++missingZones;
        }
        else if (found.reason == "aus einem Bitwig-Paket")
        {
            ++packageSamples;
        }
        else if (! found.path.empty() || ! found.container.empty())
        {
            InstrumentSample played;

            if (found.container.empty())
            {
                played.path = std::move (found.path);
                played.external = "true";
            }
            else
            {
                // A member is addressed as if its container were a folder: "/s/kit.zip" and
                // "a.wav" give "/s/kit.zip/a.wav", with the container kept in archive.
                played.path = found.container + "/" + found.member;
                played.archive = found.container;
            }

            played.trackDawId = trackId;
            played.device = keys.inDrumMachine ? "bitwig_drum_machine" : "bitwig_sampler";

            // A range needs both ends in ascending order. One from 60 to 48, or with one end
            // unknown, is dropped while the sample itself stays.
            if (keys.keyLow && keys.keyHigh && *keys.keyLow <= *keys.keyHigh)
            {
                played.keyLow = keys.keyLow;
                played.keyHigh = keys.keyHigh;
            }

            samples.push_back (std::move (played));
        }
        else if (! found.expected.empty())
        {
            // Track, clip time and slot stay empty here, unlike in the entries made for audio
            // clips.
            context.missingSamples.push_back ({ found.expected, {}, {}, {}, found.stored });
        }
    }

    void walkTrack (const BwObject& chain, const std::string& trackId)
    {
        walkOwned (document, chain, KeyContext {}, visited,
                   [&] (const BwObject& object, std::int32_t, KeyContext& keys)
                   {
                       if (object.classId == cls::instrumentSample)
                       {
                           addSample (object, trackId, keys);
                       }
                       else if (object.classId == cls::keyZone && ! keys.inDrumMachine)
                       {
                           // Both ends are replaced together, so an unreadable one becomes empty
                           // even if a zone further out had set it.
                           keys.keyLow = midiKey (integerOf (document, object, key::zoneLowKey));
                           keys.keyHigh = midiKey (integerOf (document, object, key::zoneHighKey));
                       }
                       else if (object.classId == cls::drumPad && ! keys.inDrumMachine)
                       {
                           // The outermost pad fixes the range for what lies beneath it: a pad key
                           // of 36 sets both ends to 36, and zones or pads further in no longer
                           // change them.
                           keys.inDrumMachine = true;
                           keys.keyLow = keys.keyHigh = midiKey (integerOf (document, object, key::padKey));
                       }

                       return true;
                   });
    }
};
} // namespace

SampleFound findFile (const BwDocument& document, const BwObject& file, AudioContext& context)
{
    // The order is the precedence: the path in the project folder, then the location list, then
    // the single location.
    std::vector<std::string> candidates;
    std::string firstStored;

    if (const auto relative = textOf (document, file, key::relativePath); relative && ! context.projectFolder.empty())
        candidates.push_back (context.projectFolder + "/" + std::string (*relative));

    const auto addStored = [&] (const BwObject& location)
    {
        if (const auto path = textOf (document, location, key::absolutePath))
        {
            if (firstStored.empty())
                firstStored = *path;

            candidates.emplace_back (*path);
        }
    };

    if (const auto* list = childWithClass (document, &file, cls::locationList))
        for (const auto* location : listOfClass (document, *list, key::locations, cls::location))
            addStored (*location);

    if (const auto* location = childWithClass (document, &file, cls::location))
        addStored (*location);

    // Without a lookup nothing counts as missing, so expected stays empty.
    if (! context.sampleLookup)
        return because ("nicht gesucht");

    for (const auto& candidate : candidates)
        if (liesThere (context, candidate))
            return foundAt (candidate);

    // A package path that leads to no file ends here even if stored places were tried before.
    // Expected stays empty, so callers count the sample instead of listing a missing file.
    if (const auto packagePath = textOf (document, file, key::packagePath))
    {
        for (const auto& root : context.packageRoots)
            if (auto candidate = packageCandidate (root, *packagePath); candidate && liesThere (context, *candidate))
                return foundAt (std::move (*candidate));

        return because ("aus einem Bitwig-Paket");
    }

    if (candidates.empty())
        return because ("kein Ort genannt");

    auto found = because ("Datei nicht gefunden");
    // With the project folder "/p", the relative path "s/a.wav" and the absolute path
    // "/old/a.wav", expected is "/p/s/a.wav" and stored is "/old/a.wav". Without any absolute path
    // stored is empty.
    found.expected = candidates.front();
    found.stored = std::move (firstStored);
    return found;
}

SampleFound findSample (const BwDocument& document, const BwObject& sample, AudioContext& context)
{
    const auto* file = fileObjectOf (document, sample);

    // A member never gets a path, even when its container is found, so audio clips count it as
    // soundless and only the instrument walk uses container and member. If the container is not
    // found, its expected path is not passed on.
    if (const auto member = textOf (document, sample, key::memberName))
    {
        auto found = because ("Teil einer Sammeldatei");

        if (file != nullptr && context.sampleLookup)
        {
            if (auto container = findFile (document, *file, context); ! container.path.empty())
            {
                found.container = std::move (container.path);
                found.member = *member;
            }
        }

        return found;
    }

    if (file == nullptr)
        return because ("kein Dateiverweis");

    return findFile (document, *file, context);
}

// Only reads the context, so a second call would add the same findings again. Counts of 2 and 1
// under two reasons give one finding with the count 3 and a detail such as "kein Sample: 2;
// rueckwaerts: 1".
void addAudioFindings (const AudioContext& context, std::vector<ImportFinding>& findings)
{
    std::int64_t soundless = 0;
    std::string detail;

    for (const auto& [reason, count] : context.soundless)
    {
        soundless += count;
        detail += (detail.empty() ? "" : "; ") + reason + ": " + std::to_string (count);
    }

    if (soundless > 0)
        findings.push_back ({ tonvik::finding ("bitwig_audio_ohne_tonquelle"), detail, soundless });

    if (context.invalidLoops > 0)
        findings.push_back ({ tonvik::finding ("bitwig_schleife_ungueltig"),
                              std::to_string (context.invalidLoops) + " Bitwig audio clip loop(s) omitted: invalid or unreadable loop region",
                              context.invalidLoops });
}

void instrumentSamples (const BwDocument& document, const std::vector<TrackEntry>& entries, AudioContext& context,
                        std::vector<InstrumentSample>& samples, std::vector<ImportFinding>& findings)
{
    InstrumentWalk walk { document, context, samples, {} };

    for (const auto& entry : entries)
        if (entry.track != nullptr)
            if (const auto* chain = referenceOf (document, *entry.track, key::deviceChain))
                walk.walkTrack (*chain, entry.id);

    // Each kind gives at most one finding for all tracks together; files sought in vain are left
    // in context.missingSamples.
    if (walk.missingZones > 0)
        findings.push_back ({ tonvik::finding ("bitwig_multisample_fehlt"), std::to_string (walk.missingZones) + " Zonen", walk.missingZones });

    if (walk.packageSamples > 0)
        findings.push_back ({ tonvik::finding ("bitwig_instrument_paket_nicht_gelesen"), std::to_string (walk.packageSamples) + " Samples",
                              walk.packageSamples });
}
} // namespace tonvik::bitwig
