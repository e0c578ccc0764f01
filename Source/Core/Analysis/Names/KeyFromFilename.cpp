/*
 * Reads a musical key from the tokens of a file name and gives it only when the name states
 * exactly one. Any noise word ends the search first. Then one pass looks for a key inside each
 * token and a second for a key spread over two neighbouring tokens. Both passes put finished key
 * texts into one set, whose size decides between no key, one key and a conflict.
 */
#include "Core/Analysis/Names/KeyFromFilename.h"

#include "Core/Analysis/Names/AsciiLower.h"
#include "Core/Analysis/Names/FilenameTokens.h"
#include "Core/Analysis/Notes/KeyNames.h"

#include <algorithm>
#include <optional>
#include <set>

namespace tonvik
{
namespace
{
    bool isTonicLetter (char c) noexcept { return c >= 'a' && c <= 'g'; }

    bool isMajorWord (std::string_view w) noexcept { return w == "major" || w == "maj"; }
    bool isMinorWord (std::string_view w) noexcept { return w == "minor" || w == "min"; }

    std::string toResult (char letter, char accidental, bool minor)
    {
        // Indexed by letter - 'a', so the letter must be lower case and from a to g; the callers
        // check this first.
        static constexpr std::int32_t semitones[] = { 9, 11, 0, 2, 4, 5, 7 }; // a to g
        auto pc = semitones[letter - 'a'];
        if (accidental == '#')
            ++pc;
        else if (accidental == 'b')
            --pc;

        // One step up or down can leave 0 to 11: "cb" gives 0 - 1 = -1, which becomes 11, and "b#"
        // gives 11 + 1 = 12, which becomes 0.
        if (pc < 0)
            pc += 12;
        else if (pc >= 12)
            pc -= 12;

        return keyNameText ({ pc, minor });
    }

    // Cmaj, F#Minor, ebmin, AMIN: a tonic, an optional accidental and a mode word in one token.
    std::optional<std::string> keyWithModeWord (std::string_view token)
    {
        const auto t = asciiLower (token);
        if (t.empty() || ! isTonicLetter (t[0]))
            return std::nullopt;

        char accidental = 0;
        std::size_t modeStart = 1;
        // A "b" in second place is read as a flat: "bbmin" splits into tonic b, flat and "min",
        // while "bmin" has no accidental.
        if (t.size() > 1 && (t[1] == 'b' || t[1] == '#'))
        {
            accidental = t[1];
            modeStart = 2;
        }

        // For a lone "c" or "eb" the rest is empty and matches no mode word, so a bare tonic gives
        // no key here.
        const auto mode = std::string_view (t).substr (modeStart);
        if (isMajorWord (mode))
            return toResult (t[0], accidental, false);
        if (isMinorWord (mode))
            return toResult (t[0], accidental, true);

        return std::nullopt;
    }

    // Cm, F#m, Ebm: case matters, so "dm" and "EBm" are no keys. "Am" alone is too common a
    // word to take as A minor.
    std::optional<std::string> shortMinorKey (std::string_view token)
    {
        if (token.size() < 2 || token.size() > 3 || token == "Am")
            return std::nullopt;

        if (token.front() < 'A' || token.front() > 'G' || token.back() != 'm')
            return std::nullopt;

        char accidental = 0;
        if (token.size() == 3)
        {
            if (token[1] != '#' && token[1] != 'b')
                return std::nullopt;
            accidental = token[1];
        }

        // toResult needs a lower-case letter. "Bbm" passes 'b' with a flat: 11 - 1 = 10, minor.
        return toResult (static_cast<char> (token.front() - 'A' + 'a'), accidental, true);
    }

    // The tonic half of a pair such as "F#" "Major": a letter, optionally with "b" or "#".
    bool isTonicToken (std::string_view lowered) noexcept
    {
        if (lowered.empty() || lowered.size() > 2 || ! isTonicLetter (lowered[0]))
            return false;

        return lowered.size() == 1 || lowered[1] == 'b' || lowered[1] == '#';
    }
} // namespace

const std::vector<std::string>& filenameNoiseWords()
{
    static const std::vector<std::string> words {
        "kick", "bd", "snare", "sd", "clap", "hat", "hihat", "hh", "oh", "ch",
        "ride", "crash", "cymbal", "cym", "tom", "perc", "percussion", "shaker", "rim", "rimshot",
        "snap", "fx", "sfx", "noise", "riser", "impact", "sweep", "drum", "drums"
    };
    return words;
}

Value<std::string> keyFromFilename (std::string_view name)
{
    const auto split = filenameTokens (name);
    if (split.emptyName)
        return Value<std::string>::none ("fehler");

    std::vector<std::string> lowered;
    lowered.reserve (split.tokens.size());
    for (const auto& token : split.tokens)
        lowered.push_back (asciiLower (token));

    const auto& noise = filenameNoiseWords();
    // Whole tokens are compared, so "Kick_Cmin.wav" gives no key, but "Kicks_Cmin.wav" still
    // reaches the key search.
    for (const auto& t : lowered)
        if (std::find (noise.begin(), noise.end(), t) != noise.end())
            return Value<std::string>::none ("schlagzeug_oder_geraeusch");

    std::set<std::string> keys;
    for (const auto& token : split.tokens)
    {
        // The original token goes in, not the lowered one, because shortMinorKey depends on case.
        auto key = keyWithModeWord (token);
        if (! key)
            key = shortMinorKey (token);
        if (key)
            keys.insert (std::move (*key));
    }

    // Writing i + 1 < size, not i < size - 1, keeps an empty list from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < lowered.size(); ++i)
    {
        const auto& first = lowered[i];
        const auto& second = lowered[i + 1];
        if (! isTonicToken (first))
            continue;

        const char accidental = first.size() == 2 ? first[1] : 0;
        if (isMajorWord (second))
            keys.insert (toResult (first[0], accidental, false));
        else if (isMinorWord (second))
            keys.insert (toResult (first[0], accidental, true));
    }

    if (keys.empty())
        return Value<std::string>::none ("nicht_im_namen");
    // Spellings of one key count once: "C#min" and "Dbmin" both reach pitch class 1, minor, and so
    // the same text.
    if (keys.size() > 1)
        return Value<std::string>::none ("mehrere_werte");

    return Value<std::string>::of (*keys.begin(), Origin::filename);
}
} // namespace tonvik
