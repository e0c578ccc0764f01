/*
 * Flattens the commands of a Sidplayer voice, so that phrases and repeats become a plain sequence.
 * The scan must run first: it pairs definitions with their ends over the included voices and
 * decides which phrase numbers can be called from anywhere, which change while a voice plays and
 * which are ambiguous. The expansion then walks a range of commands and calls itself for phrase
 * bodies, appending to one output. Limits on depth and output length stop phrases that call
 * themselves or multiply.
 */
#include "Core/Formats/C64/SidplayerExpansion.h"

#include <algorithm>

namespace tonvik::sidplayer_detail
{
namespace
{
// The low four bits name the command and the high ones the phrase: 0x32 calls phrase 3, 0xB2 calls
// phrase 19.
bool isCall (const Command& c)
{
    return c.first == 0x01 && (c.second & 0x0F) == 0x02;
}
bool isDefinition (const Command& c)
{
    return c.first == 0x01 && (c.second & 0x0F) == 0x06;
}
bool isPhraseEnd (const Command& c)
{
    return c.first == 0x01 && c.second == 0x2F;
}
bool isRepeatEnd (const Command& c)
{
    return c.first == 0x01 && c.second == 0x0F;
}
// The second byte is free here because it holds the number of passes.
bool isRepeatStart (const Command& c)
{
    return c.first == 0x36;
}

struct OpenDefinition
{
    std::size_t position = 0;
    // True when the definition stands outside other definitions, repeats and toggled stretches, so
    // that it is met once, in order, as the voice plays. Only such definitions may replace one
    // another.
    bool topLevel = false;
};

// Returns false so that callers can set the flag and leave in one statement.
bool fail (ExpansionFlags& flags)
{
    flags.failed = true;
    return false;
}
} // namespace

// The high four bits, with the upper half moved up by 8: 0x72 gives 7, 0x82 gives 16 and 0xF2
// gives 23.
int phraseNumber (std::uint8_t x)
{
    return x < 0x80 ? x >> 4 : 16 + ((x >> 4) & 7);
}

PhraseScan scanPhrases (const std::vector<CommandList>& voices, const std::vector<bool>& included)
{
    PhraseScan scan;
    std::map<int, std::vector<std::pair<std::size_t, bool>>> definitions;
    for (const auto& list : voices)
    {
        // Excluded voices get entries too, which keeps the indices equal to those of `voices`. The
        // list size means "no end found", as no command has that position.
        scan.definitionEnds.emplace_back (list.size(), list.size());
        scan.redefinitions.emplace_back (list.size(), noMark);
    }

    for (std::size_t v = 0; v < voices.size(); ++v)
    {
        if (! included[v])
            continue;
        const auto& list = voices[v];
        std::vector<OpenDefinition> open;
        // Definitions opened while the stack was full. Ends count these down before they pop the
        // stack, so inner ends are not taken for those of outer definitions.
        std::size_t untracked = 0;
        bool inRepeat = false;
        bool toggled = false;
        for (std::size_t p = 0; p < list.size(); ++p)
        {
            const auto& c = list[p];
            if (isRepeatStart (c))
                inRepeat = true;
            else if (isRepeatEnd (c))
                inRepeat = false;
            if (c.first != 0x01)
                continue;
            // Matches low four bits of 0xA and 0xB; each such command flips the state.
            if ((c.second & 0x0E) == 0x0A)
                toggled = ! toggled;
            else if (isDefinition (c))
            {
                if (open.size() == maxOpenDefinitions)
                    ++untracked;
                else if (untracked == 0)
                    open.push_back ({ p, open.empty() && ! inRepeat && ! toggled });
            }
            else if (isPhraseEnd (c))
            {
                if (untracked > 0)
                    --untracked;
                else if (! open.empty())
                {
                    const auto closed = open.back();
                    open.pop_back();
                    // Ends close the innermost open definition, as brackets do. The stored body
                    // leaves out both the definition and its end.
                    scan.definitionEnds[v][closed.position] = p;
                    const auto number = phraseNumber (list[closed.position].second);
                    definitions[number].push_back ({ v, closed.topLevel });
                    scan.phrases[number] = { v, closed.position + 1, p, false };
                }
            }
        }
    }

    for (const auto& [number, made] : definitions)
    {
        // A number defined once keeps its entry, so any voice can call it, even ahead of the
        // definition.
        if (made.size() < 2)
            continue;
        const auto voice = made.front().first;
        // Several definitions are clear only if one voice makes them all at top level: then the
        // latest one played is the one a call means.
        const bool redefinable = std::all_of (made.begin(), made.end(), [voice] (const auto& d) { return d.first == voice && d.second; });
        if (! redefinable)
        {
            scan.phrases[number].ambiguous = true;
            continue;
        }
        // Without an entry, a call fails until expand reaches a marked definition and puts in its
        // body.
        scan.phrases.erase (number);
        for (std::size_t v = 0; v < voices.size(); ++v)
            if (included[v])
                for (std::size_t p = 0; p < voices[v].size(); ++p)
                    if (isDefinition (voices[v][p]) && phraseNumber (voices[v][p].second) == number)
                        scan.redefinitions[v][p] = static_cast<std::uint8_t> (number);
    }
    return scan;
}

bool expand (const std::vector<CommandList>& voices, std::size_t voice, std::size_t begin, std::size_t end, const PhraseScan& scan,
             PhraseTable& phrases, CommandList& output, std::size_t depth, ExpansionFlags& flags)
{
    const auto& list = voices[voice];
    // Repeat state belongs to one level of the recursion, so an end inside a phrase cannot close a
    // repeat begun outside it.
    std::size_t repeatAt = begin;
    std::size_t repeatsLeft = 0;
    // Stops a phrase that calls itself, directly or through others.
    if (depth > maxDepth)
        return fail (flags);

    for (std::size_t p = begin; p < end;)
    {
        const auto& c = list[p];
        if (isCall (c))
        {
            const auto found = phrases.find (phraseNumber (c.second));
            if (found == phrases.end() || found->second.ambiguous)
                return fail (flags);
            const auto phrase = found->second;
            if (! expand (voices, phrase.voice, phrase.begin, phrase.end, scan, phrases, output, depth + 1, flags))
                return false;
            // A halt inside the phrase ends the caller as well, and counts as success.
            if (flags.halted)
                return true;
            ++p;
        }
        else if (isDefinition (c))
        {
            const auto bodyEnd = scan.definitionEnds[voice][p];
            if (bodyEnd == list.size())
            {
                // An untracked definition has no known end: its body runs on one level deeper.
                if (++depth > maxDepth)
                    return fail (flags);
                repeatAt = p + 1;
                repeatsLeft = 0;
                ++p;
                continue;
            }
            // Entered before the body is played, so calls from here on, including those in the
            // body, get the new definition.
            if (const auto mark = scan.redefinitions[voice][p]; mark != noMark)
                phrases[mark] = { voice, p + 1, bodyEnd, false };
            // A definition also plays its body where it stands; the next command is the one after
            // the phrase end.
            if (! expand (voices, voice, p + 1, bodyEnd, scan, phrases, output, depth + 1, flags))
                return false;
            p = bodyEnd + 1;
        }
        else if (isRepeatEnd (c))
        {
            // Reached by an end without a start, or by a start with a count of 0.
            if (repeatsLeft == 0)
            {
                flags.overflowed = true;
                return fail (flags);
            }
            --repeatsLeft;
            // The first pass is part of the count: with 3, the end is met at 3, 2 and 1 and jumps
            // back twice, so the body plays three times.
            p = repeatsLeft > 0 ? repeatAt : p + 1;
        }
        else if (isRepeatStart (c))
        {
            // There is one slot per level, so a second start replaces the repeat that was open.
            repeatAt = p + 1;
            repeatsLeft = c.second;
            ++p;
        }
        else
        {
            // Checked before appending, so the output never grows past the limit however far
            // phrases and repeats multiply.
            if (output.size() >= maxExpandedCommands)
            {
                flags.overflowed = true;
                return fail (flags);
            }
            // The halt itself is kept, because the scheduler counts a list that runs out without
            // one as a problem.
            output.push_back (c);
            if (isHalt (c))
            {
                flags.halted = true;
                return true;
            }
            ++p;
        }
    }
    return true;
}
} // namespace tonvik::sidplayer_detail
