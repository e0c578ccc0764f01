/*
 * Checks which instruments an export format can offer and in how many stored projects they occur.
 * The fixture pairs a hand-made plugin scan with prepared CLAP descriptions, and instrumentItems
 * turns both into a list for one plugin family and target. The counting test stores small projects
 * in a library, counts them directly through loadInstrumentProjectCounts, then repeats the count
 * on a thread pool to see which of two requests delivers.
 */
#include "App/AppTestSupport.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "App/Export/InstrumentProjectCounts.h"
#include "Plugins/Clap/ClapDescriptorReader.h"
#include "Plugins/Hosting/PluginFingerprint.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
InstalledPlugin plugin (const char* format, const char* id, const char* name, const char* vendor, const juce::File& path,
                        std::int32_t kind)
{
    InstalledPlugin p;
    p.format = format;
    p.id = id;
    p.name = name;
    // The key is the lower-case name, kept beside the name as it is shown.
    p.nameKey = juce::String (name).toLowerCase().toStdString();
    p.vendor = vendor;
    p.path = path.getFullPathName().toStdString();
    p.kind = kind;
    return p;
}

// Flattens the items to one line each, so a single comparison covers format, identity, name, order
// and the absence of extra items.
juce::String listed (const std::vector<ExportInstrumentItem>& items)
{
    juce::StringArray parts;
    for (const auto& i : items)
        parts.add (i.format + "|" + i.pluginId + "|" + i.name);
    return parts.joinIntoString ("\n");
}

TEST (ExportInstrumentFormats, EachFormatNamesItsTargetFamilyAndClapUse)
{
    struct Case
    {
        ExportFormat format;
        const char* target;
        const char* family;
        bool clap;
    };
    // Family and CLAP use are separate answers: REAPER takes vst3 and CLAP, Live takes vst3 alone,
    // Logic takes au alone. An empty target, as for DAWproject, means there is no stock list to
    // ask for.
    const Case cases[] = {
        { ExportFormat::midiAndAudio, "", "vst3", false }, { ExportFormat::abletonLive, "ableton", "vst3", false },
        { ExportFormat::reaper, "reaper", "vst3", true },  { ExportFormat::logicPro, "logic", "au", false },
        { ExportFormat::flStudio, "flstudio", "vst3", true }, { ExportFormat::dawProject, "", "vst3", true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (exportTargetKey (c.format), juce::String (c.target)) << (int) c.format;
        EXPECT_EQ (exportInstrumentFamily (c.format), juce::String (c.family)) << (int) c.format;
        EXPECT_EQ (isClapTarget (c.format), c.clap) << (int) c.format;
    }
    EXPECT_TRUE (stockItems ({}).empty());
    const auto reaper = stockItems ("reaper");
    // Stops the test here if the list is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE (reaper.empty());
    EXPECT_TRUE (reaper.front().pluginId.startsWith ("stock:reaper:"));
    EXPECT_EQ (reaper.front().format, "stock");
}

// Gives each test its own scan, because appendClapInstruments changes the scan it is handed.
struct InstrumentList : ::testing::Test
{
    void SetUp() override
    {
        folder = juce::File (freshFolder ("instrument-list").string());
        synths = folder.getChildFile ("Synths.clap");
        // The file holds plain text, not a loadable plugin, so its contents can only be known from
        // the lines added below. It is written before the fingerprint is taken, so that the
        // fingerprint describes the finished file.
        synths.replaceWithText ("clap bundle");
        clap = std::make_unique<ClapDescriptorReader> (folder.getChildFile ("clap_descriptors.tsv"));
        const auto fingerprint = clapFingerprint (synths);
        // A line joins path, fingerprint, id, name, maker and an instrument flag with tabs. Bass
        // and Keys carry 1 and are expected in the lists; Verb carries 0 and must stay out.
        for (const auto* line : { "com.x.bass\tBass\tMaker\t1", "com.x.keys\tKeys\tMaker\t1", "com.x.verb\tVerb\tMaker\t0" })
            clap->addLine (synths.getFullPathName() + "\t" + fingerprint + "\t" + line);

        scan.pluginsChecked = scan.audioUnitsChecked = true;
        const auto any = folder.getChildFile ("any");
        // The bundle is a single row with no id and an unknown kind until its descriptions are
        // read. The Pad rows share name and maker but have two identities, one of them listed
        // twice, which separates merging by id from merging by name. Both families also hold an
        // effect that has to be dropped.
        scan.plugins = { plugin ("clap", "", "Synths.clap", "Maker", synths, PluginKind::notKnown),
                         plugin ("vst3", "vst3:AAAA", "Pad.vst3", "One", any, PluginKind::instrument),
                         plugin ("vst3", "vst3:BBBB", "Pad.vst3", "One", any, PluginKind::instrument),
                         plugin ("vst3", "vst3:BBBB", "Pad.vst3", "One", any, PluginKind::instrument),
                         plugin ("vst3", "vst3:CCCC", "Delay.vst3", "Two", any, PluginKind::effect),
                         plugin ("au", "au:aumu:abcd:Mkr1", "Maker: Lead", "Maker", any, PluginKind::instrument),
                         plugin ("au", "au:aufx:efgh:Mkr1", "Maker: Echo", "Maker", any, PluginKind::effect) };
    }

    juce::File folder, synths;
    std::unique_ptr<ClapDescriptorReader> clap;
    InstalledPluginScan scan;
};

TEST_F (InstrumentList, ClapBundlesOpenUpForClapTargetsAndDuplicatesGoOnce)
{
    // The target is empty, so no stock items come first and the whole list can be compared.
    EXPECT_EQ (listed (instrumentItems (scan, "vst3", nullptr, clap.get(), "", true)),
               "vst3|vst3:AAAA|Pad.vst3\nvst3|vst3:BBBB|Pad.vst3\n"
               "clap|clap:com.x.bass|Bass\nclap|clap:com.x.keys|Keys")
        << "same name and maker, other identity: both; the same three times: once";
    // Stock items for Live come first, so the text is cut at the first vst3 line. The leading line
    // break is part of the match, which means something must stand before the Pad rows.
    EXPECT_EQ (listed (instrumentItems (scan, "vst3", nullptr, clap.get(), "ableton", false)).fromFirstOccurrenceOf ("\nvst3", true, false),
               "\nvst3|vst3:AAAA|Pad.vst3\nvst3|vst3:BBBB|Pad.vst3")
        << "Live takes no CLAP instrument";

    const auto logic = instrumentItems (scan, "au", nullptr, clap.get(), "logic", false);
    ASSERT_FALSE (logic.empty());
    EXPECT_TRUE (logic.front().isStock());
    EXPECT_EQ (logic.back().pluginId, "au:aumu:abcd:Mkr1");
    EXPECT_EQ (logic.back().name, "Lead") << "the maker prefix goes";
    // Stock items plus Lead, and nothing else: the Echo effect and the vst3 rows don't belong in
    // an au list.
    EXPECT_EQ (logic.size(), stockItems ("logic").size() + 1);

    // The second call must add nothing, as Bass and Keys are already in the scan.
    appendClapInstruments (scan, *clap);
    appendClapInstruments (scan, *clap);
    int claps = 0;
    for (const auto& p : scan.plugins)
        claps += p.format == "clap" && ! p.id.empty() ? 1 : 0;
    EXPECT_EQ (claps, 2) << "the instruments of a bundle join the scan once";
}

TEST (InstrumentProjectCounts, CountDistinctProjectsByIdentityAndByName)
{
    OpenLibrary lib;
    const auto device = [] (const char* track, const char* format, const char* id, const char* name, const char* vendor,
                            const char* role = "instrument")
    {
        ProjectDevice d;
        d.trackDawId = track;
        d.format = format;
        d.role = role;
        d.pluginId = id;
        d.name = name;
        d.vendor = vendor;
        return d;
    };
    const auto store = [&lib] (const char* file, const char* format, std::vector<ProjectDevice> devices)
    {
        Project p;
        p.path = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (file).getFullPathName().toStdString();
        p.sourceFormat = format;
        // Hashing the file name gives each stored project its own checksum, padded on the left to
        // 64 characters.
        p.sourceChecksum = juce::String::toHexString (juce::String (file).hashCode64()).paddedLeft ('a', 64).toStdString();
        p.sourceModified = 1700000000000;
        p.sourceSize = 1;
        // Both tracks exist in every project, so the t1 and t2 that devices refer to can be found.
        for (const auto* id : { "t1", "t2" })
        {
            Track t;
            t.dawId = id;
            t.name = id;
            p.tracks.push_back (t);
        }
        p.devices = std::move (devices);
        lib.storeProject (std::move (p));
    };
    // Pad sits on two tracks here but adds one to its count, since projects are counted and not
    // devices.
    store ("a.als", "ableton", { device ("t1", "vst3", "vst3:AAAA", "Pad", "One"), device ("t2", "vst3", "vst3:AAAA", "Pad", "One") });
    // This Pad has no id, so only its name and maker can match it to the item.
    store ("b.als", "ableton", { device ("t1", "vst3", "", "Pad", "One"), device ("t2", "clap", "clap:com.x.bass", "Bass", "Maker") });
    store ("c.logicx", "logic", { device ("t1", "vst3", "vst3:AAAA", "Pad", "One") });
    store ("d.als", "ableton", { device ("t1", "vst3", "vst3:AAAA", "Pad", "One", "audioFX") });

    std::vector<ExportInstrumentItem> items (4);
    items[0] = { "Pad", "One", "vst3:AAAA", {}, true, "vst3", {}, -1 };
    items[1] = { "Bass", "Maker", "clap:com.x.bass", {}, true, "clap", {}, -1 };
    items[2] = { "Lead", "Maker", "au:aumu:abcd:Mkr1", {}, true, "au", {}, -1 };
    items[3] = { "Stock", "", "stock:reaper:x", {}, true, "stock", {}, -1 };
    std::vector<int> counts;
    ASSERT_EQ (loadInstrumentProjectCounts (lib.library.reader(), items, counts), "");
    // The result follows the order of the items. Pad gets 2 from a and b, Bass gets 1 from b, and
    // the au and stock items get -1 rather than 0.
    EXPECT_EQ (counts, (std::vector<int> { 2, 1, -1, -1 }))
        << "by id in a, by name in b; not the Logic project, not an effect";

    // Only the newest request's counts arrive.
    juce::ThreadPool pool (1);
    std::vector<std::vector<int>> arrived;
    // Both requests share a pool with one thread and differ in size: this one would deliver four
    // counts, the next a single one. The content that arrives therefore shows which request it
    // came from.
    readInstrumentProjectCounts (pool, lib.library.databaseFile(), items, [] { return true; },
                                 [&arrived] (const std::vector<int>& c) { arrived.push_back (c); });
    readInstrumentProjectCounts (pool, lib.library.databaseFile(), { items[0] }, [] { return true; },
                                 [&arrived] (const std::vector<int>& c) { arrived.push_back (c); });
    ASSERT_TRUE (pumpMessagesUntil ([&arrived] { return ! arrived.empty(); }, 5000));
    // Pumps a little longer after the first arrival, so that a late result of the older request
    // would show up in the size check.
    pumpMessagesFor (100);
    ASSERT_EQ (arrived.size(), 1u);
    EXPECT_EQ (arrived.front(), (std::vector<int> { 2 }));
    // The callbacks write to arrived by reference, and arrived is destroyed before the pool
    // because it was declared later. The jobs are therefore stopped here first, with up to five
    // seconds to end.
    pool.removeAllJobs (true, 5000);
}
} // namespace
} // namespace tonvik::test
