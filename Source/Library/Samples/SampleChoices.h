#pragma once

#include "Library/Samples/SampleChoice.h"
#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

/** The operations on the user's sample choices (table user_sample_choices).

    The writing ones (save, saveFollowFind, nextActionId followed by save, forget,
    forgetAction) change the user's own data and are the body of a WriteQueue job of the
    UserData class, on the writer connection inside the job's transaction, so one job's
    nextActionId and save cannot interleave with another writer. The reading ones run on
    the caller's connection (the library's reader on the message thread) and see the last
    committed state. Each returns an error text, empty on success; output lists are empty
    after a failure.
*/
namespace SampleChoices
{
/** A missing sample of a project that carries a look-up (a row of missing_samples). */
struct MissingKey
{
    std::int64_t id = 0;
    std::string fileName;
    std::string expectedPath;
    std::string lookupPath;
    std::string lookupSize;
    std::string lookupScope;

    bool operator== (const MissingKey&) const = default;
};

/** Every choice, ordered by id. */
juce::String loadAll (TonvikDatabase& database, std::vector<SampleChoice>& choices);

/** Stores the choice under its key; an existing choice of the key keeps its id and
    creation time and takes the chosen path, rule and action id. Sets choice.id to the
    row's id. */
juce::String save (TonvikDatabase& database, SampleChoice& choice);

/** Stores the choice only when its key has none yet, setting choice.id to the new row;
    otherwise the stored choice stays as it is and choice.id becomes 0 (a success). */
juce::String saveFollowFind (TonvikDatabase& database, SampleChoice& choice);

/** The action id of a new user action: the larger of the largest stored one plus 1 and the
    current time in milliseconds since 1970, so ids grow strictly. */
juce::String nextActionId (TonvikDatabase& database, std::int64_t& actionId);

/** Deletes the choice; an id that does not exist is no error. */
juce::String forget (TonvikDatabase& database, std::int64_t id);

/** Deletes every choice of the action and hands them back, ordered by id, so the caller can
    report or restore them. */
juce::String forgetAction (TonvikDatabase& database, std::int64_t actionId, std::vector<SampleChoice>& forgotten);

/** The paths of the available projects the user has not removed that a set of choices
    concerns: a missing sample under a choice's look-up path and size (in any project for a
    choice without scope, else in its one project), or a sample or missing sample placed
    by the choice. Each path once, in ascending order (by code point, case-sensitive). */
juce::String affectedProjectPaths (TonvikDatabase& database, const std::vector<SampleChoice>& choices,
                                   juce::StringArray& paths);

/** The paths of every project with a sample placed by one of the choices, removed or
    unavailable ones included; each once, in ascending order. */
juce::String appliedProjectPaths (TonvikDatabase& database, const std::vector<SampleChoice>& choices,
                                  juce::StringArray& paths);

/** The project's missing samples that carry a look-up path, ordered by id. */
juce::String missingKeysOf (TonvikDatabase& database, std::int64_t projectId, std::vector<MissingKey>& keys);
} // namespace SampleChoices
