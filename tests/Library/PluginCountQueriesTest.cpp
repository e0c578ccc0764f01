/*
 * Reads plugin devices back through two groups of queries, one for counting and one for the
 * project list. SetUp stores a kept and a removed project, and the tests pick devices by their
 * index in the result of loadDevices: 0 to 2 belong to the kept project, 3 to the removed one, and
 * 4 onwards to a project that a test adds itself. Many output arguments hold stale values before
 * the call, so a read that merely appended to them or left them alone would fail.
 */
#include "QueryFixture.h"

#include "Core/MusicDna/CalcList.h"
#include "Library/Queries/Plugins/QueriesPluginCounts.h"
#include "Library/Queries/Plugins/QueriesPluginProjectList.h"

#include <sqlite3.h>

namespace tonvik::test
{
namespace
{
// Builds a device from the values the queries tell apart. No track and no role are passed as
// std::nullopt, which is different from an empty text, and the vendor is the same for all devices.
ProjectDevice deviceOf (std::optional<std::string> track, std::string format, std::optional<std::string> role, std::string name,
                        std::string pluginId = {}, std::string channel = {})
{
    ProjectDevice device;
    device.trackDawId = std::move (track);
    device.format = std::move (format);
    device.role = std::move (role);
    device.name = std::move (name);
    device.pluginId = std::move (pluginId);
    device.channel = std::move (channel);
    device.vendor = "Maker";
    return device;
}

/** Records, for every statement the connection starts that holds `part`, its number of
    parameters. */
struct ParameterTrace
{
    ParameterTrace (TonvikDatabase& database, std::string textPart) : db (database), part (std::move (textPart))
    {
        // SQLite keeps one trace callback per connection and is handed this object's address, so
        // the object must stay where it is and must not outlive the database.
        sqlite3_trace_v2 (db.getHandle(), SQLITE_TRACE_STMT, &ParameterTrace::onTrace, this);
    }
    // Without this the connection would go on calling onTrace with the address of a destroyed
    // object.
    ~ParameterTrace() { sqlite3_trace_v2 (db.getHandle(), 0, nullptr, nullptr); }

    // SQLite calls this as a plain C function, so it is static and gets its object back through
    // the context pointer. For SQLITE_TRACE_STMT the third argument is the statement that is
    // starting.
    static int onTrace (unsigned, void* context, void* statement, void*)
    {
        auto& self = *static_cast<ParameterTrace*> (context);
        auto* stmt = static_cast<sqlite3_stmt*> (statement);
        // sqlite3_sql gives the text with its placeholders, not the bound values, so the search
        // does not depend on the ids.
        if (std::string (sqlite3_sql (stmt)).find (self.part) != std::string::npos)
            self.parameters.push_back (sqlite3_bind_parameter_count (stmt));
        return 0;
    }

    TonvikDatabase& db;
    std::string part;
    std::vector<int> parameters;
};

class PluginCountQueries : public QueryFixture
{
protected:
    /** Two projects: "kept" with a synth on t1, a reverb on no track and an unnamed track's
        effect, and "gone", removed by the user, with one device. */
    void SetUp() override
    {
        QueryFixture::SetUp();
        auto kept = project ("/music/kept.dawproject");
        // A second track with an empty name, for the case of a device that has a track but no
        // track name to show.
        kept.tracks.push_back (track ("t2", std::string()));
        kept.tracks[0].name = "Lead";
        kept.devices = { deviceOf ("t1", "vst3", "instrument", "Synth", "vst3:AA"),
                         deviceOf (std::nullopt, "au", "audioFX", "Verb", {}, "Bus"),
                         deviceOf ("t2", "clap", std::nullopt, "Odd") };
        // Stored with the calculations of this build; the other project gets none, which is how
        // the tests tell the two apart.
        kept.calcs = calcsInCode();
        keptId = store (kept);

        auto gone = project ("/music/gone.dawproject", std::string (64, 'b'));
        gone.devices = { deviceOf ("t1", "vst3", "instrument", "Synth", "vst3:AA") };
        goneId = store (gone);
        // Marks the project as removed through its uid, in a table of its own. Its rows in
        // projects and its device stay, so a query has to look at removed_at to leave them out.
        exec ("INSERT INTO user_project_data (project_uid, removed_at, updated_at) SELECT uid, 5, 5 FROM projects WHERE id = "
              + std::to_string (goneId));
    }

    std::int64_t keptId = 0, goneId = 0;
};
} // namespace

TEST_F (PluginCountQueries, TheCountFamilyReadsEveryDeviceButOnlyProjectsNotRemoved)
{
    // The stale entry must be gone after the read, which leaves the kept project alone in the
    // list.
    std::vector<TonvikPluginCountQueries::ProjectFormat> projects { { 99, "stale" } };
    ASSERT_EQ (TonvikPluginCountQueries::loadProjectFormats (reader(), projects), "");
    ASSERT_EQ (projects.size(), 1u);
    EXPECT_EQ (projects[0].projectId, keptId);
    EXPECT_EQ (projects[0].sourceFormat, "dawproject");

    std::vector<TonvikPluginCountQueries::DeviceRow> devices;
    ASSERT_EQ (TonvikPluginCountQueries::loadDevices (reader(), devices), "");
    ASSERT_EQ (devices.size(), 4u) << "the removed project's device too";
    EXPECT_EQ (devices[0].projectId, keptId);
    EXPECT_TRUE (devices[0].trackId.has_value());
    EXPECT_EQ (devices[0].device.format, "vst3");
    EXPECT_EQ (devices[0].device.role, "instrument");
    EXPECT_EQ (devices[0].device.pluginId, "vst3:AA");
    EXPECT_EQ (devices[0].device.vendor, "Maker");
    EXPECT_EQ (devices[0].nameKey, "synth");
    // The row carries the track as its own trackId, and the copy inside device is not filled.
    EXPECT_FALSE (devices[0].device.trackDawId.has_value()) << "the track stays unset";
    EXPECT_FALSE (devices[1].trackId.has_value());
    EXPECT_EQ (devices[1].channel, "Bus");
    EXPECT_EQ (devices[1].device.channel, "Bus");
    EXPECT_FALSE (devices[2].device.role.has_value());
    EXPECT_EQ (devices[3].projectId, goneId);
    EXPECT_LT (devices[0].id, devices[1].id);

    std::map<std::int64_t, std::string> uids;
    ASSERT_EQ (TonvikPluginProjectListQueries::loadProjectUids (reader(), uids), "");
    // Unlike the list of project formats, the uids include the removed project.
    EXPECT_EQ (uids.size(), 2u);
    EXPECT_EQ (uids.count (goneId), 1u);
}

TEST_F (PluginCountQueries, CurrentDeviceCalculationsFollowTheVersionOfThisBuild)
{
    const auto version = TonvikPluginCountQueries::currentProjectDeviceCalcVersion();
    ASSERT_GT (version, 0);
    EXPECT_TRUE (TonvikPluginCountQueries::isCurrentProjectDeviceCalcVersion (version));
    // An older version does not count as current, so results of an earlier calculation are not
    // taken for valid ones.
    EXPECT_FALSE (TonvikPluginCountQueries::isCurrentProjectDeviceCalcVersion (version - 1));

    std::set<std::int64_t> current { 42 };
    ASSERT_EQ (TonvikPluginCountQueries::loadCurrentProjectDeviceCalcs (reader(), current), "");
    EXPECT_EQ (current, std::set<std::int64_t> { keptId }) << "the other project was stored without calculations";

    // Makes the stored calculation one version older than the build expects. The row is still
    // there, but the project must drop out of the set.
    exec ("UPDATE project_calcs SET calc_version = calc_version - 1 WHERE calc_name = 'project-devices'");
    ASSERT_EQ (TonvikPluginCountQueries::loadCurrentProjectDeviceCalcs (reader(), current), "");
    EXPECT_TRUE (current.empty());
}

TEST_F (PluginCountQueries, AnUnreadableTableEndsTheReadWithItsError)
{
    denyReading (reader(), "project_calcs");
    // The set starts with an entry to show that a failed read leaves it empty and not with its old
    // content.
    std::set<std::int64_t> current { 1 };
    EXPECT_NE (TonvikPluginCountQueries::loadCurrentProjectDeviceCalcs (reader(), current), "");
    EXPECT_TRUE (current.empty());
    denyReading (reader(), "");

    // A database object that was never opened has to give an error text too.
    TonvikDatabase closed;
    std::vector<TonvikPluginCountQueries::DeviceRow> devices;
    EXPECT_NE (TonvikPluginCountQueries::loadDevices (closed, devices), "");
}

TEST_F (PluginCountQueries, TheProjectListNamesTracksAndChannels)
{
    std::vector<TonvikPluginCountQueries::DeviceRow> all;
    ASSERT_EQ (TonvikPluginCountQueries::loadDevices (reader(), all), "");
    std::vector<TonvikPluginProjectListQueries::Device> devices;
    // The ids go in back to front, so the order of the result has to come from the query and not
    // from the list.
    ASSERT_EQ (TonvikPluginProjectListQueries::loadDevices (reader(), { all[2].id, all[1].id, all[0].id }, devices), "");
    ASSERT_EQ (devices.size(), 3u);
    EXPECT_EQ (devices[0].trackName, "Lead") << "ordered by position";
    EXPECT_FALSE (devices[1].trackId.has_value());
    EXPECT_EQ (devices[1].trackName, "");
    EXPECT_EQ (devices[1].channel, "Bus");
    EXPECT_EQ (devices[1].path, "/music/kept.dawproject");
    EXPECT_EQ (devices[1].sourceFormat, "dawproject");
    EXPECT_TRUE (devices[2].trackId.has_value());
    // Both this device and the one before have an empty track name, but for different reasons:
    // this one sits on a track without a name, the other on no track. trackId tells them apart.
    EXPECT_EQ (devices[2].trackName, "");
}

TEST_F (PluginCountQueries, DeviceKindsAreReadAsTheRolesAndFormatsSay)
{
    // Returns the three flags as a tuple, so one comparison checks them together. They start as
    // true, which means the query has to clear those that do not apply.
    auto kinds = [&] (std::vector<std::int64_t> ids)
    {
        TonvikPluginProjectListQueries::SoundDeviceKinds found { true, true, true };
        EXPECT_EQ (TonvikPluginProjectListQueries::loadSoundDeviceKinds (reader(), ids, found), "");
        return std::tuple { found.effects, found.auInstruments, found.otherInstruments };
    };
    auto more = project ("/music/more.dawproject", std::string (64, 'c'));
    more.devices = { deviceOf ("t1", "au", "instrument", "Keys"), deviceOf ("t1", "vst2", "instrument", "Old"),
                     deviceOf ("t1", "clap", "noteFX", "Arp") };
    store (more);
    std::vector<TonvikPluginCountQueries::DeviceRow> all;
    ASSERT_EQ (TonvikPluginCountQueries::loadDevices (reader(), all), "");
    // Four devices from SetUp and three new ones, which take the indexes 4 to 6.
    ASSERT_EQ (all.size(), 7u);

    EXPECT_EQ (kinds ({ all[0].id }), std::tuple (false, false, false)) << "a VST3 instrument sets nothing";
    EXPECT_EQ (kinds ({ all[1].id, all[2].id }), std::tuple (true, false, false)) << "a device without a role sets nothing";
    EXPECT_EQ (kinds ({ all[4].id }), std::tuple (false, true, false));
    // The VST2 instrument sets otherInstruments and the note effect sets effects, so two devices
    // can raise different flags in one call.
    EXPECT_EQ (kinds ({ all[5].id, all[6].id }), std::tuple (true, false, true));
}

TEST_F (PluginCountQueries, LongIdListsRunInChunksOfFiveHundred)
{
    std::vector<TonvikPluginCountQueries::DeviceRow> all;
    ASSERT_EQ (TonvikPluginCountQueries::loadDevices (reader(), all), "");
    // 1001 ids fill two chunks of 500 and leave one over. The first 1000 are the same id, and the
    // last one names another device.
    std::vector<std::int64_t> ids (1001, all[0].id);
    ids.back() = all[1].id;

    ParameterTrace trace (reader(), "WHERE d.id IN (");
    std::vector<TonvikPluginProjectListQueries::Device> devices;
    ASSERT_EQ (TonvikPluginProjectListQueries::loadDevices (reader(), ids, devices), "");
    // One number per statement: 500, 500 and 1 parameters.
    EXPECT_EQ (trace.parameters, (std::vector<int> { 500, 500, 1 }));
    // Repeated ids inside one IN list give their row once, but the first two chunks both find the
    // same device. With the last chunk that makes three rows.
    EXPECT_EQ (devices.size(), 3u) << "each chunk reads its rows";

    // Nothing touches the database for no ids, so even a closed connection answers.
    TonvikDatabase closed;
    // Two entries are left in on purpose: an empty id list must still clear the output, although
    // no query runs.
    devices.resize (2);
    EXPECT_EQ (TonvikPluginProjectListQueries::loadDevices (closed, {}, devices), "");
    EXPECT_TRUE (devices.empty());
    TonvikPluginProjectListQueries::SoundDeviceKinds kinds { true, true, true };
    EXPECT_EQ (TonvikPluginProjectListQueries::loadSoundDeviceKinds (closed, {}, kinds), "");
    EXPECT_FALSE (kinds.effects || kinds.auInstruments || kinds.otherInstruments);
    EXPECT_NE (TonvikPluginProjectListQueries::loadDevices (closed, { 1 }, devices), "");
}

TEST_F (PluginCountQueries, SoundChoicesTakeTheMostCommonNameOfEachPlugin)
{
    auto more = project ("/music/more.dawproject", std::string (64, 'd'));
    // For vst3:CC the name A wins by two to one. For vst3:BB the names A and B come once each. The
    // two CLAP devices have no plugin id and the same name, so they must merge into one choice.
    more.devices = { deviceOf ("t1", "vst3", "instrument", "B", "vst3:CC"), deviceOf ("t1", "vst3", "instrument", "A", "vst3:CC"),
                     deviceOf ("t1", "vst3", "instrument", "A", "vst3:CC"), deviceOf ("t1", "vst3", "instrument", "B", "vst3:BB"),
                     deviceOf ("t1", "vst3", "instrument", "A", "vst3:BB"), deviceOf ("t1", "clap", "instrument", "Free"),
                     deviceOf ("t1", "clap", "instrument", "Free"), deviceOf (std::nullopt, "au", "instrument", "No track", "au:a:b:c"),
                     deviceOf ("t1", "vst2", "instrument", "Old", "vst2:1"), deviceOf ("t1", "vst3", "audioFX", "Verb", "vst3:DD") };
    store (more);
    std::vector<TonvikPluginCountQueries::DeviceRow> all;
    ASSERT_EQ (TonvikPluginCountQueries::loadDevices (reader(), all), "");
    // All devices are asked for, including those that are no choice, so leaving them out is the
    // work of the query.
    std::vector<std::int64_t> ids;
    for (const auto& row : all)
        ids.push_back (row.id);

    std::vector<TonvikPluginProjectListQueries::SoundChoice> choices;
    ASSERT_EQ (TonvikPluginProjectListQueries::loadSoundChoices (reader(), ids, choices), "");
    // The AU and VST2 instruments, the effects and the device without a role are missing here. The
    // comparison includes the order: VST3 by plugin id, then CLAP.
    const std::vector<TonvikPluginProjectListQueries::SoundChoice> expected {
        { "vst3", "vst3:AA", "Synth", "Maker" }, // the removed project's row is not read
        { "vst3", "vst3:BB", "A", "Maker" }, // a tie goes to the smaller name
        { "vst3", "vst3:CC", "A", "Maker" },
        { "clap", "", "Free", "Maker" },
    };
    EXPECT_EQ (choices, expected);

    // The same ids and devices remain, and the choices still hold the four entries from before, so
    // the second read has to empty them.
    exec ("UPDATE projects SET available = 0");
    ASSERT_EQ (TonvikPluginProjectListQueries::loadSoundChoices (reader(), ids, choices), "");
    EXPECT_TRUE (choices.empty()) << "only available projects";
}
} // namespace tonvik::test
