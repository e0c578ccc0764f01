/*
 * Reduces each name in a sample's path to one verdict, then tries the evidence in a fixed order
 * and returns on the first rung that decides. sampleForm drives this: it reads the file name
 * through formWord, holds a weak verdict back while the tempo is tried, and turns to folder names
 * last. The order is the behaviour, so moving a rung changes results. Nothing is kept between
 * calls.
 */
#include "Core/Analysis/Sound/SampleForm.h"

#include "Core/Analysis/Uses/SamplePath.h"
#include "Core/Analysis/Names/WordsOf.h"

#include <cmath>
#include <vector>

namespace tonvik
{
namespace
{
    using Word = SampleForm::Word;

    bool isLoopWord (std::string_view w) noexcept
    {
        return w == "loop" || w == "loops" || w == "drumloop" || w == "drumloops";
    }

    bool isNoteName (std::string_view w) noexcept
    {
        if (w.empty() || w.size() > 2 || w[0] < 'a' || w[0] > 'g')
            return false;
        return w.size() == 1 || w[1] == 's' || w[1] == 'b';
    }

    bool isOctaveDigit (std::string_view w) noexcept { return w.size() == 1 && w[0] >= '0' && w[0] <= '9'; }

    bool isHitOrShot (std::string_view w) noexcept { return w == "hit" || w == "shot"; }

    // Within 3 % of a whole number of 4-beat bars, and at least one bar.
    bool wholeBars (double tempo, double seconds)
    {
        // At 120 beats per minute, 8.2 s gives 16.4 beats, which rounds to 4 bars; the miss of 0.4
        // beats is within 0.03 × 16 = 0.48. The one-bar minimum keeps out a length of zero, which
        // would match zero bars exactly.
        const auto beats = tempo * seconds / 60.0;
        const auto bars = std::round (beats / 4.0);
        return bars >= 1.0 && std::abs (beats - 4.0 * bars) <= 0.03 * 4.0 * bars;
    }
} // namespace

Word formWord (std::string_view text)
{
    const auto words = wordsOf (text);
    auto verdict = Word::none;

    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const auto& w = words[i];
        if (isLoopWord (w))
        {
            // Needs the note and its octave as separate words after the loop word, and overrides a
            // verdict already reached.
            if (i + 2 < words.size() && isNoteName (words[i + 1]) && isOctaveDigit (words[i + 2]))
                return Word::loopedNote;
            verdict = Word::loop;
        }
        else if (w == "hits" || w == "shots" || w == "oneshot" || w == "oneshots"
                 || (isHitOrShot (w) && i > 0 && words[i - 1] == "one"))
        {
            // A sure word may replace a bare one but not a loop, so word order does not matter
            // here.
            if (verdict == Word::none || verdict == Word::maybeOneShot)
                verdict = Word::oneShot;
        }
        else if (isHitOrShot (w))
        {
            if (verdict == Word::none)
                verdict = Word::maybeOneShot;
        }
    }
    return verdict;
}

SampleForm fromWord (Word word, std::string_view source)
{
    switch (word)
    {
        case Word::loop:
            return { "loop", std::string (source) };
        case Word::oneShot:
        case Word::maybeOneShot:
            return { "oneshot", std::string (source) };
        case Word::none:
        case Word::loopedNote:
            break;
    }
    return {};
}

SampleForm sampleForm (const SampleFormInput& input)
{
    const auto pieces = samplePathPieces (input.path);
    const auto word = formWord (pieces.fileName);

    if (word == Word::loopedNote)
        return {};
    if (word == Word::loop || word == Word::oneShot)
        return fromWord (word, "file_name");

    // Stands before the bare word: a "hit" of 2 s at 120 beats per minute is one full bar, hence a
    // loop.
    if (input.nameTempo && input.fileSeconds && wholeBars (*input.nameTempo, *input.fileSeconds))
        return { "loop", "tempo_length" };

    if (word == Word::maybeOneShot)
        return { "oneshot", "file_name" };

    // After an analysis without an audible length, the file length is deliberately not consulted.
    if (input.soundAnalysed)
    {
        if (input.audibleSeconds && *input.audibleSeconds < 1.0)
            return { "oneshot", "audible_length" };
    }
    else if (input.fileSeconds && *input.fileSeconds < 1.0)
    {
        return { "oneshot", "file_length" };
    }

    for (const auto& folder : pieces.folders)
    {
        const auto verdict = formWord (folder);
        if (verdict == Word::none)
            continue;
        if (verdict == Word::loopedNote)
            return {};
        // The first folder with a verdict ends the search, and here even a bare "hit" is enough.
        return fromWord (verdict, "folder_path");
    }
    return {};
}
} // namespace tonvik
