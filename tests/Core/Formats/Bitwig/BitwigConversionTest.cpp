/*
 * Runs whole documents through convertBitwig and checks the project tree, the error text and the
 * findings. Project gathers the parts: transport() and group() add objects and note them in
 * rootFields, and convert() writes the root from those notes, so it has to come last. The first
 * tests cover refused documents, the next ones tempo and both storage forms of the time signature,
 * and the last ones the order of the elements in an empty and in a full project.
 */
#include "Core/Formats/Bitwig/BitwigConversion.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/DocumentBuilder.h"
#include "Core/Formats/Bitwig/FakeDisk.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::bitwig;
using namespace tonvik::bitwig;
using tonvik::AttributeList;
using tonvik::BitwigConversion;
using tonvik::ImportFinding;
using tonvik::XmlNode;

// Packed 4/4: the numerator is multiplied by 2 to the 26th, and the denominator is stored as its
// power of two times 16, here 2 for a quarter. 7/8 is accordingly 7 times 2 to the 26th plus 3 *
// 16. The shift is done in 64 bits so that larger numerators cannot overflow an int.
constexpr std::int64_t fourFour = 4 * (std::int64_t { 1 } << 26) + 2 * 16;

// The builder must be declared before root, because root's initialiser already reserves an object
// in it. The root stays empty until convert(), so parts can be added in the order a test likes.
struct Project
{
    DocumentBuilder b;
    std::int32_t root = b.reserve();
    Fields rootFields;

    // The version is present by default because a document without one is refused, which would
    // hide what a test is after.
    Project (bool withVersion = true)
    {
        if (withVersion)
            b.meta ("application_version_name", text ("5.2"));
    }

    // Tells two kinds of absence apart. std::nullopt leaves the parameter object out, which is no
    // finding; an empty Val stores the parameter without a value, which is reported as unreadable.
    void transport (std::optional<Val> tempo, std::optional<Val> signature)
    {
        Fields fields;
        if (tempo)
            fields.push_back ({ 1, object (b.add (cls::tempoParameter, *tempo ? Fields { { key::parameterValue, *tempo } } : Fields {})) });
        if (signature)
            fields.push_back ({ 2, object (b.add (cls::timeSignatureParameter, *signature ? Fields { { key::packedTimeSignature, *signature } } : Fields {})) });
        rootFields.push_back ({ 1, object (b.add (cls::transport, fields)) });
    }

    // A project without a group is refused, so a test expecting a tree calls this even when the
    // group is empty.
    std::int32_t group (Fields fields = {})
    {
        const auto id = b.add (cls::trackGroup, fields);
        rootFields.push_back ({ 2, object (id) });
        return id;
    }

    // Without a disk no lookup is passed on, and files are not searched for.
    BitwigConversion convert (FakeDisk* disk = nullptr)
    {
        // Fills the root only if the test has not given it a class itself. The range is checked
        // first because one case points root at 99, where there is no object to look at.
        if (static_cast<std::size_t> (root) < b.document.objects.size() && b[root].classId == 0)
            b.fill (root, cls::documentRoot, rootFields);
        b.document.root = root;
        return tonvik::convertBitwig (b.document, "/P", disk != nullptr ? disk->lookup() : nullptr, {});
    }
};

std::vector<std::string> childNames (const XmlNode& node)
{
    std::vector<std::string> names;
    for (const auto& child : node.children)
        names.push_back (child.name);
    return names;
}

/** The attributes of the transport's elements; none without a transport. */
std::vector<AttributeList> transportOf (const XmlNode& project)
{
    std::vector<AttributeList> transport;
    // The transport, if there is one, directly follows Application. Without it another element
    // takes that place, hence the check of the name.
    if (project.children.size() > 1 && project.children[1].name == "Transport")
        for (const auto& child : project.children[1].children)
            transport.push_back (child.attributes);
    return transport;
}

TEST (BitwigConversion, DocumentsThatAreNoProjectsAreRefused)
{
    struct Case
    {
        const char* what;
        std::function<void (Project&)> make;
        std::string error;
    };
    // Each case has one flaw: the preset, for example, has a group, so only its type can cause the
    // refusal. In "the last type decides" a number follows the preset text and replaces it; not
    // being text, it names no foreign type and the document is accepted.
    const Case cases[] = {
        { "root of another class", [] (Project& p) { p.b.fill (p.root, 45, {}); }, "Wurzel ist kein Bitwig-Dokument" },
        { "root out of range", [] (Project& p) { p.group(); p.b.fill (p.root, cls::documentRoot, p.rootFields); p.root = 99; },
          "Wurzel ist kein Bitwig-Dokument" },
        { "a preset", [] (Project& p) { p.b.meta ("type", text ("application/x-preset")); p.group(); },
          "keine Bitwig-Projektdatei, sondern application/x-preset" },
        { "the last type decides", [] (Project& p) { p.b.meta ("type", text ("application/x-preset")); p.b.meta ("type", integer (1)); p.group(); }, "" },
        { "a project type", [] (Project& p) { p.b.meta ("type", text ("application/bitwig-project")); p.group(); }, "" },
        { "no track group", [] (Project& p) { p.transport (number (120), integer (fourFour)); }, "das Dokument hat keine Spurgruppe" },
    };

    for (const auto& c : cases)
    {
        Project p;
        c.make (p);
        const auto conversion = p.convert();
        EXPECT_EQ (conversion.error, c.error) << c.what;
        // A project is there exactly when the error is empty; a refusal gives no partial tree.
        EXPECT_EQ (conversion.project.has_value(), c.error.empty()) << c.what;
    }

    Project unversioned (false);
    unversioned.group();
    EXPECT_EQ (unversioned.convert().error, "Bitwig-Version fehlt im Angabenblock");

    // The constructor has already stored 5.2, so 5.3 is the second entry under the same name, and
    // the later one wins.
    Project twice;
    twice.b.meta ("application_version_name", text ("5.3"));
    twice.group();
    const auto later = twice.convert();
    EXPECT_EQ (later.applicationVersion, "5.3");
    EXPECT_EQ (later.project->children[0].attributes, (AttributeList { { "name", "Bitwig Studio" }, { "version", "5.3" } }));

    // The tempo is read before the absent group is noticed, so its finding must still be in the
    // result of the failed conversion.
    Project groupless;
    groupless.transport (Val {}, integer (fourFour));
    const auto failed = groupless.convert();
    EXPECT_EQ (failed.findings, (std::vector<ImportFinding> { { "tempo_nicht_lesbar", "Projekt-Tempo fehlt", std::nullopt } }))
        << "the findings made before the failure stay";
}

TEST (BitwigConversion, TransportTakesTempoAndTimeSignature)
{
    const std::string signatureFinding = "Projekt-Taktart nicht uebernommen: die gepackte Zahl passt nicht zu bitwig-taktart@1";
    struct Case
    {
        const char* what;
        std::optional<Val> tempo, signature;
        std::vector<AttributeList> transport;
        std::vector<std::string> findings;
    };
    const AttributeList fourFourNode { { "numerator", "4" }, { "denominator", "4" } };
    // Tempo and signature are judged separately: one that cannot be read leaves the other in
    // place, and the transport disappears only when neither is usable. 6 with 7 * 16 would mean a
    // denominator of 2 to the 7th, 128, which is refused.
    const Case cases[] = {
        { "whole tempo", integer (120), integer (fourFour), { { { "unit", "bpm" }, { "value", "120" } }, fourFourNode }, {} },
        { "fractional tempo", number (127.5), boolean (true), { { { "unit", "bpm" }, { "value", "127.5" } } }, { "taktart_nicht_lesbar" } },
        { "no tempo value", Val {}, integer (7 * (std::int64_t { 1 } << 26) + 3 * 16), { { { "numerator", "7" }, { "denominator", "8" } } },
          { "tempo_nicht_lesbar" } },
        { "neither readable", number (1e21), integer (6 * (std::int64_t { 1 } << 26) + 7 * 16), {}, { "tempo_nicht_lesbar", "taktart_nicht_lesbar" } },
        { "neither stored", std::nullopt, std::nullopt, {}, {} },
    };

    for (const auto& c : cases)
    {
        Project p;
        p.transport (c.tempo, c.signature);
        p.group();
        const auto conversion = p.convert();
        ASSERT_TRUE (conversion.project) << c.what;
        const auto& project = *conversion.project;

        EXPECT_EQ (transportOf (project), c.transport) << c.what;

        // The codes are compared as a list, which also fixes their order: tempo before time
        // signature.
        std::vector<std::string> codes;
        for (const auto& finding : conversion.findings)
        {
            codes.push_back (finding.code);
            if (finding.code == "taktart_nicht_lesbar")
            {
                EXPECT_EQ (finding.detail, signatureFinding);
            }
        }
        EXPECT_EQ (codes, c.findings) << c.what;
    }
}

// Older documents keep numerator and denominator as plain integers in a record of their own, and
// the result must look the same as from the packed form.
TEST (BitwigConversion, SavesBefore24KeepTheSignatureAsTwoNumbers)
{
    struct Case
    {
        const char* what;
        Fields record;
        std::vector<AttributeList> transport;
        std::vector<std::string> findings;
    };
    // Accepted are numerators from 1 to 63 and denominators that are powers of two up to 64. 63/64
    // sits on both upper limits; 64 and 128 are the first values past them, and 6 is small enough
    // but no power of two.
    const Case cases[] = {
        { "4/4", { { key::signatureNumerator, integer (4) }, { key::signatureDenominator, integer (4) } },
          { { { "numerator", "4" }, { "denominator", "4" } } }, {} },
        { "7/8", { { key::signatureNumerator, integer (7) }, { key::signatureDenominator, integer (8) } },
          { { { "numerator", "7" }, { "denominator", "8" } } }, {} },
        { "no denominator", { { key::signatureNumerator, integer (4) } }, {}, { "taktart_nicht_lesbar" } },
        { "denominator 6", { { key::signatureNumerator, integer (4) }, { key::signatureDenominator, integer (6) } }, {}, { "taktart_nicht_lesbar" } },
        { "numerator 0", { { key::signatureNumerator, integer (0) }, { key::signatureDenominator, integer (4) } }, {}, { "taktart_nicht_lesbar" } },
        { "numerator 64", { { key::signatureNumerator, integer (64) }, { key::signatureDenominator, integer (4) } }, {}, { "taktart_nicht_lesbar" } },
        { "63/64", { { key::signatureNumerator, integer (63) }, { key::signatureDenominator, integer (64) } },
          { { { "numerator", "63" }, { "denominator", "64" } } }, {} },
        { "denominator 128", { { key::signatureNumerator, integer (4) }, { key::signatureDenominator, integer (128) } }, {}, { "taktart_nicht_lesbar" } },
    };
    for (const auto& c : cases)
    {
        Project p;
        // The record hangs below the transport instead of the packed parameter. No tempo is
        // stored, and that must not add a finding to the list compared below.
        p.rootFields.push_back ({ 1, object (p.b.add (cls::transport, { { 3, object (p.b.add (cls::timeSignatureRecord, c.record)) } })) });
        p.group();
        const auto conversion = p.convert();
        ASSERT_TRUE (conversion.project) << c.what;
        EXPECT_EQ (transportOf (*conversion.project), c.transport) << c.what;
        std::vector<std::string> codes;
        for (const auto& finding : conversion.findings)
            codes.push_back (finding.code);
        EXPECT_EQ (codes, c.findings) << c.what;
    }
}

// Application and Structure are written even with nothing to hold, while Transport, Arrangement
// and Scenes are left out when they would be empty.
TEST (BitwigConversion, AnEmptyProjectStillHasItsStructure)
{
    Project p;
    p.group();
    const auto conversion = p.convert();
    ASSERT_TRUE (conversion.project);
    EXPECT_EQ (conversion.project->name, "Project");
    EXPECT_EQ (conversion.project->attributes, (AttributeList { { "version", "1.0" } }));
    EXPECT_EQ (childNames (*conversion.project), (std::vector<std::string> { "Application", "Structure" }));
    EXPECT_TRUE (conversion.project->children[1].children.empty());
    EXPECT_TRUE (conversion.findings.empty());
}

TEST (BitwigConversion, EveryPartTakesItsPlaceInTheTree)
{
    Project p;
    auto& b = p.b;
    p.transport (number (120), integer (fourFour));
    const auto clip = b.add (cls::noteClip, { { key::position, number (0) } });
    const auto clips = b.add (cls::arrangementClips, { { key::items, list ({ clip }) } });
    const auto location = b.add (cls::location, { { key::absolutePath, text ("/s/kick.wav") } });
    const auto sample = b.add (cls::sample, { { 1, object (b.add (cls::fileReference, { { 1, object (location) } })) } });
    const auto chain = b.reserve();
    const auto entry = b.add (cls::instrumentSample, { { 1, object (sample) } });
    const auto device = b.reserve();
    b.fill (device, cls::vst3Device, { { key::plugin, object (b.add (cls::vst3Plugin, { { key::deviceName, text ("Pad") } })) } });
    // The chain carries the sampler entry in a field of its own and the plugin in its device list,
    // so one chain feeds both the sample search and the device list of the result.
    b.fill (chain, 300, { { 1, object (entry) }, { key::chainDevices, list ({ device }) } });
    const auto t = b.add (cls::track, { { key::trackName, text ("Keys") }, { key::trackType, integer (0) }, { 1, object (clips) },
                                        { key::deviceChain, object (chain) } });
    const auto marker = b.add (cls::cueMarker, { { key::position, number (4) } });
    const auto markers = b.add (cls::markerHolder, { { key::items, list ({ marker }) } });
    const auto scenes = b.add (cls::sceneHolder, { { key::scenes, list ({ b.add (cls::scene) }) } });
    p.group ({ { key::groupTracks, list ({ t }) }, { 1, object (markers) }, { 2, object (scenes) } });
    // No other object refers to this one, yet TempoAutomation is expected in the arrangement, so
    // it has to be found without a path from the root.
    b.add (cls::tempoAutomation, { { key::items, list ({ b.add (cls::tempoPoint, { { key::position, number (0) }, { key::tempoPointValue, number (100) } }) }) } });

    // An empty disk makes the lookup run and fail: kick.wav must turn up as missing and not among
    // the instrument samples.
    FakeDisk disk;
    const auto conversion = p.convert (&disk);
    ASSERT_TRUE (conversion.project) << conversion.error;
    const auto& project = *conversion.project;
    // The order of the children is compared too, here and inside the arrangement, where tempo
    // automation precedes the lanes and markers follow them.
    EXPECT_EQ (childNames (project), (std::vector<std::string> { "Application", "Transport", "Structure", "Arrangement", "Scenes" }));

    const auto& arrangement = project.children[3];
    EXPECT_EQ (childNames (arrangement), (std::vector<std::string> { "TempoAutomation", "Lanes", "Markers" }));
    EXPECT_EQ (arrangement.children[1].attributes, (AttributeList { { "timeUnit", "beats" } }));
    // The lane's track id and the device's track id below must agree, since they tie arrangement
    // and plugin to the same track.
    EXPECT_EQ (*arrangement.children[1].children.at (0).findAttribute ("track"), "bw_track_0");
    EXPECT_EQ (*project.children[4].children.at (0).findAttribute ("id"), "bw_scene_0");

    ASSERT_EQ (conversion.devices.size(), 1u);
    EXPECT_EQ (conversion.devices[0].trackDawId, "bw_track_0");
    EXPECT_TRUE (conversion.instrumentSamples.empty());
    EXPECT_EQ (conversion.missingSamples, (std::vector<tonvik::MissingSampleRef> { { "/s/kick.wav", "", "", "", "/s/kick.wav" } }));
    EXPECT_EQ (disk.asked, (std::vector<std::string> { "/s/kick.wav" }));
    EXPECT_TRUE (conversion.findings.empty()) << "no finding for clip loops that are read";
}
} // namespace
