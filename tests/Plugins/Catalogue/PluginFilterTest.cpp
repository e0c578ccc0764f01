/*
 * Runs the project filter over five projects with a count entry and one id without, and compares
 * the ids that pass as one text. The filter state chooses the rule, while the counts and the map
 * from plugin key to projects supply the facts. The second test covers the helpers for the missing
 * filter's state and the format labels.
 */
#include "Plugins/Catalogue/PluginFilter.h"

#include <gtest/gtest.h>

using namespace tonvik;

TEST (PluginFilter, ProjectsPassByTheirCounts)
{
    using Kind = ProjectPluginFilterState::Kind;
    std::map<std::int64_t, PluginCount> counts;
    counts[1] = { true, true, 3, 1, { "Lost" }, { { "lost", "" } } };
    counts[2] = { true, true, 2, 0, {}, {} };
    counts[3] = { true, false, 4, 2, { "A", "B" }, { { "a", "" }, { "b", "" } } };
    // The first flag is false, so this count is not known, unlike that of project 5, which is
    // known to be 0. Neither passes as a project with a plugin list.
    counts[4] = { false, false, 0, 0, {}, {} };
    counts[5] = { true, true, 0, 0, {}, {} };
    const std::map<std::string, std::set<std::int64_t>> users { { "synth|", { 1, 3, 4 } } };

    struct Case
    {
        Kind kind;
        bool checked;
        const char* key;
        const char* passing;
    };
    const Case cases[] = {
        { Kind::None, false, "", "1 2 3 4 5 -1" },
        { Kind::WithPluginList, false, "", "1 2 3" },
        // Unchecked, the missing filter lets everything through, a project without count too.
        { Kind::MissingPlugins, false, "", "1 2 3 4 5 -1" },
        // 3 has a device that cannot be told beside its missing ones: those still count.
        { Kind::MissingPlugins, true, "", "1 3" },
        // A project whose count is not known is no user, even when listed under the key.
        { Kind::OnePlugin, true, "synth|", "1 3" },
        { Kind::OnePlugin, true, "other|", "" },
    };
    for (const auto& c : cases)
    {
        ProjectPluginFilterState filter;
        filter.kind = c.kind;
        filter.canCheckInstalled = c.checked;
        filter.pluginKey = c.key;
        juce::StringArray passing;
        for (const std::int64_t id : { 1, 2, 3, 4, 5, -1 })
            if (projectMatchesPluginFilter (filter, id, counts, users))
                passing.add (juce::String (id));
        EXPECT_EQ (passing.joinIntoString (" "), c.passing) << (int) c.kind << " " << c.key;
    }
}

TEST (PluginFilter, MissingStateAndFormatLabels)
{
    // In these cases a true first argument gives 0; otherwise 2 needs the second to be true and
    // the third false, and the rest gives 1.
    EXPECT_EQ (missingPluginFilterState (false, false, false), 1);
    EXPECT_EQ (missingPluginFilterState (false, true, false), 2);
    EXPECT_EQ (missingPluginFilterState (false, true, true), 1);
    EXPECT_EQ (missingPluginFilterState (true, true, false), 0);

    // Labels come in a fixed order, not that of the input, and formats without a label are left
    // out.
    EXPECT_EQ (pluginTooltipFormats ({ "au", "vst2", "builtin" }), "VST2, AU");
    EXPECT_EQ (pluginTooltipFormats ({ "clap", "vst3" }), "VST3, CLAP");
    EXPECT_EQ (pluginTooltipFormats ({ "builtin", "unknown" }), "");
}
