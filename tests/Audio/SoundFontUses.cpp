/*
 * Stands in front of FluidSynth's fluid_synth_add_sfont, notes each font in a set shared by all
 * threads and passes the call on.
 */
#include "SoundFontUses.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <mutex>
#include <utility>

namespace
{
std::mutex guard;
std::set<const fluid_sfont_t*> added;
} // namespace

extern "C" int fluid_synth_add_sfont (fluid_synth_t* synth, fluid_sfont_t* font)
{
    static const auto real = reinterpret_cast<decltype (&fluid_synth_add_sfont)> (dlsym (RTLD_NEXT, "fluid_synth_add_sfont"));
    {
        // Held for the insertion alone, so FluidSynth never runs under this lock.
        const std::lock_guard<std::mutex> lock (guard);
        added.insert (font);
    }
    return real (synth, font);
}

namespace tonvik::test
{
SoundFontUses::SoundFontUses()
{
    take();
}

std::set<const fluid_sfont_t*> SoundFontUses::take()
{
    const std::lock_guard<std::mutex> lock (guard);
    return std::exchange (added, {});
}
} // namespace tonvik::test
