/*
 * Answers where a sample lies from the choices the user made earlier, and remembers those answers
 * for the rest of one project read. A reader first calls ask() for its references; that fills the
 * cache of choices and the table of redirected texts. The const methods work from these two and
 * ask the choice table nothing, so they know only what was asked before. Afterwards renameFiles()
 * writes the redirects into the converted tree and addFinds() records the chosen files in the
 * project.
 */
#include "Scan/SampleFolderSearch.h"

#include "Scan/SampleHead.h"

#include <juce_core/juce_core.h>

#include <algorithm>

SampleFolderSearch::SampleFolderSearch (SampleFolders* sampleFolders, const SampleChoiceTable* choiceTable, std::string projectScope)
    : folders (sampleFolders), choices (choiceTable), scope (std::move (projectScope))
{
}

// Nothing means that no choice applies; an empty string means there is one but its file is gone.
// The caller must keep the two apart.
std::optional<std::string> SampleFolderSearch::askChoice (const SampleChoiceKey& key)
{
    if (choices == nullptr || key.path.empty())
        return std::nullopt;

    auto cached = choiceAnswers.find ({ key.path, key.size });
    if (cached == choiceAnswers.end())
    {
        const auto* row = choices->find (scope, key);
        // A miss is not cached, so the same key asks the table again next time.
        if (row == nullptr)
            return std::nullopt;
        ChoiceAnswer answer;
        answer.choiceId = row->id;
        answer.path = row->chosenPath;
        // Whether the file exists is checked once, when the row is cached; later questions and
        // goneChoice() reuse that answer even if the disk changes meanwhile.
        answer.exists = ProjectScan::storedPathHere (answer.path)
                     && juce::File (ProjectScan::pathKey (answer.path)).existsAsFile();
        cached = choiceAnswers.emplace (std::make_pair (key.path, key.size), std::move (answer)).first;
    }
    // A choice whose file is gone still ends the question: the user's word beats the folders.
    return cached->second.exists ? cached->second.path : std::string();
}

std::string SampleFolderSearch::ask (const std::string& text, std::optional<std::int64_t> size, const SampleChoiceKey& key)
{
    std::string found;
    if (auto choice = askChoice (key))
        found = std::move (*choice);
    // Without a choice the sample-folder index would answer here; it is not built yet.

    if (! found.empty())
    {
        anyFound = true;
        // Redirects are keyed by the text alone, so only questions without a size enter them, and
        // the first answer for a text stays.
        if (! size)
            redirects.try_emplace (text, found);
    }
    return found;
}

std::optional<SampleFolderSearch::ChoiceAnswer> SampleFolderSearch::choiceFor (const SampleChoiceKey& key) const
{
    const auto cached = choiceAnswers.find ({ key.path, key.size });
    if (cached == choiceAnswers.end())
        return std::nullopt;
    return cached->second;
}

// Reads the cached answer, so it gives nothing for a key that was not put to ask() first.
std::optional<std::int64_t> SampleFolderSearch::goneChoice (const SampleChoiceKey& key) const
{
    const auto answer = choiceFor (key);
    if (answer && ! answer->exists)
        return answer->choiceId;
    return std::nullopt;
}

// An empty scope in the result stands for a key valid in any project. A search without a scope
// therefore says "project" instead: path "kick.wav" with scope "" gives scope "project", not the
// empty one.
SampleFolderSearch::Lookup SampleFolderSearch::lookupFor (const SampleChoiceKey& key) const
{
    if (key.path.empty())
        return {};
    if (key.anyProject)
        return { key.path, key.size, {} };
    return { key.path, key.size, scope.empty() ? std::string ("project") : scope };
}

SampleFolderSearch::Matches SampleFolderSearch::matches (const std::string&, std::optional<std::int64_t>) const
{
    return {};
}

std::string SampleFolderSearch::redirected (const std::string& text) const
{
    const auto found = redirects.find (text);
    return found == redirects.end() ? text : found->second;
}

void SampleFolderSearch::renameFiles (tonvik::XmlNode& tree) const
{
    if (! anyFound || redirects.empty())
        return;

    // Iterative, so a deep tree cannot exhaust the stack.
    std::vector<tonvik::XmlNode*> pending { &tree };
    // Only attribute values change and no child is added or removed, so the pointers waiting in
    // the list stay valid.
    while (! pending.empty())
    {
        auto* node = pending.back();
        pending.pop_back();
        if (node->name == "File")
        {
            // Only files marked external="true" are renamed; the path must equal the asked text
            // exactly.
            const auto* external = node->findAttribute ("external");
            if (external != nullptr && *external == "true")
                for (auto& [name, value] : node->attributes)
                    if (name == "path")
                        if (const auto found = redirects.find (value); found != redirects.end())
                            value = found->second;
        }
        for (auto& child : node->children)
            pending.push_back (&child);
    }
}

void SampleFolderSearch::addFinds (tonvik::Project& project) const
{
    for (const auto& [key, answer] : choiceAnswers)
    {
        if (! answer.exists)
            continue;
        auto& finds = project.sampleChoiceFinds;
        // Several references can lead to one chosen file. It is listed once, under the id that was
        // added first, and finds already in the project count too.
        const bool known = std::any_of (finds.begin(), finds.end(), [&] (const auto& find) { return find.path == answer.path; });
        if (! known)
            finds.push_back ({ answer.path, answer.choiceId });
    }
}
