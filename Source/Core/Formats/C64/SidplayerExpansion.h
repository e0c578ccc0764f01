#pragma once

#include "Core/Formats/C64/SidplayerVoice.h"

#include <map>

namespace tonvik::sidplayer_detail
{
/** Where a phrase's body lives: positions [begin, end) of one voice's commands. */
struct Phrase
{
    std::size_t voice = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    /** Defined in ways that leave unclear which body a call means: its calls fail. */
    bool ambiguous = false;
};

using PhraseTable = std::map<int, Phrase>;

/** What the scan over all voices finds before any voice is expanded. */
struct PhraseScan
{
    PhraseTable phrases;
    /** Per voice and position: the phrase end closing the definition there, or the voice's
        command count where none is tracked. */
    std::vector<std::vector<std::size_t>> definitionEnds;
    /** Per voice and position: the number of a phrase redefined there, or noMark. */
    std::vector<std::vector<std::uint8_t>> redefinitions;
};

/** Phrase numbers 0-7 and 16-23. */
int phraseNumber (std::uint8_t x);

/** Finds every phrase definition of the included voices, so that a voice may call a phrase
    that another voice defines later. */
PhraseScan scanPhrases (const std::vector<CommandList>& voices, const std::vector<bool>& included);

/** The out flags of one voice's expansion; all false before it starts. */
struct ExpansionFlags
{
    bool halted = false;
    bool overflowed = false;
    bool failed = false;
};

/** Unfolds commands [begin, end) of one voice, playing phrase bodies and repeats in place,
    into `output`; `phrases` is that voice's own copy of the table, which redefinitions change.
    On failure the output keeps what was appended before it. */
bool expand (const std::vector<CommandList>& voices, std::size_t voice, std::size_t begin, std::size_t end, const PhraseScan& scan,
             PhraseTable& phrases, CommandList& output, std::size_t depth, ExpansionFlags& flags);
} // namespace tonvik::sidplayer_detail
