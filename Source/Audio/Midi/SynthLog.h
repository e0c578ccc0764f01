#pragma once

#include <cstdint>

/** FluidSynth's messages in the application log. Warnings and errors become "Synth | "
    lines; while a sound generator renders on the audio thread they are only counted, since
    writing the log there could block the callback. Informational and debug messages are
    dropped. */
namespace tonvikAudio::synthLog
{
/** Routes FluidSynth's log here; the first call does it, later ones do nothing. Thread-safe. */
void install();

/** Marks the calling thread as rendering while it lives: messages are counted, not written. */
struct RenderingScope
{
    RenderingScope() noexcept;
    ~RenderingScope();

    RenderingScope (const RenderingScope&) = delete;
    RenderingScope& operator= (const RenderingScope&) = delete;

private:
    bool previous;
};

/** Drops messages of the calling thread while it lives (expected warnings of a clean-up). */
struct MutedScope
{
    MutedScope() noexcept;
    ~MutedScope();

    MutedScope (const MutedScope&) = delete;
    MutedScope& operator= (const MutedScope&) = delete;

private:
    bool previous;
};

/** The messages counted while rendering since the last call, reset to 0 in one exchange. */
std::int64_t takeCountWhileRendering() noexcept;
} // namespace tonvikAudio::synthLog
