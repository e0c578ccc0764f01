// The VST3 factory readers, the bundle's binary and the state the framework's VST3 host takes.
#include "HostingSupport.h"

#include "Plugins/Hosting/HostedPluginFormats.h"
#include "Plugins/Hosting/PluginFingerprint.h"
#include "Plugins/Vst3/Vst3BinaryPath.h"
#include "Plugins/Vst3/Vst3FactoryClassId.h"
#include "Plugins/Vst3/Vst3PresetState.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;
using namespace Steinberg;

// One entry of a FakeFactory's class list. It keeps bare pointers, so the strings must outlive the
// factory, as the literals in these tests do.
struct FakeClass
{
    const char* category;
    std::uint8_t firstByte;
    const char* subCategories;
};

/** A factory of the given classes; it offers the second factory interface only when asked to. */
class FakeFactory final : public IPluginFactory2
{
public:
    FakeFactory (std::vector<FakeClass> list, bool second) : classes (std::move (list)), offersSecond (second) {}

    // Answers only for the second interface, and only if the factory was told to offer it. Without
    // that flag it refuses although the class implements the interface, which is how an older
    // plugin factory behaves.
    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        if (offersSecond && std::memcmp (iid, IPluginFactory2_iid, sizeof (TUID)) == 0)
        {
            // A successful query hands the caller a reference of its own, which the caller has to
            // release.
            ++references;
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    // Only counts. The object never deletes itself at zero, because the tests keep their factories
    // on the stack.
    uint32 PLUGIN_API addRef() override { return (uint32) ++references; }
    uint32 PLUGIN_API release() override { return (uint32) --references; }

    tresult PLUGIN_API getFactoryInfo (PFactoryInfo*) override { return kResultFalse; }
    int32 PLUGIN_API countClasses() override { return (int32) classes.size(); }
    // Fills in just the category and the class id. The index is not checked, so callers must stay
    // below countClasses().
    tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) override
    {
        const auto& c = classes[(size_t) index];
        std::snprintf (info->category, sizeof (info->category), "%s", c.category);
        // All 16 bytes are equal, so the id reads the same in whatever order its bytes are written
        // out.
        std::memset (info->cid, c.firstByte, sizeof (TUID));
        return kResultOk;
    }
    tresult PLUGIN_API createInstance (FIDString, FIDString, void**) override { return kNotImplemented; }
    // Fills in just the sub-categories, so a reader still has to take the category and the class
    // id from getClassInfo.
    tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) override
    {
        std::snprintf (info->subCategories, sizeof (info->subCategories), "%s", classes[(size_t) index].subCategories);
        return kResultOk;
    }

    // Starts at 1 for the test's own hold on the factory. It is public so that a test can see
    // whether a reader gave back what it took.
    int references = 1;

private:
    std::vector<FakeClass> classes;
    bool offersSecond;
};

// The text of an id made of one repeated byte, matching the ids FakeFactory gives: 0x22 becomes 32
// times the digit 2. Since it goes through classIdText itself, the order of the digits is checked
// separately with the counting bytes below.
juce::String idOf (std::uint8_t byte)
{
    std::array<std::uint8_t, 16> bytes;
    bytes.fill (byte);
    return classIdText (bytes);
}

TEST (Vst3Factory, TheFirstAudioModuleNamingInstrumentWinsElseTheFirstAudioModule)
{
    constexpr auto audio = "Audio Module Class";
    struct Case
    {
        const char* what;
        std::vector<FakeClass> classes;
        bool second;
        std::uint8_t expected; // 0: no identifier
    };
    // Sub-categories are split at "|" and each part is compared whole and in exact case, so
    // "Instrument Synth" and "instrument" both fall back to the first audio module, 0x11. Without
    // the second interface they cannot be read at all, and 0x11 wins although 0x22 is the
    // instrument.
    const Case cases[] = {
        { "instrument after an effect", { { audio, 0x11, "Fx" }, { audio, 0x22, "Instrument|Synth" } }, true, 0x22 },
        { "without the second interface", { { audio, 0x11, "Fx" }, { audio, 0x22, "Instrument|Synth" } }, false, 0x11 },
        { "among several", { { audio, 0x11, "Fx|Instrument|Synth" } }, true, 0x11 },
        { "blank is no separator", { { audio, 0x11, "Fx" }, { audio, 0x22, "Instrument Synth" } }, true, 0x11 },
        { "letter case", { { audio, 0x11, "Fx" }, { audio, 0x22, "instrument" } }, true, 0x11 },
        { "controller never", { { "Component Controller Class", 0x33, "Instrument" }, { audio, 0x44, "Fx" } }, true, 0x44 },
        { "no audio module", { { "Component Controller Class", 0x33, "Instrument" } }, true, 0 },
        { "no classes", {}, true, 0 },
    };
    for (const auto& c : cases)
    {
        // A new factory for each case, so that the reference count starts at 1 again.
        FakeFactory factory (c.classes, c.second);
        EXPECT_EQ (classIdOfFactory (factory), c.expected == 0 ? juce::String() : idOf (c.expected)) << c.what;
        // A reference that was kept would leave 2 here, one released too often 0.
        EXPECT_EQ (factory.references, 1) << c.what << ": the second interface is released";
    }

    // Sixteen different bytes make a swapped order visible, and those below 0x10 show that the
    // leading zero is kept.
    std::array<std::uint8_t, 16> counting {};
    for (std::uint8_t i = 0; i < 16; ++i)
        counting[i] = i;
    EXPECT_EQ (classIdText (counting), "000102030405060708090A0B0C0D0E0F");
}

TEST (Vst3Factory, EveryAudioModuleIsListedWithTheKindItsSubCategoriesGive)
{
    constexpr auto audio = "Audio Module Class";
    constexpr auto controller = "Component Controller Class";
    // Turns the list into one short string for comparing. An id begins with the five characters
    // "vst3:", so substr (5, 2) takes the first two hex digits: id byte 0x11 with kind 1 becomes
    // "11:1 ".
    const auto listed = [] (const std::vector<Vst3ModuleClass>& classes)
    {
        std::string text;
        for (const auto& one : classes)
            text += one.id.substr (5, 2) + ":" + std::to_string (one.kind) + " ";
        return text;
    };
    struct Case
    {
        const char* what;
        std::vector<FakeClass> classes;
        bool second;
        const char* expected;
    };
    // Kind 1 comes from Instrument, 2 from Fx, and 0 when there are no sub-categories or they
    // cannot be read. Controllers are left out and the factory's order is kept.
    const Case cases[] = {
        { "an instrument and an effect around a controller",
          { { audio, 0x11, "Instrument|Synth" }, { controller, 0x22, "" }, { audio, 0x33, "Fx|Delay" } }, true, "11:1 33:2 " },
        { "no sub-categories", { { audio, 0x11, "" } }, true, "11:0 " },
        { "without the second interface", { { audio, 0x11, "Instrument" }, { audio, 0x22, "Fx" } }, false, "11:0 22:0 " },
        { "only a controller", { { controller, 0x22, "Instrument" } }, true, "" },
    };
    for (const auto& c : cases)
    {
        FakeFactory factory (c.classes, c.second);
        EXPECT_EQ (listed (classesOfFactory (factory)), c.expected) << c.what;
        EXPECT_EQ (factory.references, 1) << c.what << ": the second interface is released";
    }
}

TEST (Vst3Factory, TheTestPluginsAnswerFromTheirBundles)
{
    // From here on real bundles are loaded. The id must be 32 upper-case hex digits without dashes
    // or braces.
    const auto synthId = readVst3FactoryClassId (testSynth());
    EXPECT_EQ (synthId.length(), 32);
    EXPECT_TRUE (synthId.containsOnly ("0123456789ABCDEF"));
    EXPECT_EQ (readVst3FactoryVendor (testSynth()), "Tonvik Tests");
    // Two bundles must give two ids, so an answer kept from the first one would be noticed.
    EXPECT_NE (readVst3FactoryClassId (testEffect()), synthId);
    EXPECT_EQ (readVst3FactoryClassId (testEffect()).length(), 32);
    EXPECT_NE (loadFactory (testSynth()), nullptr);

    // The extension is compared exactly; a bundle's code must be where this system keeps it.
    const auto folder = freshJuceFolder ("vst3");
    const auto shouting = folder.getChildFile ("TonvikTestSynth.VST3");
    // The link leads to a bundle that has just loaded, so only the capitals in its extension can
    // be the reason for the refusal.
    ASSERT_TRUE (testSynth().createSymbolicLink (shouting, false));
    EXPECT_EQ (loadFactory (shouting), nullptr);
    EXPECT_TRUE (readVst3FactoryClassId (shouting).isEmpty());
    // The extension is right here, but the folder holds no code.
    const auto empty = folder.getChildFile ("Empty.vst3");
    empty.createDirectory();
    EXPECT_EQ (loadFactory (empty), nullptr);
    EXPECT_TRUE (readVst3FactoryVendor (empty).isEmpty());
    EXPECT_EQ (loadFactory (vst3LinuxBinaryOf (testSynth())), nullptr) << "a file is no bundle";
}

TEST (Vst3Factory, TheBinaryOfABundleAndItsFingerprint)
{
    const auto folder = freshJuceFolder ("binary");
    const auto plain = folder.getChildFile ("Plain.vst3");
    plain.replaceWithText ("code");
    // A plain file is its own binary; the paths inside a bundle matter only for folders.
    EXPECT_EQ (vst3BinaryPathFor (plain), plain);
    EXPECT_EQ (vst3BinaryPathFor (testSynth()), testSynth().getChildFile ("Contents/x86_64-linux/TonvikTestSynth.so"));
    // Nothing is created at this path. The binary's path is still answered, with the Windows
    // layout as the last choice, while the fingerprint further down is empty because there is no
    // file to measure.
    const auto windows = folder.getChildFile ("Win.vst3");
    EXPECT_EQ (vst3BinaryPathFor (windows), windows.getChildFile ("Contents/x86_64-win/Win.vst3"));

    // Holds both a macOS and a Windows binary. Only the macOS one gets contents, so a fingerprint
    // starting with 12 and not 0 shows which of the two was measured.
    const auto mac = folder.getChildFile ("Mac.vst3");
    for (const auto* inner : { "Contents/MacOS/Mac", "Contents/x86_64-win/Mac.vst3" })
        mac.getChildFile (inner).create();
    mac.getChildFile ("Contents/MacOS/Mac").replaceWithText ("twelve bytes");
    struct stat info {};
    ASSERT_EQ (::stat (mac.getChildFile ("Contents/MacOS/Mac").getFullPathName().toRawUTF8(), &info), 0);
    // Nanoseconds are cut down to whole milliseconds, not rounded: 250999999 would give 250. The
    // fingerprint has to cut in the same way to match.
    const auto milliseconds = (juce::int64) info.st_mtim.tv_sec * 1000 + info.st_mtim.tv_nsec / 1000000;
    EXPECT_EQ (vst3Fingerprint (mac), "12:" + juce::String (milliseconds));
    EXPECT_EQ (vst3Fingerprint (plain), fileFingerprint (plain));
    EXPECT_EQ (vst3Fingerprint (testSynth()), fileFingerprint (vst3BinaryPathFor (testSynth())));
    EXPECT_TRUE (vst3Fingerprint (windows).isEmpty());
    EXPECT_TRUE (vst3Fingerprint (folder.getChildFile ("Missing.vst3")).isEmpty());
    EXPECT_EQ (clapFingerprint (testClap()), fileFingerprint (testClap()));
    EXPECT_TRUE (clapFingerprint (folder).isEmpty());

    // Milliseconds count: a rebuild within the same second is another binary.
    const timespec times[2] = { { 1700000000, 250000000 }, { 1700000000, 250000000 } };
    // Sets access and modification time to a fixed moment, with a quarter of a second in the
    // nanosecond field.
    ASSERT_EQ (::utimensat (AT_FDCWD, plain.getFullPathName().toRawUTF8(), times, 0), 0);
    // Size, colon, milliseconds: "code" has 4 bytes, and 1700000000 seconds times 1000 plus 250
    // gives the rest.
    EXPECT_EQ (fileFingerprint (plain), "4:1700000000250");
}

TEST (Vst3PresetState, TheHostsStateBecomesAPresetAndBackByteForByte)
{
    juce::AudioPluginFormatManager formats;
    addHostedPluginFormats (formats);
    // The format manager owns its formats, so this pointer is good only as long as `formats`
    // lives.
    auto* vst3 = hostedFormatNamed (formats, "VST3");
    ASSERT_NE (vst3, nullptr);
    EXPECT_NE (hostedFormatNamed (formats, "AudioUnit"), nullptr);
    // A format of this name is present on this system too, but it must not claim an identifier
    // written in the Audio Unit manner.
    EXPECT_FALSE (hostedFormatNamed (formats, "AudioUnit")->fileMightContainThisPluginType ("AudioUnit:Synths/aumu,abcd,Wxyz"));

    juce::OwnedArray<juce::PluginDescription> found;
    vst3->findAllTypesForFile (found, testSynth().getFullPathName());
    // Fatal, because the first description is used right below.
    ASSERT_FALSE (found.isEmpty());
    juce::String error;
    const auto instance = vst3->createInstanceFromDescription (*found[0], 44100.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    // Fatal, because this element is read again further down without another check.
    ASSERT_NE (xml->getChildByName ("IComponent"), nullptr);

    VstPreset preset;
    // The host's state is not asked for a class id: the caller passes one in, and it goes into the
    // preset as given.
    ASSERT_TRUE (vst3PresetFromJuceState (state, "ABCDEF019182FAEB54766B7454767331", preset));
    EXPECT_EQ (preset.classId, "ABCDEF019182FAEB54766B7454767331");
    EXPECT_FALSE (preset.component.empty());
    // Whole blocks are compared, so the element names, their order and the text encoding must all
    // match what the host writes.
    EXPECT_EQ (buildJuceVst3State (preset), state);

    // The framework's wrapper keeps no controller state of its own; the host writes one, when a
    // controller has it, the same way.
    juce::XmlElement both ("VST3PluginState");
    both.createNewChildElement ("IComponent")->addTextElement (xml->getChildByName ("IComponent")->getAllSubText());
    // MemoryBlock's own base64 form begins with the byte count and a dot, so a standard base64
    // text could not take its place. The 10 leaves out the literal's closing zero.
    both.createNewChildElement ("IEditController")->addTextElement (juce::MemoryBlock ("controller", 10).toBase64Encoding());
    juce::MemoryBlock bothState;
    juce::AudioProcessor::copyXmlToBinary (both, bothState);
    VstPreset withController;
    ASSERT_TRUE (vst3PresetFromJuceState (bothState, "ABCDEF019182FAEB54766B7454767331", withController));
    EXPECT_EQ (withController.component, preset.component);
    EXPECT_EQ (withController.controller, (std::vector<std::uint8_t> { 'c', 'o', 'n', 't', 'r', 'o', 'l', 'l', 'e', 'r' }));
    EXPECT_TRUE (withController.hasController);
    EXPECT_EQ (buildJuceVst3State (withController), bothState);

    // The host takes a built state: a changed level in the component comes back from the plugin.
    const std::vector<std::uint8_t> marker { 'T', 'V', 'K', 'S' };
    // The marker is searched for because it need not stand at the start of the component.
    const auto at = std::search (withController.component.begin(), withController.component.end(), marker.begin(), marker.end());
    ASSERT_NE (at, withController.component.end());
    // Skips the four marker bytes and changes the one behind them. Only the iterator is const, not
    // the bytes it points to.
    at[4] = 200;
    const auto changed = buildJuceVst3State (withController);
    instance->setStateInformation (changed.getData(), (int) changed.getSize());
    juce::MemoryBlock again;
    instance->getStateInformation (again);
    VstPreset read;
    ASSERT_TRUE (vst3PresetFromJuceState (again, "ABCDEF019182FAEB54766B7454767331", read));
    // Compared with the changed component, so a plugin that ignored the new state and returned its
    // old one would fail here.
    EXPECT_EQ (read.component, withController.component);

    // Written straight from a preset: the controller element only with a controller.
    const VstPreset bare { "00112233445566778899AABBCCDDEEFF", { 1, 2, 3 }, {}, false };
    const auto bareState = buildJuceVst3State (bare);
    const auto bareXml = juce::AudioProcessor::getXmlFromBinary (bareState.getData(), (int) bareState.getSize());
    ASSERT_NE (bareXml, nullptr);
    EXPECT_EQ (bareXml->getTagName(), "VST3PluginState");
    EXPECT_EQ (bareXml->getNumChildElements(), 1);
    EXPECT_EQ (bareXml->getChildByName ("IComponent")->getAllSubText(), juce::MemoryBlock ("\1\2\3", 3).toBase64Encoding());
    auto flagged = bare;
    // The flag alone decides about the element; the controller bytes are still empty.
    flagged.hasController = true;
    const auto flaggedState = buildJuceVst3State (flagged);
    EXPECT_NE (juce::AudioProcessor::getXmlFromBinary (flaggedState.getData(), (int) flaggedState.getSize())
                   ->getChildByName ("IEditController"),
               nullptr)
        << "an empty controller state still gives the element";

    VstPreset untouched;
    EXPECT_FALSE (vst3PresetFromJuceState (juce::MemoryBlock ("nonsense", 8), "x", untouched));
    // A failed read must leave the caller's preset as it was, with not even the class id filled
    // in.
    EXPECT_EQ (untouched, VstPreset());
}
} // namespace
} // namespace tonvik
