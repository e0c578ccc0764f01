/*
 * Carries unresolved sample references through two stages: missingCandidates() turns them into
 * candidates, and addMissingSamples() merges those into one record per expected path. A candidate
 * remembers its clip by place, meaning track and time or slot, because the references name clips
 * in the words of the converted tree. The places become clip indexes only in the second stage, so
 * the project's clips must be filled in by then. Helpers walk the tree to find such a place and
 * take path texts apart.
 */
#include "Scan/Samples/MissingSamples.h"

#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <map>

namespace ProjectScan
{
bool foreignAbsolutePath (const std::string& text)
{
    // Three characters are read below, so shorter texts such as "C:" are refused first. "C:/a.wav"
    // passes, while "C:a.wav" does not.
    if (text.size() < 3)
        return false;
    const auto first = text[0];
    const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    return letter && text[1] == ':' && (text[2] == '/' || text[2] == '\\');
}

std::string fileNameOfText (const std::string& path)
{
    // Both separators count, since a stored Windows path must split here as well:
    // "C:\Loops\kick.wav" gives "kick.wav".
    const auto cut = path.find_last_of ("/\\");
    return cut == std::string::npos ? path : path.substr (cut + 1);
}

std::vector<std::size_t> laneClipSteps (const tonvik::XmlNode& root, std::size_t lane, std::size_t clip)
{
    for (std::size_t a = 0; a < root.children.size(); ++a)
    {
        const auto& arrangement = root.children[a];
        if (arrangement.name != "Arrangement")
            continue;
        // An "Arrangement" without "Lanes" does not end the search. With "Arrangement" as child 2
        // and "Lanes" as its child 0, lane 3 and clip 5 give 2, 0, 3, 5. Whether that lane and
        // clip exist is not tested here; clipPlace() refuses steps that run past the children.
        for (std::size_t l = 0; l < arrangement.children.size(); ++l)
            if (arrangement.children[l].name == "Lanes")
                return { a, l, lane, clip };
    }
    return {};
}

std::optional<ClipPlace> clipPlace (const tonvik::XmlNode& root, const std::vector<std::size_t>& steps)
{
    if (steps.empty())
        return std::nullopt;
    ClipPlace place;
    const auto* node = &root;
    for (const auto step : steps)
    {
        if (step >= node->children.size())
            return std::nullopt;
        node = &node->children[step];
        // Inner elements overwrite outer ones, so the "track" nearest the clip wins.
        if (const auto* track = node->findAttribute ("track"))
            place.track = *track;
        if (node->name == "ClipSlot")
            if (const auto* id = node->findAttribute ("id"))
                place.slot = *id;
    }
    if (node->name != "Clip")
        return std::nullopt;
    if (const auto* time = node->findAttribute ("time"))
        place.time = *time;
    return place;
}

std::vector<MissingCandidate> missingCandidates (const std::vector<tonvik::MissingSampleRef>& refs,
                                                 const SampleFolderSearch& search)
{
    std::vector<MissingCandidate> candidates;
    for (const auto& ref : refs)
    {
        const bool foreign = foreignAbsolutePath (ref.path);
        const bool here = ! ref.path.empty() && (ref.path.front() == '/' || ref.path.front() == '~');
        // Whatever is neither a drive path nor starts with "/" or "~" is dropped here, an empty
        // path included.
        if (! foreign && ! here)
            continue;

        MissingCandidate candidate;
        candidate.place = ClipPlace { ref.track, ref.time, ref.slot };
        // Exactly one of the two is filled in, and addMissingSamples() looks at foreignPath first.
        if (foreign)
            candidate.foreignPath = ref.path;
        else
            candidate.file = fileAtPathText (ref.path);
        const auto matches = search.matches (ref.path, std::nullopt);
        candidate.folderMatches = matches.count;
        candidate.folderSearched = matches.searched;
        candidate.lookup = search.lookupFor (SampleChoiceKey::of (ref.lookupPath, ""));
        // The search can name a gone choice only if it was asked for this key before, so
        // candidates are made after the reader has resolved its samples.
        candidate.goneChoice = search.goneChoice (SampleFolderSearch::choiceKey (ref, refs));
        candidates.push_back (std::move (candidate));
    }
    return candidates;
}

namespace
{
/** The outer clips by the place that names them, gathered once per call: a session with
    thousands of clips of one missing file would otherwise walk every clip for each of them. */
class ClipPlaces
{
public:
    // Scene clips are filed by slot id, arrangement clips by track and time. Times are compared as
    // text, so "4" and "4.0" are different places. Clips with a missing slot id share the empty
    // key, which clipAt() does not look up among the slots.
    explicit ClipPlaces (const tonvik::Project& project)
    {
        for (std::size_t i = 0; i < project.clips.size(); ++i)
        {
            const auto& clip = project.clips[i];
            if (clip.placement == tonvik::Placement::scene)
                count (slots[clip.slotDawId.value_or ("")], i);
            else if (clip.placement == tonvik::Placement::arrangement)
                count (arrangement[{ clip.trackDawId, clip.time.value_or ("") }], i);
        }
    }

    /** The one clip at the place; none when no clip or several are there. */
    std::optional<std::uint64_t> clipAt (const ClipPlace& place) const
    {
        const Found* found = nullptr;
        // A slot decides alone: if no scene clip has it, the track and time are not tried instead.
        if (! place.slot.empty())
        {
            if (const auto slot = slots.find (place.slot); slot != slots.end())
                found = &slot->second;
        }
        else if (const auto at = arrangement.find ({ place.track, place.time }); at != arrangement.end())
            found = &at->second;
        return found != nullptr && found->count == 1 ? std::optional (found->clip) : std::nullopt;
    }

private:
    struct Found
    {
        // Holds the clip counted last, so it identifies a clip only while count is 1.
        std::uint64_t clip = 0;
        int count = 0;
    };

    static void count (Found& found, std::size_t clip)
    {
        found.clip = clip;
        ++found.count;
    }

    std::map<std::string, Found> slots;
    std::map<std::pair<std::string, std::string>, Found> arrangement;
};

bool sameLookup (const tonvik::MissingSample& sample, const SampleFolderSearch::Lookup& lookup)
{
    return sample.lookupPath == lookup.path && sample.lookupSize == lookup.size && sample.lookupScope == lookup.scope;
}
} // namespace

// The result has one entry per place in the same order, with empty ones kept, so callers can pair
// them by index. The clips are gathered once for the whole call.
std::vector<std::optional<std::uint64_t>> clipsAt (const tonvik::Project& project, const std::vector<ClipPlace>& places)
{
    const ClipPlaces clips (project);
    std::vector<std::optional<std::uint64_t>> found;
    found.reserve (places.size());
    for (const auto& place : places)
        found.push_back (clips.clipAt (place));
    return found;
}

void addMissingSamples (tonvik::Project& project, const std::vector<MissingCandidate>& candidates,
                        const juce::File& projectFolder)
{
    if (! projectFolder.isDirectory() || ! projectFolder.hasReadAccess())
        return;

    auto& missing = project.missingSamples;
    // The indexes gathered here stay right through the loop because it changes the missing samples
    // and not the clips.
    const ClipPlaces places (project);
    for (const auto& candidate : candidates)
    {
        std::string expected;
        // A drive path is reported without looking at the disk; for the rest a file that exists is
        // left out unless the reader marked the candidate.
        if (! candidate.foreignPath.empty())
            expected = candidate.foreignPath;
        else if (candidate.file == juce::File())
            continue;
        else if (candidate.file.exists() && ! candidate.reportWhenPresent)
            continue;
        else
            expected = candidate.file.getFullPathName().toStdString();

        auto record = std::find_if (missing.begin(), missing.end(), [&] (const auto& sample) { return sample.expectedPath == expected; });
        if (record != missing.end())
        {
            // Scope "-" is final: once two keys have clashed, a later candidate does not restore a
            // key, not even the first one.
            if (! sameLookup (*record, candidate.lookup) && record->lookupScope != "-")
            {
                record->lookupPath.clear();
                record->lookupSize.clear();
                record->lookupScope = "-";
            }
        }
        else
        {
            tonvik::MissingSample sample;
            sample.fileName = fileNameOfText (expected);
            sample.expectedPath = expected;
            // Left unset when no folders were searched, so that a count of 0 means a search
            // without a match.
            if (candidate.folderSearched)
                sample.folderMatches = candidate.folderMatches;
            sample.lookupPath = candidate.lookup.path;
            sample.lookupSize = candidate.lookup.size;
            sample.lookupScope = candidate.lookup.scope;
            sample.choiceId = candidate.goneChoice;
            missing.push_back (std::move (sample));
            // Adding may move the whole vector and leave the earlier iterator dangling, so it is
            // taken anew.
            record = missing.end() - 1;
        }

        // A record made by a candidate without a gone choice takes the id from a later one; an id
        // already there stays.
        if (! record->choiceId)
            record->choiceId = candidate.goneChoice;

        // Merged candidates may name the same clip twice, so its index is added only once. A place
        // with no clip or several adds nothing, but the record remains.
        if (candidate.place)
            if (const auto clip = places.clipAt (*candidate.place))
                if (std::find (record->clipIndexes.begin(), record->clipIndexes.end(), *clip) == record->clipIndexes.end())
                    record->clipIndexes.push_back (*clip);
    }
}
} // namespace ProjectScan
