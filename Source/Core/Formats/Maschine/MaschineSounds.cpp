/*
 * Finds the sounds that pattern slots refer to and gathers their names, sample paths and audio
 * samples by recognising runs of numbers and texts in the payload. readSounds locates one head per
 * sound, sorts the heads to divide the payload into spans, and learns which classes sample objects
 * have. It then passes over the spans twice: the first pass collects name candidates and votes on
 * their number distance, the second accepts names by that vote and collects samples. The helpers
 * answer a mismatch with an empty result, while ambiguous sound heads and a spent work budget end
 * the read with an exception.
 */
#include "Core/Formats/Maschine/MaschineSounds.h"

#include "Core/Analysis/Names/AsciiLower.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tonvik::maschine
{
namespace
{
// In bytes. Up to 4096, nextTextAt can test two-byte lengths in its vector lanes; a larger limit
// would make it try them one by one.
constexpr std::uint64_t longestPath = 4096;

// What is kept of the numbers written right before a sample's path. Flags 0 and 1 mean that the
// text is the path itself; with flag 2 the path is put together from the texts behind it.
struct ObjectHead
{
    std::int64_t objectClass = 0;
    std::int64_t reference = 0;
    std::int64_t flag = 0;
};

// The path text that starts at `p`; `next` is set behind it on success and left alone otherwise.
std::optional<std::string_view> pathAt (Bytes bytes, std::uint64_t p, std::uint64_t& next)
{
    // The first byte gives the width of the length, so a length of one or two bytes is accepted.
    // This turns most positions away before any text is read.
    if (p >= bytes.size || (bytes.data[p] != 1 && bytes.data[p] != 2))
        return std::nullopt;
    std::uint64_t after = p;
    const auto text = plainTextAt (bytes, p, longestPath, after);
    // Five bytes is the shortest text isPath can accept, such as "/.wav".
    if (! text || text->size() < 5 || ! isPath (*text))
        return std::nullopt;
    next = after;
    return text;
}

// Reads the numbers that end exactly at `p`, in a form of seven and then one of five. The numbers
// 40, 1, 3, 12, 0, 0, 2 give class 40, reference 12 and flag 2; without the two zeros the shorter
// form gives the same. The casts to unsigned make negative numbers fail the upper limits.
std::optional<ObjectHead> firstHead (Bytes bytes, std::uint64_t p)
{
    if (const auto v = numbersBefore (bytes, p, 7);
        v && (*v)[1] == 1 && static_cast<std::uint64_t> ((*v)[2]) <= 9 && (*v)[3] > 0 && static_cast<std::uint64_t> ((*v)[6]) <= 2
        && (*v)[4] == 0 && (*v)[5] == 0)
        return ObjectHead { (*v)[0], (*v)[3], (*v)[6] };
    if (const auto v = numbersBefore (bytes, p, 5);
        v && (*v)[1] == 1 && static_cast<std::uint64_t> ((*v)[2]) <= 9 && (*v)[3] > 0 && static_cast<std::uint64_t> ((*v)[4]) < 3)
        return ObjectHead { (*v)[0], (*v)[3], (*v)[4] };
    return std::nullopt;
}

/** The sound references an occurrence of the sound class at `p` can head: (reference, 2) or,
    for references other than 1, (1, v < 20, reference, 2). */
std::vector<std::int64_t> headedReferences (Bytes bytes, std::uint64_t p)
{
    std::vector<std::int64_t> references;
    std::uint64_t at = p;
    const auto n = numberAt (bytes, at, at);
    if (! n)
        return references;
    auto afterN = at;
    if (*n != 1)
    {
        const auto two = numberAt (bytes, afterN, afterN);
        if (two && *two == 2)
            references.push_back (*n);
        return references;
    }
    // A head for reference 1 and a head of the longer form both begin with 1.
    {
        // Probes with a copy, so that the longer form is still read from behind the 1. The numbers
        // 1, 2, 7, 2 fit both forms and give the references 1 and 7.
        auto probe = afterN;
        const auto two = numberAt (bytes, probe, probe);
        if (two && *two == 2)
            references.push_back (1);
    }
    const auto v = numberAt (bytes, afterN, afterN);
    if (! v || static_cast<std::uint64_t> (*v) >= 20)
        return references;
    const auto r = numberAt (bytes, afterN, afterN);
    // Reference 1 is taken from the short form alone, so one occurrence cannot list it twice.
    if (! r || *r == 1)
        return references;
    const auto two = numberAt (bytes, afterN, afterN);
    if (two && *two == 2)
        references.push_back (*r);
    return references;
}

// The length in beats behind a sample's path: an optional 1 and 0, five numbers rising by one from
// at least 2, a 0, and the same float twice. So 1, 0, 7, 8, 9, 10, 11, 0 and twice 16.0 give 16.
// Any deviation gives no value.
std::optional<double> sampleBeats (Bytes bytes, std::uint64_t behindText)
{
    try
    {
        Cursor cursor (bytes, behindText);
        auto n = cursor.number();
        if (n == 1)
        {
            cursor.expect (0);
            n = cursor.number();
        }
        // The upper limit keeps n + 4 from overflowing.
        if (n < 2 || n > INT64_MAX - 4)
            return std::nullopt;
        for (int k = 1; k <= 4; ++k)
            cursor.expect (n + k);
        cursor.expect (0);
        const auto a = cursor.float32();
        const auto b = cursor.float32();
        // Written as a negated comparison so that NaN fails too; infinity needs its own test.
        if (a != b || ! (a > 0.0f) || ! std::isfinite (a))
            return std::nullopt;
        return static_cast<double> (a);
    }
    catch (const OutOfWork&)
    {
        // A spent budget must end the whole read, not pass for a sample without beats.
        throw;
    }
    catch (const Unreadable&)
    {
        return std::nullopt;
    }
}

// Joins a folder text and a file name text into one path: "Kits/Drums/" and "Kick.wav" give
// "Kits/Drums/Kick.wav". Two zeros may stand before the folder.
std::optional<std::string> flagTwoPath (Bytes bytes, std::uint64_t behindText)
{
    std::uint64_t at = behindText;
    auto t1 = plainTextAt (bytes, at, longestPath, at);
    // A leading zero reads as an empty text, so an empty result means starting over and reading
    // the two zeros as numbers.
    if (! t1 || t1->empty())
    {
        at = behindText;
        const auto a = numberAt (bytes, at, at);
        const auto b = a ? numberAt (bytes, at, at) : std::nullopt;
        if (! b || *a != 0 || *b != 0)
            return std::nullopt;
        t1 = plainTextAt (bytes, at, longestPath, at);
        if (! t1)
            return std::nullopt;
    }
    // The folder must contain a slash but not be a sample path itself, and the file name must have
    // no slash; otherwise the texts are not such a pair.
    if (t1->find ('/') == std::string_view::npos || isPath (*t1))
        return std::nullopt;
    const auto t2 = plainTextAt (bytes, at, longestPath, at);
    if (! t2 || t2->empty() || t2->find ('/') != std::string_view::npos)
        return std::nullopt;
    auto folder = *t1;
    // Trailing slashes are dropped as one is added below. A folder of "/" becomes empty and still
    // gives "/Kick.wav".
    while (! folder.empty() && folder.back() == '/')
        folder.remove_suffix (1);
    std::string path (folder);
    path += '/';
    path += *t2;
    return path;
}
} // namespace

bool isPath (std::string_view text)
{
    if (text.find ('/') == std::string_view::npos && text.find ('\\') == std::string_view::npos)
        return false;
    const auto endsWith = [text] (std::string_view extension)
    {
        // The text must be longer than the extension, so a bare extension does not count.
        if (text.size() <= extension.size())
            return false;
        const auto tail = text.substr (text.size() - extension.size());
        // Lower-cases the text's side alone, so the extensions listed below must stay in lower
        // case.
        for (std::size_t i = 0; i < extension.size(); ++i)
            if (asciiLowerByte (tail[i]) != extension[i])
                return false;
        return true;
    };
    for (const std::string_view extension : { ".wav", ".aif", ".aiff", ".flac", ".ogg", ".mp3" })
        if (endsWith (extension))
            return true;
    return false;
}

// Works from the module's class name, which must occur exactly once. Behind it come three numbers,
// the first 1 and the third positive; a path starting in the next 64 bytes whose head has the
// third number plus one as its reference reveals the class. With 30 as the third number, the
// reference must be 31.
std::optional<std::int64_t> audioSampleClass (Bytes bytes)
{
    const std::string name = "NI::MASCHINE::DATA::AudioModule";
    const auto found = findAll (bytes, name, 0, bytes.size);
    if (found.size() != 1)
        return std::nullopt;
    std::uint64_t at = found.front() + name.size();
    const auto a = numberAt (bytes, at, at);
    const auto b = a ? numberAt (bytes, at, at) : std::nullopt;
    const auto c = b ? numberAt (bytes, at, at) : std::nullopt;
    if (! c || *a != 1 || *c <= 0)
        return std::nullopt;
    std::set<std::int64_t> classes;
    for (auto p = at; p < at + 64 && p < bytes.size; ++p)
    {
        std::uint64_t next = 0;
        if (! pathAt (bytes, p, next))
            continue;
        if (const auto head = firstHead (bytes, p); head && head->reference == *c + 1)
            classes.insert (head->objectClass);
    }
    // A set, so several paths of one class still agree; two different classes leave the answer
    // open.
    if (classes.size() != 1)
        return std::nullopt;
    return *classes.begin();
}

SoundRead readSounds (Bytes bytes, int archiveVersion, const std::vector<PatternRead>& patterns,
                      std::optional<std::int64_t> audioClass)
{
    SoundRead read;
    // emplace keeps the first entry, so each sound is tied to the first pattern in the list that
    // names it. That pattern's start limits the searches below.
    std::map<std::int64_t, std::uint64_t> firstPattern;
    for (const auto& pattern : patterns)
        for (const auto& slot : pattern.pattern.slots)
            firstPattern.emplace (slot.sound, pattern.start);

    // Each occurrence of a sound class is decoded once into the references it can head.
    std::map<std::int64_t, std::map<std::int64_t, std::vector<std::uint64_t>>> headsByClass;
    std::map<std::uint64_t, const PatternRead*> patternAt;
    for (const auto& pattern : patterns)
        patternAt.emplace (pattern.start, &pattern);
    std::vector<std::pair<std::uint64_t, std::int64_t>> pairs;
    for (const auto& [reference, mapped] : firstPattern)
    {
        const auto c = patternAt[mapped]->soundClass;
        auto known = headsByClass.find (c);
        if (known == headsByClass.end())
        {
            const auto key = encoded (c);
            std::map<std::int64_t, std::vector<std::uint64_t>> heads;
            for (const auto p : findAll (bytes, key, 0, bytes.size))
            {
                bytes.spend (1);
                for (const auto r : headedReferences (bytes, p + key.size()))
                    heads[r].push_back (p);
            }
            known = headsByClass.emplace (c, std::move (heads)).first;
        }
        std::optional<std::uint64_t> found;
        int count = 0;
        // Only heads before that pattern count. None or several make the sound's place uncertain
        // and end the read.
        if (const auto positions = known->second.find (reference); positions != known->second.end())
            for (const auto p : positions->second)
                if (p < mapped)
                {
                    ++count;
                    found = p;
                }
        if (count != 1)
            throw Unreadable ("header of a sound not unique");
        pairs.emplace_back (*found, reference);
    }
    // In order of position each sound's successor is the next pair, which regionEnd depends on.
    std::sort (pairs.begin(), pairs.end());

    std::set<std::int64_t> sampleClasses;
    // Learns at most one class besides the audio module's, from the first path in the payload with
    // a full head, and stops there.
    for (std::uint64_t i = 0; i < bytes.size; ++i)
    {
        if (bytes.data[i] != 1 && bytes.data[i] != 2)
            continue;
        bytes.spend (1);
        std::uint64_t next = 0;
        if (! pathAt (bytes, i, next))
            continue;
        if (const auto head = firstHead (bytes, i); head && (! audioClass || head->objectClass != *audioClass))
        {
            sampleClasses.insert (head->objectClass);
            break;
        }
    }
    if (audioClass)
        sampleClasses.insert (*audioClass);

    // Gives the span's end and the search's end, which may be earlier. With the next head at 500
    // and the sound's first pattern at 300 it gives 500 and 300: the span is stored up to 500, but
    // names and samples are searched up to 300.
    auto regionEnd = [&] (std::size_t j)
    {
        const auto next = j + 1 < pairs.size() ? pairs[j + 1].first : bytes.size;
        return std::make_pair (next, std::min (next, firstPattern[pairs[j].second]));
    };

    std::map<std::int64_t, std::pair<std::string, std::int64_t>> names;
    std::map<std::int64_t, int> distanceCounts;
    for (std::size_t j = 0; j < pairs.size(); ++j)
    {
        const auto [start, reference] = pairs[j];
        const auto [next, end] = regionEnd (j);
        read.soundSpans[reference] = { start, next };
        for (auto p = start; p < end; ++p)
        {
            bytes.spend (1);
            if (! namedTextMayStart (bytes, p, archiveVersion))
                continue;
            std::uint64_t after = 0;
            std::int64_t k = 0;
            const auto text = namedTextAt (bytes, p, archiveVersion, after, k);
            if (! text)
                continue;
            // The first named text settles the search either way: one that runs past the end is
            // not taken, and no later one is tried.
            if (after <= end)
            {
                names[reference] = { std::string (*text), k - reference };
                // Distances are tallied for the vote below: name number 43 for reference 40 counts
                // for 3.
                ++distanceCounts[k - reference];
            }
            break;
        }
    }
    int best = 0;
    bool unique = false;
    for (const auto& [distance, count] : distanceCounts)
    {
        if (count > best)
        {
            best = count;
            read.nameOffset = distance;
            // A higher count clears an earlier tie. Counts of 5, 5 and 6 elect the third distance,
            // while 5 and 5 elect none.
            unique = true;
        }
        else if (count == best)
            unique = false;
    }
    // Without a clear winner no sound gets a name, as the pass below requires this offset.
    if (! unique)
        read.nameOffset.reset();

    for (std::size_t j = 0; j < pairs.size(); ++j)
    {
        const auto [start, reference] = pairs[j];
        const auto end = regionEnd (j).second;
        MaschineSound sound;
        sound.id = reference;
        // A name counts only at the elected distance and when it is not a sample path; otherwise
        // the sound keeps its default name.
        if (const auto named = names.find (reference);
            named != names.end() && read.nameOffset && *read.nameOffset == named->second.second && ! isPath (named->second.first))
            sound.name = named->second.first;
        // Keeps each path once in the sound's list, in order of appearance. A repeated path still
        // reaches audioSamples below, as its reference may differ.
        std::set<std::string> taken;
        for (auto p = start; ! sampleClasses.empty() && p < end;)
        {
            std::uint64_t steps = 0;
            // Jumps to the next text of at least 5 bytes with a length of one or two bytes. It
            // reports its steps instead of spending them, so they are charged here.
            p = nextTextAt (bytes, p, end, 2, 5, longestPath, steps);
            bytes.spend (steps);
            if (p >= end)
                break;
            bytes.spend (1);
            std::uint64_t behind = p;
            const auto text = plainTextAt (bytes, p, longestPath, behind);
            if (! text || text->size() < 5 || ! isPath (*text) || behind > end)
            {
                ++p;
                continue;
            }
            std::optional<ObjectHead> head;
            // With the class already known, three numbers are enough here: class, reference and
            // flag. firstHead's longer forms are tried when they do not fit.
            if (const auto v = numbersBefore (bytes, p, 3);
                v && sampleClasses.count ((*v)[0]) != 0 && (*v)[1] >= 1 && (*v)[2] >= 0 && (*v)[2] <= 2)
                head = ObjectHead { (*v)[0], (*v)[1], (*v)[2] };
            else if (const auto first = firstHead (bytes, p); first && sampleClasses.count (first->objectClass) != 0)
                head = first;
            if (! head)
            {
                ++p;
                continue;
            }
            std::optional<std::string> path;
            if (head->flag == 0 || head->flag == 1)
                path = std::string (*text);
            else
                path = flagTwoPath (bytes, behind);
            if (path)
            {
                if (taken.insert (*path).second)
                    sound.samples.push_back (*path);
                if (audioClass && *audioClass == head->objectClass)
                {
                    // Flag 1 is recorded without beats. The stored bool tells a missing value from
                    // the 0.0 put in its place.
                    const auto beats = head->flag == 1 ? std::nullopt : sampleBeats (bytes, behind);
                    read.audioSamples[head->reference] = { reference, *path, beats.value_or (0.0), beats.has_value() };
                }
            }
            // Resumes right behind the text, even if no path could be formed from it.
            p = behind;
        }
        // Stored for every sound, also without a name or samples, so sounds and soundStarts hold
        // the same references.
        read.sounds[reference] = std::move (sound);
        read.soundStarts[reference] = start;
    }
    return read;
}
} // namespace tonvik::maschine
