#pragma once

#include "Core/Music/Bands.h"
#include "Core/Music/Value.h"
#include "Library/Queries/FilterStudio/QueriesStudio.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/** Every outer clip of the library as the Filter studio snapshot read it, folded into groups of
    clips that play the same notes (the "patterns" of the studio), with the questions the studio
    asks of them: which groups pass the filters and in which order, how many groups each filter
    choice would show, why groups were hidden, which clips a word search brings in, and which
    clips sound alike.

    A plain value without locks: the snapshot loader fills it on its thread, afterwards only the
    message thread touches it. A stored value counts only when its project records the
    calculation that made it at the version this program computes now; otherwise the value is
    absent with the reason "Rechenweg <label> nicht vermerkt". */
class FilterStudioModel
{
public:
    struct Group
    {
        /** The smallest member clip id; names the group everywhere. */
        std::int64_t id = 0;

        /** In row order. */
        std::vector<std::int64_t> clipIds;
        std::int32_t projectCount = 0;

        /** The name of the member with the smallest clip id. */
        std::string name;

        /** The first member's content kind: "notes", "audio" or empty. */
        std::string content;
        std::set<std::string> daws;
        tonvik::Value<tonvik::LengthBand> length;
        tonvik::Value<tonvik::PitchBand> pitch;

        /** Beats per minute. */
        tonvik::Value<double> tempo;
        tonvik::Value<std::string> key;

        /** The union of the members' key masks: bit = tonic, plus 12 for minor. */
        tonvik::Value<std::uint64_t> keyFits;
        std::set<std::int64_t> projects;

        /** Members whose clip is switched off in its project. */
        std::int32_t mutedCount = 0;

        /** The union of the members' label bits; 0 unless typeKnown. */
        std::uint32_t typeBits = 0;

        /** Every member's project records the current type labels. */
        bool typeKnown = true;

        /** Every member is known to hold no note. */
        bool empty = false;
    };

    /** What the user and the result builders chose. The default is the state a reset of all
        filters gives: nothing set. */
    struct Filters
    {
        /** Only groups of this content kind; set by the result builders, never stored. */
        std::optional<std::string> content;

        /** A key text as keyNameText writes it; the group's key mask must hold that key. */
        std::optional<std::string> key;

        /** A DAW key; a member must come from it. */
        std::optional<std::string> program;

        /** Length band 0 to 6. */
        std::optional<std::int32_t> length;

        /** Pitch band 0 to 3. */
        std::optional<std::int32_t> pitch;

        /** An exact tempo in beats per minute. */
        std::optional<double> tempo;

        /** The chosen plugin; the controller turns it into projectIds. */
        std::optional<std::string> plugin;

        /** 0 any use, 1 as instrument, 2 as audio effect. */
        std::int32_t pluginRole = 0;

        /** Only plugins that are not installed. */
        bool pluginMissing = false;

        /** Band 0 to 4 of tonvik::tempoBand. With tempo also set, either match passes. */
        std::optional<std::int32_t> tempoBand;

        /** Only groups found in at least two projects. */
        bool several = false;
        bool hideUnnamed = false;

        /** The clip ids of the word search (clipIdsForSearch), in force with searchActive. */
        std::set<std::int64_t> searchClipIds;

        /** The projects the plugin filter allows, in force with projectsActive. */
        std::set<std::int64_t> projectIds;
        bool projectsActive = false;
        bool searchActive = false;

        /** The similar-clip view: the group ids it allows with their score, in force with
            similarActive. */
        std::map<std::int64_t, std::int32_t> similarScores;
        bool similarActive = false;

        /** Chosen label bits, each of its own axis only. */
        std::uint32_t instrumentTypes = 0;
        std::uint32_t roleTypes = 0;
        std::uint32_t containsTypes = 0;

        /** Also show items without instrument or role. */
        bool noType = false;

        /** One-shot and loop bits; samples only. */
        std::uint32_t formTypes = 0;

        /** Also show groups without notes; never stored. */
        bool showEmpty = false;

        bool operator== (const Filters&) const = default;
    };

    /** Stored as its number. Every order breaks ties by ascending group id. */
    enum class Sort : std::int32_t
    {
        mostUsed = 0,      ///< more member clips first
        name = 1,          ///< byte order
        shortestFirst = 2, ///< groups with a length first
        longestFirst = 3,  ///< groups with a length first
        similarity = 4,    ///< higher similarScores first
        newestFirst = 5,   ///< group id here; the result builder orders by date
        oldestFirst = 6
    };

    /** How many groups each filter choice would show, and why groups were hidden; filled by
        select. Every count beside a choice ignores the filter of its own section. Maps hold
        only entries of at least 1. */
    struct Counts
    {
        std::map<std::string, std::int32_t> contents;

        /** By the keys of lengthBandKey and pitchBandKey. */
        std::map<std::string, std::int32_t> lengths;
        std::map<std::string, std::int32_t> pitches;

        /** By the shortest text of the tempo. */
        std::map<std::string, std::int32_t> tempos;

        /** By every key of the group's key mask. */
        std::map<std::string, std::int32_t> keys;

        /** By every DAW key of the group. */
        std::map<std::string, std::int32_t> programs;

        /** "yes" for groups of two or more projects, else "no". */
        std::map<std::string, std::int32_t> several;
        std::int32_t unnamed = 0;
        std::map<std::int32_t, std::int32_t> tempoBands;

        /** Groups hidden only because a filtered value is absent, and the same groups by the
            first such value in the order pitch, length, tempo, key. */
        std::int32_t missingTotal = 0;
        std::int32_t missingLength = 0;
        std::int32_t missingPitch = 0;
        std::int32_t missingTempo = 0;
        std::int32_t missingKey = 0;

        /** Groups without notes that would pass but are hidden. */
        std::int32_t emptyHidden = 0;

        /** Items by label, see countType and countForm. */
        std::map<std::string, std::int32_t> types;
        std::int32_t untyped = 0;
        std::int32_t typed = 0;
        std::int32_t typeTotal = 0;
        std::int32_t typeNotRead = 0;
        std::int32_t withForm = 0;
        std::int32_t formTotal = 0;

        /** The projects of every group that passes all filters but the project filter: what
            the plugin choices count. */
        std::set<std::int64_t> projects;

        bool operator== (const Counts&) const = default;
    };

    struct SimilarHit
    {
        std::int64_t clipId = 0;
        float score = 0.0f;

        /** The score compared the rhythm alone. */
        bool rhythmOnly = false;

        bool operator== (const SimilarHit&) const = default;
    };

    //==============================================================================
    /** In the order received (clip id order); a row keeps its position. */
    std::vector<TonvikStudioQueries::ClipRow> rows;

    /** The snapshot's projects, moved in by the controller for the result builders; the
        model itself never reads them. */
    std::vector<TonvikStudioQueries::ProjectName> projectNames;

    /** Per project the calculation names it records at their current version. */
    std::unordered_map<std::int64_t, std::unordered_set<std::string>> currentCalcs;

    /** Rebuilt by every regroup. */
    std::vector<Group> groups;

    //==============================================================================
    /** Takes the rows over, keeps of each project's calculations those at the version in
        code, and groups (regroup). */
    void setRows (std::vector<TonvikStudioQueries::ClipRow> newRows,
                  const std::vector<TonvikStudioQueries::ProjectCalcs>& calcs, bool grouped);

    /** Whether the project records the calculation at its current version; false for a
        project the model does not know. */
    bool recorded (std::int64_t projectId, std::string_view calculation) const;

    /** Rebuilds groups from rows. With grouped, clips of one current fingerprint share a
        group; otherwise, and for clips without one, every clip is a group of its own. */
    void regroup (bool grouped);

    /** The groups that pass the filters in the sort's order; counts is reset and filled. The
        pointers stay valid until the next regroup or setRows. */
    std::vector<const Group*> select (const Filters& filters, Sort sort, Counts& counts) const;

    /** What selectAudio gives besides the counts. */
    struct AudioSelection
    {
        /** Positions in the items of those that pass the filters, in the sort's order. */
        std::vector<std::size_t> listed;

        /** The listed items' clips and instrument uses. */
        std::int64_t clips = 0;
        std::int64_t instruments = 0;

        /** Items that pass the project filter and have a key, whatever else they fail. */
        std::int32_t keyKnown = 0;
    };

    /** The studio's audio files (one item per sample key; the item at position i has the id
        -(i + 1)) that pass the filters, in the sort's order; counts is reset and filled with
        programs, keys, types, forms, the "yes" of several, missingKey and projects, each count
        ignoring its own filter. An item's DAW keys are the applications of its projects; with
        searchActive an item needs a search hit that links its sample key. "Name" compares
        file names naturally, the lengths compare header durations, and "Similarity" falls to
        "Most used"; ties fall to the sample key, under "Name" to the items' order. The content,
        length, pitch, tempo, name and empty filters do not apply to files. */
    static AudioSelection selectAudio (const std::vector<TonvikStudioQueries::AudioReference>& items,
                                       const std::map<std::int64_t, std::string>& projectApplications,
                                       const std::set<std::int64_t>& searchHits,
                                       const TonvikStudioQueries::KeysByItem& sampleKeysByHit, const Filters& filters,
                                       Sort sort, Counts& counts);

    /** An audio file's uses: its clips and its instrument uses. */
    static std::int64_t audioUses (const TonvikStudioQueries::AudioReference& item) noexcept
    {
        return item.clipCount + item.instrumentCount;
    }

    /** Every member clip id of every group with at least one member among the hits, so that a
        hit brings in every clip that plays the same notes. */
    std::set<std::int64_t> clipIdsForSearch (const std::set<std::int64_t>& hits) const;

    /** The clips of rows that score at least minScore against clipId, best first and equal
        scores by ascending clip id; never the clip itself, nor rows without features. Empty
        when no row carries clipId or it has no features. Asks cancelled (when given) every 64
        rows; when it answers true, the hits found so far come back unsorted. Any thread. */
    static std::vector<SimilarHit> similarClips (std::int64_t clipId,
                                                 const std::vector<TonvikStudioQueries::SimilarityRow>& rows,
                                                 float minScore, const std::function<bool()>& cancelled);

    /** The key under which Counts files a band: "Under 1 bar", "1", "2", "3-4", "5-8",
        "9-16", "More"; "One pitch", "Low", "Middle", "High". */
    static std::string_view lengthBandKey (tonvik::LengthBand band) noexcept;
    static std::string_view pitchBandKey (tonvik::PitchBand band) noexcept;

    //==============================================================================
    // The type chips' rules; any thread.

    /** The bit of a label of the type table, 0 for any other word. */
    static std::uint32_t typeBit (std::string_view label) noexcept;

    /** The bits of every label of the type table among the labels. */
    static std::uint32_t typeBits (const std::vector<TonvikStudioQueries::Label>& labels) noexcept;

    /** Whether an item's label bits pass the instrument, role, contains and no-type choices.
        Bits of an item whose type was not computed count as none. */
    static bool typeOk (const Filters& filters, std::uint32_t bits, bool typeKnown) noexcept;

    /** Adds an item to the label counts beside the chips and to the typed, untyped, total and
        not-read counts. */
    static void countType (const Filters& filters, std::uint32_t bits, bool typeKnown, Counts& counts);

    /** Whether a sample's bits pass the one-shot and loop choices. */
    static bool formOk (const Filters& filters, std::uint32_t bits) noexcept;

    /** Adds a sample to the form label counts, formTotal and withForm. */
    static void countForm (std::uint32_t bits, Counts& counts);

private:
    /** The labels whose chip count an item adds to: an instrument chip's count ignores the
        instrument choice, a role chip's the role choice, and a drum sound's count is what
        would remain with that sound required too. */
    static std::uint32_t countedTypeLabels (const Filters& filters, std::uint32_t bits, bool typeKnown) noexcept;

    static void countTypeTotals (std::uint32_t bits, bool typeKnown, Counts& counts) noexcept;
};
