#pragma once

#include <set>

typedef struct _fluid_sfont_t fluid_sfont_t;

namespace tonvik::test
{
/** The sound fonts that the program's generators put on their synths' stacks: the test
    program stands in for fluid_synth_add_sfont to see them. Thread-safe. */
class SoundFontUses
{
public:
    /** Forgets the fonts added before. */
    SoundFontUses();

    /** The fonts added since construction or the last call, each once. */
    std::set<const fluid_sfont_t*> take();
};
} // namespace tonvik::test
