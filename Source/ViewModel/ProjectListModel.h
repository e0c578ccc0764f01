#pragma once

#include "ViewModel/ProjectPluginCountView.h"
#include "ViewModel/ProjectRowView.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace TonvikQueries
{
struct ProjectRow;
}

/** The library's project rows as the project table and tree show them: every cell made once
    per load, one order of all rows by the chosen column and one restricted to the search
    matches, with the plugin and MIDI counts carried into their cells. A plain value class;
    message thread only. */
class ProjectListModel
{
public:
    /** Column ids; the project table's header uses the same ids. */
    enum Column : int
    {
        Master = 1,
        Name = 2,
        Key = 3,
        Tempo = 4,
        TimeSignature = 5,
        Edited = 6,
        Daw = 7,
        Version = 8,
        Content = 9,
        Plugins = 10,
        Samples = 11,
        Midi = 12
    };

    /** What rows are compared by; never shown. One per row, at the row's index. */
    struct SortKey
    {
        std::int64_t id = 0;
        juce::String path;
        /** Display name, else title, else the file name without extension. */
        juce::String name;
        juce::String dawName;
        juce::String dawVersion;
        /** The declared key, else the song key. */
        juce::String key;
        std::optional<double> tempo;
        std::optional<double> timeSignatureNumerator;
        std::optional<double> timeSignatureDenominator;
        std::int64_t sourceModified = 0;
        bool pluginCountKnown = false;
        std::int32_t pluginCount = 0;
        std::int32_t pluginMissing = 0;
        /** Samples plus the missing samples that are not among them. */
        std::int64_t sampleTotal = 0;
        std::optional<std::int32_t> midiCount;
        bool tempoAutomated = false;
        bool timeSignatureAutomated = false;
    };

    ProjectListModel() = default;

    /** Replaces all rows; keeps the search matches and both counts and applies the counts to
        the new rows. Both orders then list the rows as given: the caller sorts next. */
    void setRows (const std::vector<TonvikQueries::ProjectRow>& rows);

    /** Sorts all rows by the column (rows without a value last in both directions, ties by
        path) and then re-applies the search matches. */
    void sortBy (Column column, bool ascending);

    /** Engaged: only rows whose project id is in the set stay visible. */
    void setProjectMatches (std::optional<std::set<std::int64_t>> matches);
    bool isNameFilterActive() const noexcept { return projectMatches.has_value(); }

    /** Rewrites the plugin cells and plugin sort keys of every row from the counts. */
    void setPluginCounts (std::map<std::int64_t, ProjectPluginCountView> counts);

    /** Rewrites the MIDI cells: "–" without counts, else the project's count or 0. */
    void setMidiCounts (std::optional<std::map<std::int64_t, int>> counts);

    /** Visible rows (sorted, search applied). `row` takes 0 to size() - 1. */
    int size() const noexcept { return (int) visibleOrder.size(); }
    const ProjectRowView& row (int i) const { return rows[(size_t) visibleOrder[(size_t) i]]; }
    std::vector<ProjectRowView> orderedRows() const;
    /** All rows in the sorted order, search ignored. */
    std::vector<ProjectRowView> unfilteredRows() const;
    /** The same without copies: `unfilteredRow` takes 0 to unfilteredSize() - 1. */
    int unfilteredSize() const noexcept { return (int) order.size(); }
    const ProjectRowView& unfilteredRow (int i) const { return rows[(size_t) order[(size_t) i]]; }

    /** The first row with exactly this uid. */
    std::optional<ProjectRowView> rowForUid (const juce::String& uid) const;

    /** Per non-empty format key, the rows whose uid is in the set. */
    std::map<juce::String, int> sourceFormatCounts (const std::set<juce::String>& uids) const;

    /** Change one field of the first row with that uid; nothing else moves. */
    void setFavoriteForUid (const juce::String& uid, bool favorite);
    void setLastOpenedForUid (const juce::String& uid, std::int64_t millis);

    /** Ids 2 to 8 and 10 to 12. */
    static bool isSortable (int id) noexcept;

    /** The content cell's texts: "1 track, 3 samples" and "2 scenes, 12 clips", each count in
        its form and the language's way of writing it. */
    static juce::String contentText (std::int64_t tracks, std::int64_t samples);
    static juce::String detailText (std::int64_t scenes, std::int64_t clips);
    static juce::String missingText (std::int64_t missing, std::int64_t total);

private:
    /** Where each row's texts stand among all rows' (equal texts share a rank), so that a
        sort compares integers instead of texts. Parallel to `rows`. */
    struct TextRanks
    {
        int path = 0, name = 0, key = 0, dawName = 0, dawVersion = 0;
    };

    void rankTexts();
    std::vector<ProjectRowView> copiesOf (const std::vector<int>& indexes) const;
    ProjectRowView* firstRowWithUid (const juce::String& uid);
    void applyPluginCells (size_t index);
    void rebuildVisibleOrder();

    std::vector<ProjectRowView> rows;
    std::vector<SortKey> sortKeys;
    std::vector<TextRanks> ranks;
    std::vector<int> visibleOrder;
    std::vector<int> order;
    std::optional<std::set<std::int64_t>> projectMatches;
    std::map<std::int64_t, ProjectPluginCountView> pluginCounts;
    std::optional<std::map<std::int64_t, int>> midiCounts;
};
