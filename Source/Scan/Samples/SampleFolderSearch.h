#pragma once

#include "Core/Model/Project.h"
#include "Core/Data/XmlNode.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/** The search for the missing samples of one project read: the user's own choice for a
    sample first, then the sample-folder index. It remembers every answer for the rest of the
    read, so the reader can redirect paths in its tree and record finds, match counts and
    choices whose file has gone. Each distinct question reaches the index or the table once.
    Lives for one read, on the reading thread; no locks. Nothing fails: a missing index or
    table, an incomplete index or a gone choice all leave the reference missing. */
class SampleFolderSearch
{
public:
    /** The user's choice that answered a key. */
    struct ChoiceAnswer
    {
        std::int64_t choiceId = 0;
        std::string path;

        /** The chosen path was absolute and a file existed there when first asked. */
        bool exists = false;
    };

    /** The choice key as a missing sample stores it. */
    struct Lookup
    {
        std::string path;
        std::string size;

        /** Empty for a key valid in every project; else the search's scope, or "project"
            when the project has none yet. */
        std::string scope;
    };

    /** How many sample-folder files fitted a question, and whether the folders were asked. */
    struct Matches
    {
        std::int32_t count = 0;
        bool searched = false;
    };

    /** Either pointer may be null. `scope` is the stored project's uid, empty for a new path. */
    SampleFolderSearch (SampleFolders* folders, const SampleChoiceTable* choices, std::string scope);

    /** The path to use for a missing sample, empty when none: the user's choice for the key
        decides when there is one (also when its file is gone), else the sample folders.
        An answer to a question without a size is remembered as the redirect of `text`. */
    std::string ask (const std::string& text, std::optional<std::int64_t> size, const SampleChoiceKey& key);

    /** Asks for every reference of the read that is not merged, by its stored path without a
        size; true when any question of this search found a file. */
    bool askAll (const std::vector<tonvik::MissingSampleRef>& refs);

    /** Only the user's choice for the reference, for readers that resolve paths themselves:
        true when it names an existing file, which becomes the redirect of the reference's
        lookup path. Always false for a merged reference. */
    bool askChoiceOnly (const tonvik::MissingSampleRef& ref, const std::vector<tonvik::MissingSampleRef>& refs);

    /** True when another reference of the read has the same stored path but another lookup
        path: no single choice of the user can then apply to it. */
    static bool merged (const tonvik::MissingSampleRef& ref, const std::vector<tonvik::MissingSampleRef>& refs);

    /** The choice key of a reference; an empty key for a merged one. */
    static SampleChoiceKey choiceKey (const tonvik::MissingSampleRef& ref, const std::vector<tonvik::MissingSampleRef>& refs);

    /** The cached choice answer for the key; never asks the table. */
    std::optional<ChoiceAnswer> choiceFor (const SampleChoiceKey& key) const;

    /** The id of the user's choice for the key when its chosen file was gone. */
    std::optional<std::int64_t> goneChoice (const SampleChoiceKey& key) const;

    Lookup lookupFor (const SampleChoiceKey& key) const;

    /** What the sample folders said to the same question; (0, false) when they were not asked. */
    Matches matches (const std::string& text, std::optional<std::int64_t> size) const;

    /** The file the sample folders found for the same question, if they were asked and found one. */
    std::optional<std::string> findFor (const std::string& text, std::optional<std::int64_t> size) const;

    /** The same find with the sample folder that holds it and the rule that matched. */
    std::optional<tonvik::SampleFolderFind> folderFindFor (const std::string& text, std::optional<std::int64_t> size) const;

    /** The path found for an asked text during this read, else the text itself. */
    std::string redirected (const std::string& text) const;

    /** When anything was found, rewrites the "path" of every File element whose "external" is
        exactly "true" and whose path was redirected. */
    void renameFiles (tonvik::XmlNode& tree) const;

    /** Appends to the project the sample-folder finds of this read, then the choice finds
        whose files exist, each path once; a second call adds nothing. */
    void addFinds (tonvik::Project& project) const;

private:
    std::optional<std::string> askChoice (const SampleChoiceKey& key);
    std::string askFolders (const std::string& text, std::optional<std::int64_t> size);

    SampleFolders* folders;
    const SampleChoiceTable* choices;
    std::string scope;

    // Ordered by the text, then the size with no size first.
    std::map<std::pair<std::string, std::optional<std::int64_t>>, SampleFolders::Answer> folderAnswers;
    std::map<std::pair<std::string, std::string>, ChoiceAnswer> choiceAnswers;
    std::map<std::string, std::string> redirects;
    bool anyFound = false;
};

/** Rewrites the "path" of every File element whose "external" is exactly "true" and whose path
    is a key of `renames` to that key's value. */
void renameExternalFiles (tonvik::XmlNode& tree, const std::map<std::string, std::string>& renames);
