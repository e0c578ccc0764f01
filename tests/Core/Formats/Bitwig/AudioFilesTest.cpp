/*
 * Checks how samples named in a document are traced to files. findFile tries the places a file
 * object names, findSample chooses the file object of a sample and treats members of a multisample
 * apart, and instrumentSamples walks device chains and applies key ranges on the way. The calls
 * share an AudioContext, which holds the lookup and the package roots, remembers answers and
 * gathers what is missing; addAudioFindings turns its counters into findings. The helpers build
 * the objects, and found() and notFound() build the results to compare with.
 */
#include "Core/Formats/Bitwig/AudioFiles.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/DocumentBuilder.h"
#include "Core/Formats/Bitwig/FakeDisk.h"

#include <gtest/gtest.h>

namespace tonvik::bitwig
{
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// SampleFound. The bars keep empty members visible when a comparison fails.
void PrintTo (const SampleFound& f, std::ostream* out)
{
    *out << "{" << f.path << "|" << f.expected << "|" << f.stored << "|" << f.reason << "|" << f.container << "|" << f.member << "}";
}
} // namespace tonvik::bitwig

namespace
{
using namespace tonvik::test::bitwig;
using namespace tonvik::bitwig;
using tonvik::ImportFinding;
using tonvik::InstrumentSample;
using tonvik::MissingSampleRef;

// The ways a file object can name its place. The cases fill these by position, so the order of the
// members matters: { "a.wav" } sets just the relative path and leaves the other three out of the
// document.
struct FileParts
{
    std::optional<std::string> relative {};
    std::vector<std::string> listed {};
    std::optional<std::string> direct {};
    std::optional<std::string> package {};
};

// The class is a parameter so that the same fields can also be stored under the other file class,
// which findSample ranks lower.
std::int32_t fileObject (DocumentBuilder& b, const FileParts& parts, std::int32_t classId = cls::fileReference)
{
    Fields fields;
    if (parts.relative)
        fields.push_back ({ key::relativePath, text (*parts.relative) });
    std::vector<std::int32_t> locations;
    for (const auto& path : parts.listed)
        locations.push_back (b.add (cls::location, { { key::absolutePath, text (path) } }));
    // Without listed paths there is no list object either, rather than an empty one.
    if (! locations.empty())
        fields.push_back ({ 1, object (b.add (cls::locationList, { { key::locations, list (locations) } })) });
    if (parts.direct)
        fields.push_back ({ 2, object (b.add (cls::location, { { key::absolutePath, text (*parts.direct) } })) });
    if (parts.package)
        fields.push_back ({ key::packagePath, text (*parts.package) });
    return b.add (classId, fields);
}

SampleFound found (std::string path) { return { std::move (path), {}, {}, {}, {}, {} }; }

// expected is the first place that was tried, stored the first absolute path in the document. With
// a relative path a.wav and a listed /x/a.wav these are /P/a.wav and /x/a.wav; with a relative
// path alone, stored stays empty.
SampleFound notFound (std::string reason, std::string expected = {}, std::string stored = {})
{
    return { {}, std::move (expected), std::move (stored), std::move (reason), {}, {} };
}

TEST (BitwigAudioFiles, FilesAreLookedForInTheirOrder)
{
    struct Case
    {
        const char* what;
        FileParts parts;
        std::set<std::string> files;
        std::vector<std::string> roots;
        SampleFound result;
    };
    // The package file lies under the second root only, so a miss under /Q must not end the
    // search. In "package not installed" a relative path is present too, yet the package reason is
    // reported and no expected path is given.
    const Case cases[] = {
        { "the second stored path", { "a.wav", { "/x/a.wav", "/y/a.wav" } }, { "/y/a.wav" }, {}, found ("/y/a.wav") },
        { "none there", { "a.wav", { "/x/a.wav" }, "/z/a.wav" }, {}, {}, notFound ("Datei nicht gefunden", "/P/a.wav", "/x/a.wav") },
        { "stored paths only", { std::nullopt, {}, "/z/a.wav" }, {}, {}, notFound ("Datei nicht gefunden", "/z/a.wav", "/z/a.wav") },
        { "relative only", { "a.wav" }, {}, {}, notFound ("Datei nicht gefunden", "/P/a.wav") },
        { "nothing named", {}, {}, {}, notFound ("kein Ort genannt") },
        { "package", { std::nullopt, {}, std::nullopt, "Creator/Pack:2/x/Samples/kick.wav" },
          { "/P/5.0/Creator/Pack/Samples/kick.wav" }, { "/Q", "/P" }, found ("/P/5.0/Creator/Pack/Samples/kick.wav") },
        { "package not installed", { "a.wav", {}, std::nullopt, "Creator/Pack/x/kick.wav" }, {}, { "/P" }, notFound ("aus einem Bitwig-Paket") },
        { "package without roots", { std::nullopt, {}, std::nullopt, "Creator/Pack/x/kick.wav" }, {}, {}, notFound ("aus einem Bitwig-Paket") },
    };

    for (const auto& c : cases)
    {
        DocumentBuilder b;
        const auto id = fileObject (b, c.parts);
        FakeDisk disk { c.files, {} };
        auto context = disk.context (c.roots);
        EXPECT_EQ (findFile (b.document, b[id], context), c.result) << c.what;
    }
}

// A package path is turned into a disk path only if it has at least four components and none of
// them is empty, "." or "..". This keeps a path taken from the document from climbing out of the
// package root.
TEST (BitwigAudioFiles, PackagePathsNeedFourPlainComponents)
{
    // In the first case the ":2" after Pack and the third component x are dropped and the rest
    // goes below the root: Creator, Pack, Samples, kick.wav. A leading slash makes the first
    // component empty, so that path is refused.
    const std::pair<const char*, const char*> cases[] = {
        { "Creator/Pack:2/x/Samples/kick.wav", "/R/5.0/Creator/Pack/Samples/kick.wav" },
        { "Creator/Pack/x/a.wav", "/R/5.0/Creator/Pack/a.wav" },
        { "Creator/Pack/x", nullptr },
        { "Creator/../x/a.wav", nullptr },
        { "Creator/Pack/./a.wav", nullptr },
        { "Creator/Pack/x/a//b.wav", nullptr },
        { "Creator/Pack/x/../a.wav", nullptr },
        { "/Pack/x/a.wav", nullptr },
    };

    for (const auto& [package, candidate] : cases)
    {
        DocumentBuilder b;
        const auto id = fileObject (b, { std::nullopt, {}, std::nullopt, package });
        FakeDisk disk;
        auto context = disk.context ({ "/R" });
        findFile (b.document, b[id], context);
        // Compares the questions put to the disk and not the result, which proves that a refused
        // path never reaches the lookup.
        EXPECT_EQ (disk.asked, candidate != nullptr ? std::vector<std::string> { candidate } : std::vector<std::string> {}) << package;
    }
}

TEST (BitwigAudioFiles, EachPathIsAskedOnceAndNothingWithoutALookup)
{
    DocumentBuilder b;
    const auto id = fileObject (b, { "a.wav", { "/x/a.wav" } });
    FakeDisk disk;
    auto context = disk.context();
    findFile (b.document, b[id], context);
    findFile (b.document, b[id], context);
    // Two searches over two candidates give two questions instead of four, the relative path
    // first.
    EXPECT_EQ (disk.asked, (std::vector<std::string> { "/P/a.wav", "/x/a.wav" }));

    // Both answers are already remembered at this point, but without a lookup the result is still
    // "not searched", with no expected or stored path.
    context.sampleLookup = nullptr;
    EXPECT_EQ (findFile (b.document, b[id], context), notFound ("nicht gesucht"));

    // Only the first field with the key counts, even when a later one holds the text.
    const auto numbered = b.add (cls::fileReference, { { key::relativePath, number (1) }, { key::relativePath, text ("a.wav") } });
    // A new disk and context are needed because the lookup of the previous context was just
    // cleared.
    FakeDisk none;
    auto fresh = none.context();
    EXPECT_EQ (findFile (b.document, b[numbered], fresh), notFound ("kein Ort genannt"));
}

TEST (BitwigAudioFiles, SamplesNameTheirFileOrTheirMultisample)
{
    DocumentBuilder b;
    // Both files exist and the other class comes first in field order, so getting /s/b.wav shows
    // that the class decides and not the position.
    const auto plain = b.add (cls::sample, { { 1, object (fileObject (b, { std::nullopt, {}, "/s/a.wav" }, cls::fileReferenceOther)) },
                                             { 2, object (fileObject (b, { std::nullopt, {}, "/s/b.wav" })) } });
    // A member name means the file object names a container. Even when the container is there,
    // path stays empty and the result carries container and member next to the reason.
    const auto member = b.add (cls::sample, { { key::memberName, text ("C3.wav") }, { 1, object (fileObject (b, { std::nullopt, {}, "/s/piano.multisample" })) } });
    const auto memberMissing = b.add (cls::sample, { { key::memberName, text ("C3.wav") }, { 1, object (fileObject (b, { std::nullopt, {}, "/s/gone.multisample" })) } });
    // The sample refers to an object, but not to one of a file class, so no place is ever
    // searched.
    const auto bare = b.add (cls::sample, { { 1, object (b.add (77)) } });

    FakeDisk disk { { "/s/a.wav", "/s/b.wav", "/s/piano.multisample" }, {} };
    auto context = disk.context();
    EXPECT_EQ (findSample (b.document, b[plain], context), found ("/s/b.wav")) << "the preferred file class";
    EXPECT_EQ (findSample (b.document, b[member], context), (SampleFound { {}, {}, {}, "Teil einer Sammeldatei", "/s/piano.multisample", "C3.wav" }));
    EXPECT_EQ (findSample (b.document, b[memberMissing], context), notFound ("Teil einer Sammeldatei"));
    EXPECT_EQ (findSample (b.document, b[bare], context), notFound ("kein Dateiverweis"));

    // A member keeps its own reason without a lookup, unlike a plain file, which reports that it
    // was not searched.
    context.sampleLookup = nullptr;
    EXPECT_EQ (findSample (b.document, b[member], context), notFound ("Teil einer Sammeldatei"));
}

TEST (BitwigAudioFiles, SoundlessClipsAndBrokenLoopsAreReported)
{
    AudioContext context;
    std::vector<ImportFinding> findings;
    addAudioFindings (context, findings);
    EXPECT_TRUE (findings.empty());

    // Entered in the opposite order from the expected text: the map sorts by reason, so the detail
    // does not depend on which event failed first. The finding's count is the sum, 1 + 2 = 3.
    context.soundless = { { "rueckwaerts", 1 }, { "Datei nicht gefunden", 2 } };
    context.invalidLoops = 2;
    addAudioFindings (context, findings);
    const std::vector<ImportFinding> expected {
        { "bitwig_audio_ohne_tonquelle", "Datei nicht gefunden: 2; rueckwaerts: 1", 3 },
        { "bitwig_schleife_ungueltig", "2 Bitwig audio clip loop(s) omitted: invalid or unreadable loop region", 2 },
    };
    EXPECT_EQ (findings, expected);
}

/** An instrument's sample entry (class 528) whose sample lies in this file. */
std::int32_t samplerEntry (DocumentBuilder& b, const std::string& path, std::optional<std::string> member = {})
{
    Fields fields { { 1, object (fileObject (b, { std::nullopt, {}, path })) } };
    // The member name is what turns the path from a file of its own into a container.
    if (member)
        fields.push_back ({ key::memberName, text (*member) });
    const auto sample = b.add (cls::sample, fields);
    return b.add (cls::instrumentSample, { { 1, object (b.add (cls::instrumentSampleWrapper, { { 1, object (sample) } })) } });
}

// One chain covers every outcome: a plain file, a drum pad, a member of a multisample, a lost
// container, a lost file, a package file and an unusable key range.
TEST (BitwigAudioFiles, InstrumentsListTheSamplesTheyPlay)
{
    DocumentBuilder b;
    // Reserved objects have no class or fields until fill(), so the entries below can be created
    // first and linked into them afterwards.
    const auto chain = b.reserve();
    const auto zone = b.reserve();
    const auto pad = b.reserve();
    const auto innerZone = b.reserve();
    const auto zoned = samplerEntry (b, "/s/zone.wav");
    const auto drum = samplerEntry (b, "/s/kick.wav");
    const auto member = samplerEntry (b, "/s/piano.multisample", "C3.wav");
    const auto lostMember = samplerEntry (b, "/s/gone.multisample", "D3.wav");
    const auto missing = samplerEntry (b, "/s/missing.wav");
    // Here the sample hangs directly below the entry, without the wrapper samplerEntry() adds; the
    // entry is expected to be read all the same.
    const auto packaged = b.add (cls::instrumentSample, { { 1, object (b.add (cls::sample, { { 1, object (fileObject (b, { std::nullopt, {}, std::nullopt, "C/P/x/a.wav" })) } })) } });
    const auto badZone = b.reserve();
    const auto outOfRange = samplerEntry (b, "/s/high.wav");

    // The order of these fields is the order in which the samples are expected.
    b.fill (chain, 300, { { 1, object (zone) }, { 2, object (pad) }, { 3, object (member) }, { 4, object (lostMember) },
                          { 5, object (missing) }, { 6, object (packaged) }, { 7, object (badZone) } });
    b.fill (zone, cls::keyZone, { { key::zoneLowKey, integer (40) }, { key::zoneHighKey, integer (50) }, { 1, object (zoned) } });
    // The pad's key takes precedence over the zone inside it: kick.wav is expected with 36 to 36,
    // not with 0 to 10.
    b.fill (pad, cls::drumPad, { { key::padKey, integer (36) }, { 1, object (innerZone) } });
    b.fill (innerZone, cls::keyZone, { { key::zoneLowKey, integer (0) }, { key::zoneHighKey, integer (10) }, { 1, object (drum) } });
    // A range running from 200 down to 10 is dropped, but its sample is still listed, with both
    // keys unset.
    b.fill (badZone, cls::keyZone, { { key::zoneLowKey, integer (200) }, { key::zoneHighKey, integer (10) }, { 1, object (outOfRange) } });

    const auto t = b.add (cls::track, { { key::deviceChain, object (chain) } });
    const auto second = b.add (cls::track, { { key::deviceChain, object (chain) } });
    // All three entries lead to the same chain, and the expected samples name bw_track_0 only, so
    // a shared chain is not listed again for later entries.
    const std::vector<TrackEntry> entries { { &b[t], &b[t], "bw_track_0", false }, { &b[second], &b[second], "bw_track_1", false },
                                            { &b[chain], nullptr, "bw_track_2", true } };

    FakeDisk disk { { "/s/zone.wav", "/s/kick.wav", "/s/piano.multisample", "/s/high.wav" }, {} };
    auto context = disk.context ({ "/R" });
    std::vector<InstrumentSample> samples;
    std::vector<ImportFinding> findings;
    instrumentSamples (b.document, entries, context, samples, findings);

    // A member's path is container, slash and member name. It has no "true" in the second place
    // and names the container in the third, the reverse of a plain file.
    const std::vector<InstrumentSample> expected {
        { "/s/zone.wav", "true", std::nullopt, "bw_track_0", "bitwig_sampler", "", 40, 50 },
        { "/s/kick.wav", "true", std::nullopt, "bw_track_0", "bitwig_drum_machine", "", 36, 36 },
        { "/s/piano.multisample/C3.wav", std::nullopt, "/s/piano.multisample", "bw_track_0", "bitwig_sampler", "", std::nullopt, std::nullopt },
        { "/s/high.wav", "true", std::nullopt, "bw_track_0", "bitwig_sampler", "", std::nullopt, std::nullopt },
    };
    EXPECT_EQ (samples, expected);
    // Only the lost plain file becomes a missing sample, without track, time or slot. The lost
    // container and the package file are counted in findings instead.
    EXPECT_EQ (context.missingSamples, (std::vector<MissingSampleRef> { { "/s/missing.wav", "", "", "", "/s/missing.wav" } }));
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "bitwig_multisample_fehlt", "1 Zonen", 1 },
                                                       { "bitwig_instrument_paket_nicht_gelesen", "1 Samples", 1 } }));
}
} // namespace
