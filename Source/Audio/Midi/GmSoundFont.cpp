#include "Audio/Midi/GmSoundFont.h"

#include "Audio/Midi/SynthLog.h"
#include "Core/Bytes/ThreadName.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tonvikAudio::gmSoundFont
{
namespace
{
juce::String findPath()
{
    const auto chosen = juce::SystemStats::getEnvironmentVariable ("TONVIK_GM_SOUNDFONT", {});
    if (chosen.isNotEmpty() && juce::File::isAbsolutePath (chosen) && juce::File (chosen).existsAsFile())
        return chosen;

    const juce::File folder ("/usr/share/sounds/sf2");
    for (const char* name : { "FluidR3_GM.sf2", "default-GM.sf2", "TimGM6mb.sf2" })
        if (const auto file = folder.getChildFile (name); file.existsAsFile())
            return file.getFullPathName();
    return {};
}

// FluidSynth loads a font only into a synth; this one never renders and holds the font for
// the generators, which add it to their own stacks without owning it.
struct Holder
{
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_sfont_t* font = nullptr;
};

Holder load()
{
    synthLog::install();
    Holder holder;
    const auto& file = path();
    if (file.isEmpty())
        return holder;

    holder.settings = new_fluid_settings();
    if (holder.settings != nullptr)
    {
        // Pinning 150 MB usually exceeds the memory-lock limit and only earns a warning.
        fluid_settings_setint (holder.settings, "synth.lock-memory", 0);
        holder.synth = new_fluid_synth (holder.settings);
    }
    if (holder.synth != nullptr)
    {
        const int id = fluid_synth_sfload (holder.synth, file.toRawUTF8(), 1);
        if (id != FLUID_FAILED)
            holder.font = fluid_synth_get_sfont_by_id (holder.synth, id);
    }
    if (holder.font == nullptr)
        juce::Logger::writeToLog ("Synth | sound bank " + file + " rejected");
    return holder;
}

struct Copies
{
    std::array<std::once_flag, maxCopies> once;
    std::array<const Holder*, maxCopies> holders {};
    std::array<std::atomic<bool>, maxCopies> tried {};
};

Copies& copies()
{
    // Never freed, like the shared font.
    static Copies* const made = new Copies();
    return *made;
}
} // namespace

const juce::String& path()
{
    static const juce::String found = findPath();
    return found;
}

fluid_sfont_t* shared()
{
    // Deliberately never freed: generators of other objects may still hold it at exit.
    static const Holder* holder = new Holder (load());
    return holder->font;
}

fluid_sfont_t* copy (int index)
{
    if (index == 0)
        return shared();
    if (index < 0 || index >= maxCopies)
        return nullptr;
    auto& all = copies();
    std::call_once (all.once[(std::size_t) index], [&] {
        all.holders[(std::size_t) index] = new Holder (load());
        all.tried[(std::size_t) index].store (true);
    });
    return all.holders[(std::size_t) index]->font;
}

void loadCopies (int count)
{
    // The shared load first: it puts the sample data in the cache the copies then share.
    if (count < 1 || shared() == nullptr)
        return;
    std::vector<std::thread> loading;
    for (int i = 1; i < std::min (count, maxCopies); ++i)
        if (! copies().tried[(std::size_t) i].load())
            loading.emplace_back ([i] {
                tonvik::nameThisThread ("Font copy");
                copy (i);
            });
    for (auto& thread : loading)
        thread.join();
}
} // namespace tonvikAudio::gmSoundFont
