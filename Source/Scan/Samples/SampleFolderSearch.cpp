/*
 * Finds replacements for the missing samples of one project read and carries them into its tree
 * and project. ask puts the user's choice before the folder index, and the two private helpers
 * cache what they learn. A file found for a question without a size also becomes a redirect. The
 * getters for choices, matches and finds read those caches without asking anything, so the
 * questions must come first, and renameFiles and addFinds belong after them.
 */
#include "Scan/Samples/SampleFolderSearch.h"

#include "Scan/Samples/SampleHead.h"

#include <juce_core/juce_core.h>

#include <algorithm>

SampleFolderSearch::SampleFolderSearch (SampleFolders* sampleFolders, const SampleChoiceTable* choiceTable, std::string projectScope)
    : folders (sampleFolders), choices (choiceTable), scope (std::move (projectScope))
{
}

// The result has three states: nothing when no choice applies, an empty text when one applies but
// its file is gone, and otherwise the chosen path. ask goes on to the folders only in the first
// state.
std::optional<std::string> SampleFolderSearch::askChoice (const SampleChoiceKey& key)
{
    if (choices == nullptr || key.path.empty())
        return std::nullopt;

    auto cached = choiceAnswers.find ({ key.path, key.size });
    if (cached == choiceAnswers.end())
    {
        const auto* row = choices->find (scope, key);
        if (row == nullptr)
            return std::nullopt;
        ChoiceAnswer answer;
        answer.choiceId = row->id;
        answer.path = row->chosenPath;
        // The stored path is tested before a juce::File is made from it, since that class expects
        // an absolute path. The outcome is cached, so a file that appears or vanishes later in the
        // read does not change the answer.
        answer.exists = ProjectScan::storedPathHere (answer.path)
                     && juce::File (ProjectScan::pathKey (answer.path)).existsAsFile();
        cached = choiceAnswers.emplace (std::make_pair (key.path, key.size), std::move (answer)).first;
    }
    // A choice whose file is gone still ends the question: the user's word beats the folders.
    return cached->second.exists ? cached->second.path : std::string();
}

std::string SampleFolderSearch::askFolders (const std::string& text, std::optional<std::int64_t> size)
{
    if (folders == nullptr)
        return {};
    auto cached = folderAnswers.find ({ text, size });
    // Answers of every kind are cached, not just finds, so that matches can later report how many
    // files fitted a question that stayed open.
    if (cached == folderAnswers.end())
        cached = folderAnswers.emplace (std::make_pair (text, size), folders->find (text, size)).first;
    return cached->second.kind == SampleFolders::Kind::found ? cached->second.path : std::string();
}

std::string SampleFolderSearch::ask (const std::string& text, std::optional<std::int64_t> size, const SampleChoiceKey& key)
{
    std::string found;
    if (auto choice = askChoice (key))
        found = std::move (*choice);
    else
        found = askFolders (text, size);

    if (! found.empty())
    {
        anyFound = true;
        // Redirects are keyed by the text alone. If "kick.wav" were asked with sizes 100 and 200
        // and gave two files, one redirect could not serve both, so questions with a size are left
        // out.
        if (! size)
            redirects.try_emplace (text, found);
    }
    return found;
}

bool SampleFolderSearch::merged (const tonvik::MissingSampleRef& ref, const std::vector<tonvik::MissingSampleRef>& refs)
{
    // References with path "kick.wav" and lookup paths "a/kick.wav" and "b/kick.wav" are both
    // merged; two with equal lookup paths are not. A reference may stand in the list itself,
    // because its own lookup path never differs from itself.
    return std::any_of (refs.begin(), refs.end(), [&] (const auto& other)
                        { return other.path == ref.path && other.lookupPath != ref.lookupPath; });
}

SampleChoiceKey SampleFolderSearch::choiceKey (const tonvik::MissingSampleRef& ref, const std::vector<tonvik::MissingSampleRef>& refs)
{
    // The empty key gets no choice from askChoice and an empty result from lookupFor, so callers
    // need no special case for merged references.
    if (merged (ref, refs))
        return {};
    return SampleChoiceKey::of (ref.lookupPath, "");
}

bool SampleFolderSearch::askAll (const std::vector<tonvik::MissingSampleRef>& refs)
{
    for (const auto& ref : refs)
        if (! merged (ref, refs))
            ask (ref.path, std::nullopt, choiceKey (ref, refs));
    return anyFound;
}

bool SampleFolderSearch::askChoiceOnly (const tonvik::MissingSampleRef& ref, const std::vector<tonvik::MissingSampleRef>& refs)
{
    if (merged (ref, refs))
        return false;
    const auto answer = askChoice (SampleChoiceKey::of (ref.lookupPath, ""));
    if (! answer || answer->empty())
        return false;
    // ask files a redirect under the question's text, but this one goes under the lookup path.
    // redirected and renameFiles therefore match it only by that spelling.
    redirects.try_emplace (ref.lookupPath, *answer);
    anyFound = true;
    return true;
}

std::optional<SampleFolderSearch::ChoiceAnswer> SampleFolderSearch::choiceFor (const SampleChoiceKey& key) const
{
    // A key that was never asked and a key without a choice look the same here, because only
    // choices that exist are cached.
    const auto cached = choiceAnswers.find ({ key.path, key.size });
    if (cached == choiceAnswers.end())
        return std::nullopt;
    return cached->second;
}

std::optional<std::int64_t> SampleFolderSearch::goneChoice (const SampleChoiceKey& key) const
{
    const auto answer = choiceFor (key);
    if (answer && ! answer->exists)
        return answer->choiceId;
    return std::nullopt;
}

SampleFolderSearch::Lookup SampleFolderSearch::lookupFor (const SampleChoiceKey& key) const
{
    if (key.path.empty())
        return {};
    if (key.anyProject)
        return { key.path, key.size, {} };
    // The word "project" stands in while there is no uid: an empty scope here would read as a key
    // valid in every project.
    return { key.path, key.size, scope.empty() ? std::string ("project") : scope };
}

SampleFolderSearch::Matches SampleFolderSearch::matches (const std::string& text, std::optional<std::int64_t> size) const
{
    const auto cached = folderAnswers.find ({ text, size });
    if (cached == folderAnswers.end())
        return {};
    return { cached->second.count, cached->second.searched };
}

std::optional<std::string> SampleFolderSearch::findFor (const std::string& text, std::optional<std::int64_t> size) const
{
    if (auto find = folderFindFor (text, size))
        return std::move (find->path);
    return std::nullopt;
}

std::optional<tonvik::SampleFolderFind> SampleFolderSearch::folderFindFor (const std::string& text,
                                                                           std::optional<std::int64_t> size) const
{
    const auto cached = folderAnswers.find ({ text, size });
    // A question that was asked but matched no file, or several, gives nothing here, just like one
    // that was never asked.
    if (cached == folderAnswers.end() || cached->second.kind != SampleFolders::Kind::found)
        return std::nullopt;
    return tonvik::SampleFolderFind { cached->second.path, cached->second.folder, cached->second.rule };
}

std::string SampleFolderSearch::redirected (const std::string& text) const
{
    const auto found = redirects.find (text);
    // Looks up once and does not follow chains: a found path that is itself a redirected text
    // comes back as it is.
    return found == redirects.end() ? text : found->second;
}

void SampleFolderSearch::renameFiles (tonvik::XmlNode& tree) const
{
    // anyFound can be true while there are no redirects, when every find came from a question with
    // a size. renameExternalFiles then returns at once.
    if (anyFound)
        renameExternalFiles (tree, redirects);
}

void renameExternalFiles (tonvik::XmlNode& tree, const std::map<std::string, std::string>& renames)
{
    if (renames.empty())
        return;

    // Iterative, so a deep tree cannot exhaust the stack.
    std::vector<tonvik::XmlNode*> pending { &tree };
    // Nodes are taken from the back, so the last child is visited first; the order does not
    // matter, since each node is rewritten on its own. The stored pointers stay valid because only
    // attribute values change during the walk, not the lists of children.
    while (! pending.empty())
    {
        auto* node = pending.back();
        pending.pop_back();
        if (node->name == "File")
        {
            const auto* external = node->findAttribute ("external");
            if (external != nullptr && *external == "true")
                for (auto& [name, value] : node->attributes)
                    if (name == "path")
                        if (const auto found = renames.find (value); found != renames.end())
                            value = found->second;
        }
        for (auto& child : node->children)
            pending.push_back (&child);
    }
}

void SampleFolderSearch::addFinds (tonvik::Project& project) const
{
    // Named entries rather than structured bindings: clang 14, which builds the fuzz targets,
    // lets no lambda capture a binding.
    for (const auto& entry : folderAnswers)
    {
        const auto& answer = entry.second;
        if (answer.kind != SampleFolders::Kind::found)
            continue;
        auto& finds = project.sampleFolderFinds;
        // Different questions can lead to one file, for example with and without a size, and the
        // project may already hold finds from before. Comparing paths keeps each file once, with
        // the folder and rule of its first entry.
        const bool known = std::any_of (finds.begin(), finds.end(), [&] (const auto& find) { return find.path == answer.path; });
        if (! known)
            finds.push_back ({ answer.path, answer.folder, answer.rule });
    }

    for (const auto& entry : choiceAnswers)
    {
        const auto& answer = entry.second;
        if (! answer.exists)
            continue;
        auto& finds = project.sampleChoiceFinds;
        // Compared with the choice finds only, so a file that the folders found as well can stand
        // in both lists.
        const bool known = std::any_of (finds.begin(), finds.end(), [&] (const auto& find) { return find.path == answer.path; });
        if (! known)
            finds.push_back ({ answer.path, answer.choiceId });
    }
}
