// What a plugin bundle tells without loading it: the VST3 module information, and the
// component list of an Audio Unit's property list in either form.
#include "Core/PlistFixtures.h"
#include "Core/PluginStates/AudioUnitComponents.h"
#include "Core/PluginStates/BinaryPlistXml.h"
#include "Core/PluginStates/Vst3ModuleInfo.h"
#include "Core/PluginStates/XmlPlist.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
constexpr const char* instrumentCid = "0123456789abcdef0123456789ABCDEF";
constexpr const char* instrumentId = "vst3:0123456789ABCDEF0123456789ABCDEF";

std::string moduleClass (const std::string& cid, const std::string& subCategories, const std::string& category = "Audio Module Class")
{
    return "{ \"CID\": \"" + cid + "\", \"Category\": \"" + category + "\", \"Name\": \"Syn\", \"Sub Categories\": " + subCategories + ", },";
}

std::string moduleInfo (const std::string& classes, const std::string& vendor = "\"Maker\"")
{
    return "{\n  \"Name\": \"Syn\",\n  \"Factory Info\": { \"Vendor\": " + vendor + ", \"Flags\": { \"Unicode\": true, }, },\n"
         + "  \"Classes\": [ " + classes + " ],\n}\n";
}

TEST (Vst3ModuleInfo, TrailingCommasGoOutsideStringsOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        { "[1, 2, ]", "[1, 2 ]" },
        { "{\"a\": [1,\n\t\v\f\r ],\n}", "{\"a\": [1\n\t\v\f\r ]\n}" },
        { "{\"a\": \", ]\", }", "{\"a\": \", ]\" }" },
        // An escaped quote does not end the string, an escaped backslash does not escape it.
        { "[\"\\\", ]\", ]", "[\"\\\", ]\" ]" },
        { "[\"\\\\\", ]", "[\"\\\\\" ]" },
        { "[1, 2] , ", "[1, 2] , " },
        { "[1,,]", "[1,]" },
        { "", "" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (withoutTrailingCommas (text), expected) << text;
}

TEST (Vst3ModuleInfo, ListsAudioModuleClassesWithTheirKinds)
{
    const auto text = moduleInfo (moduleClass (instrumentCid, "[ \"Instrument\", \"Synth\", ]")
                                  + moduleClass ("FEDCBA9876543210FEDCBA9876543210", "[ \"Fx\", ]")
                                  + moduleClass ("11111111111111111111111111111111", "[]")
                                  + moduleClass ("22222222222222222222222222222222", "[ \"Instrument\", 3 ]")
                                  + "{ \"CID\": \"33333333333333333333333333333333\", \"Category\": \"Audio Module Class\" },"
                                  + moduleClass ("44444444444444444444444444444444", "[ \"Instrument\" ]", "Component Controller Class")
                                  + moduleClass ("0123456789ABCDEF0123456789ABCDE", "[ \"Instrument\" ]")
                                  + moduleClass ("0123456789ABCDEF0123456789ABCDEF0", "[ \"Instrument\" ]")
                                  + moduleClass ("0123456789ABCDEF0123456789ABCDEG", "[ \"Instrument\" ]") + "17,");
    const auto info = readVst3ModuleInfo (text);
    EXPECT_EQ (info.vendor, "Maker");
    const std::vector<Vst3ModuleClass> expected {
        { instrumentId, PluginKind::instrument },
        { "vst3:FEDCBA9876543210FEDCBA9876543210", PluginKind::effect },
        { "vst3:11111111111111111111111111111111", PluginKind::notKnown },
        { "vst3:22222222222222222222222222222222", PluginKind::notKnown },
        { "vst3:33333333333333333333333333333333", PluginKind::notKnown },
    };
    EXPECT_EQ (info.classes, expected);
    ASSERT_EQ (info.classIds.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (info.classIds[i], expected[i].id);
}

TEST (Vst3ModuleInfo, AnythingButAnObjectIsEmpty)
{
    for (const char* text : { "", "[1, 2]", "\"Classes\"", "{ \"Classes\": [", "nul", "{\"a\": 1} {}", "\xff" })
        EXPECT_EQ (readVst3ModuleInfo (text), Vst3ModuleInfo {}) << text;

    // What is there is read even when the rest has the wrong shape.
    EXPECT_EQ (readVst3ModuleInfo ("{ \"Factory Info\": [], \"Classes\": {} }"), Vst3ModuleInfo {});
    EXPECT_EQ (readVst3ModuleInfo (moduleInfo ("", "12")).vendor, "12");
    EXPECT_TRUE (readVst3ModuleInfo (moduleInfo ("", "12")).classes.empty());
}

/** An Info.plist in XML with the components given as dictionaries. */
std::string infoPlistXml (const std::string& components)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n\t<key>CFBundleName</key>\n\t<string>X</string>\n"
           "\t<key>AudioComponents</key>\n\t<array>\n"
         + components + "\t</array>\n</dict>\n</plist>\n";
}

std::vector<AudioUnitComponent> componentsOf (const std::string& text)
{
    return readAudioUnitComponents (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
}

TEST (AudioUnitComponents, CodesAreFourByteTextsOrSigned32BitNumbers)
{
    const auto xml = infoPlistXml (
        "<dict><key>type</key><integer>1635085685</integer><key>subtype</key><string>Syn1</string>"
        "<key>manufacturer</key><integer>0x4D616B72</integer><key>name</key><string>Maker: Prod</string></dict>\n"
        "<string>not a component</string>\n"
        "<dict><key>type</key><string>aufx</string><key>subtype</key><string>toolong</string>"
        "<key>manufacturer</key><integer>2147483648</integer><key>name</key><integer>7</integer></dict>\n"
        "<dict><key>type</key><integer>-1</integer><key>subtype</key><real>1635085685</real>"
        "<key>manufacturer</key><integer>-2147483649</integer></dict>\n"
        "<dict/>\n");
    const std::vector<AudioUnitComponent> expected {
        { "aumu", "Syn1", "Makr", "Maker: Prod" },
        { "aufx", "", "", "" },
        { "\xff\xff\xff\xff", "aumu", "", "" },
        { "", "", "", "" },
    };
    EXPECT_EQ (componentsOf (xml), expected);
}

TEST (AudioUnitComponents, BinaryAndXmlListsGiveTheSameComponents)
{
    test::PlistBuilder b;
    const auto key = [&] (const char* text) { return b.ascii (text); };
    const auto component = b.dictionary ({ { key ("type"), b.integer (0x61756D75, 2) },
                                           { key ("subtype"), b.ascii ("Syn1") },
                                           { key ("manufacturer"), b.integer (0x4D616B72, 3) },
                                           { key ("name"), b.ascii ("Maker:Prod") } });
    const auto effect = b.dictionary ({ { key ("type"), b.ascii ("aumf") }, { key ("name"), b.ascii ("Maker: Delay") } });
    const auto root = b.dictionary ({ { key ("AudioComponents"), b.array ({ component, b.integer (3), effect }) } });
    const auto binary = b.build (root);

    const std::vector<AudioUnitComponent> expected { { "aumu", "Syn1", "Makr", "Maker:Prod" }, { "aumf", "", "", "Maker: Delay" } };
    EXPECT_EQ (readAudioUnitComponents (binary.data(), binary.size()), expected);

    std::string xml;
    ASSERT_TRUE (binaryPlistToXml (binary.data(), binary.size(), xml));
    EXPECT_EQ (componentsOf (xml), expected);
}

TEST (AudioUnitComponents, ListsWithoutComponentsGiveNone)
{
    test::PlistBuilder b;
    const auto notAnArray = b.build (b.dictionary ({ { b.ascii ("AudioComponents"), b.ascii ("x") } }));
    for (const std::string& text : { std::string(), std::string ("not a plist"), infoPlistXml ("<dict>"),
                                     std::string ("<plist><array><dict/></array></plist>"),
                                     std::string ("<plist><dict><key>Other</key><array><dict/></array></dict></plist>"),
                                     std::string ("bplist00 broken"), std::string (notAnArray.begin(), notAnArray.end()) })
        EXPECT_TRUE (componentsOf (text).empty()) << text;
}

TEST (AudioUnitComponents, KindsFollowTheType)
{
    const std::pair<const char*, std::int32_t> cases[] = {
        { "aumu", PluginKind::instrument }, { "aufx", PluginKind::effect }, { "aumf", PluginKind::effect },
        { "aumi", PluginKind::effect },     { "augn", PluginKind::notKnown }, { "AUMU", PluginKind::notKnown },
        { "aumu ", PluginKind::notKnown },  { "", PluginKind::notKnown },
    };
    for (const auto& [type, kind] : cases)
        EXPECT_EQ (pluginKindForAudioUnitType (type), kind) << type;

    EXPECT_EQ (audioUnitMaker ("Maker: Prod: Two"), "Maker");
    EXPECT_EQ (audioUnitShortName ("Maker: Prod: Two"), "Prod: Two");
    EXPECT_EQ (audioUnitMaker ("Maker:Prod"), "");
    EXPECT_EQ (audioUnitShortName ("Maker:Prod"), "Maker:Prod");
}

TEST (XmlPlist, ReadsEveryValueKindItKnows)
{
    const auto read = readXmlPlist ("<?xml version=\"1.0\"?>\n<!DOCTYPE plist>\n<plist version=\"1.0\"><dict>\n"
                                    "<key>s</key><string>a &amp; b\r\n<![CDATA[<c>]]></string>\n"
                                    "<key>blank</key><string> </string>\n"
                                    "<key>i</key><integer> -42 </integer>\n"
                                    "<key>h</key><integer>0xFF</integer>\n"
                                    "<key>r</key><real>2.5</real>\n"
                                    "<key>t</key><true/><key>f</key><false/>\n"
                                    "<key>d</key><data>\n\tAAEC\n</data>\n"
                                    "<key>a</key><array><integer>1</integer><array/></array>\n"
                                    "<key>s</key><string>second</string>\n"
                                    "</dict></plist>");
    ASSERT_TRUE (read.root.has_value()) << read.error;
    const auto& root = *read.root;
    EXPECT_EQ (root.find ("s")->bytes, "a & b\r\n<c>") << "the first of repeated keys, line ends as written";
    EXPECT_EQ (root.find ("blank")->bytes, " ");
    EXPECT_EQ (root.find ("i")->integer, -42);
    EXPECT_EQ (root.find ("h")->integer, 255);
    EXPECT_EQ (root.find ("r")->real, 2.5);
    EXPECT_TRUE (root.find ("t")->boolean);
    EXPECT_EQ (root.find ("f")->kind, PlistObject::Kind::boolean);
    EXPECT_EQ (root.find ("d")->bytes, std::string ("\0\1\2", 3));
    ASSERT_EQ (root.find ("a")->items.size(), 2u);
    EXPECT_EQ (root.find ("a")->items[1].kind, PlistObject::Kind::array);
    EXPECT_EQ (root.entries.size(), 10u);

    // A value without the plist element around it is read as well.
    EXPECT_EQ (readXmlPlist ("<integer>9223372036854775807</integer>").root->integer, 9223372036854775807);
    EXPECT_EQ (readXmlPlist ("<integer>-9223372036854775808</integer>").root->integer, -9223372036854775807 - 1);
}

TEST (XmlPlist, RefusesWhatItCannotRead)
{
    const std::pair<std::string, const char*> cases[] = {
        { "", "property list: XML not readable" },
        { "<plist><dict>", "property list: XML not readable" },
        { "<plist/>", "property list: no value" },
        { "<date>2020-01-01T00:00:00Z</date>", "property list: element date not read" },
        { "<integer>9223372036854775808</integer>", "property list: bad integer" },
        { "<integer>12a</integer>", "property list: bad integer" },
        { "<integer></integer>", "property list: bad integer" },
        { "<real>nan</real>", "property list: bad real" },
        { "<data>A</data>", "property list: bad data" },
        { "<string>a<b/></string>", "property list: element inside string" },
        { "<dict><string>x</string></dict>", "property list: dictionary value without key" },
        { "<dict><key>x</key></dict>", "property list: dictionary key without value" },
    };
    for (const auto& [text, error] : cases)
    {
        const auto read = readXmlPlist (text);
        EXPECT_FALSE (read.root.has_value()) << text;
        EXPECT_EQ (read.error, error) << text;
    }

    std::string nested;
    for (int depth = 0; depth <= maxBinaryPlistDepth; ++depth)
        nested += "<array>";
    nested += "<true/>";
    for (int depth = 0; depth <= maxBinaryPlistDepth; ++depth)
        nested += "</array>";
    EXPECT_EQ (readXmlPlist (nested).error, "property list: too deep");
    // One level less is within the limit.
    EXPECT_TRUE (readXmlPlist (nested.substr (7, nested.size() - 15)).root.has_value());
}
} // namespace
} // namespace tonvik
