/*
 * Sorts FluidSynth's log messages by two flags of the thread that raised them: counted, dropped or
 * written. The scopes set a flag and put its earlier value back, so they can be nested, while the
 * counter is shared by all threads.
 */
#include "Audio/Midi/SynthLog.h"

#include <fluidsynth.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

namespace tonvikAudio::synthLog
{
namespace
{
thread_local bool rendering = false;
thread_local bool muted = false;
std::atomic<std::int64_t> countedWhileRendering { 0 };

void writeMessage (int, const char* message, void*)
{
    // Tested before muted, so a rendering thread counts its messages even inside a MutedScope and
    // returns before a string is built.
    if (rendering)
    {
        countedWhileRendering.fetch_add (1, std::memory_order_relaxed);
        return;
    }
    if (muted || message == nullptr)
        return;
    juce::Logger::writeToLog ("Synth | " + juce::String::fromUTF8 (message).trim());
}
} // namespace

void install()
{
    static std::once_flag once;
    std::call_once (once, [] {
        for (const int level : { FLUID_PANIC, FLUID_ERR, FLUID_WARN })
            fluid_set_log_function (level, writeMessage, nullptr);
        for (const int level : { FLUID_INFO, FLUID_DBG })
            fluid_set_log_function (level, nullptr, nullptr);
    });
}

RenderingScope::RenderingScope() noexcept : previous (rendering)
{
    rendering = true;
}

RenderingScope::~RenderingScope()
{
    rendering = previous;
}

MutedScope::MutedScope() noexcept : previous (muted)
{
    muted = true;
}

MutedScope::~MutedScope()
{
    muted = previous;
}

std::int64_t takeCountWhileRendering() noexcept
{
    return countedWhileRendering.exchange (0);
}
} // namespace tonvikAudio::synthLog
