#pragma once

#include <cstdint>
#include <string>

/** One stored choice of a file for a missing sample (a row of user_sample_choices): the
    file that was looked up under `lookupPath` with `lookupSize` is stood in for by
    `chosenPath`, in every project or in one project only.

    This is the one record of a choice everywhere: the library's SampleChoices stores and
    loads it, and the scan's choice keys and choice table carry the same type. Texts are
    UTF-8 bytes exactly as stored, so keys compare byte by byte. The key of a choice is
    (scope, lookupPath, lookupSize); the library holds at most one choice per key. The
    row's creation time is written by the library and not carried here. */
struct SampleChoice
{
    /** Chosen by the user. */
    static constexpr const char* byHand = "von_hand";
    /** Found in the folder of a file the user chose. */
    static constexpr const char* sameFolder = "gleicher_ordner";

    /** Row id; 0 while the choice is not (or not newly) stored. */
    std::int64_t id = 0;
    /** Empty: the choice applies in every project; otherwise the uid of its one project. */
    std::string scope;
    /** The sample path exactly as the project stores it. */
    std::string lookupPath;
    /** The size the project stores, as decimal text, or empty when it stores none. */
    std::string lookupSize;
    /** The file that stands in: a full path with "/" as separator. */
    std::string chosenPath;
    /** byHand or sameFolder. */
    std::string rule;
    /** The user action the choice belongs to; an action's choices are undone together. */
    std::int64_t actionId = 0;

    bool operator== (const SampleChoice&) const = default;
};
