#pragma once

#include <juce_core/juce_core.h>

typedef struct _fluid_sfont_t fluid_sfont_t;

/** The General MIDI sound font that every built-in sound generator plays.

    One copy is loaded per process and shared by all generators: a sound font can be
    150 MB, and an arrangement runs up to 32 generators at once. Generators that render on
    several threads at once, and the single-clip output, take a few further copies (see copy)
    that share its sample data.
    The loaded fonts are kept until the process ends, so no generator ever waits for one a
    second time. */
namespace tonvikAudio::gmSoundFont
{
/** The sound font file: $TONVIK_GM_SOUNDFONT when it names a file, else the first of
    FluidR3_GM.sf2, default-GM.sf2 and TimGM6mb.sf2 in /usr/share/sounds/sf2 that exists;
    empty when there is none. Looked up once per process; thread-safe. */
const juce::String& path();

/** The loaded font, loading it on the first call; nullptr when there is no file or FluidSynth
    refused it (then "Synth | sound bank PATH rejected" is logged once and the load is not
    tried again). Thread-safe; the first call reads the whole file. */
fluid_sfont_t* shared();

/** Copies of the font a process may hold, the shared one included. */
inline constexpr int maxCopies = 5;

/** Copies 0 to laneCopies - 1 are for the generators of an arrangement, one per render lane. */
inline constexpr int laneCopies = 4;

/** The copy the single-clip output plays, which no arrangement generator plays: the clip
    output is set up and freed on the message thread while an arrangement may still render. */
inline constexpr int clipCopy = laneCopies;

/** Copy `index` of the font: 0 is shared(); 1 to maxCopies - 1 are further loads of the same
    file, each loaded on its first call and kept like the shared one; nullptr for another
    index or when the load fails. FluidSynth counts the uses of a font's presets and samples
    without atomics, in rendering as in setting up, resetting and freeing a generator, so
    generators that may do any of these at the same time on different threads must each play
    a copy of their own. The copies take their sample data from FluidSynth's cache of the
    first load: each adds only the font's instrument tables. Thread-safe. */
fluid_sfont_t* copy (int index);

/** Loads copies 0 to count - 1 that are not loaded yet, the further ones side by side. */
void loadCopies (int count);
} // namespace tonvikAudio::gmSoundFont
