/*
 * Defines the malloc family, pthread_mutex_lock and several FluidSynth functions in the test
 * program, so that calls to them pass through here before the real ones run. While a
 * RealTimeCounting lives, the allocator and mutex wrappers add to one of two tallies. The
 * FluidSynth wrappers raise a depth counter around the real call, and that depth picks the tally.
 * All of this state is thread-local, so threads neither disturb each other's numbers nor need a
 * lock to count.
 */
#include "RealTimeCounts.h"

#include <dlfcn.h>
#include <errno.h>
#include <fluidsynth.h>
#include <pthread.h>

#include <cstddef>

namespace
{
// These start from constant values, so a malloc that runs before main already finds counting false
// and passes straight through.
thread_local bool counting = false;
// A depth and not a flag: if one wrapped FluidSynth function calls another, the depth goes 1, 2,
// 1, and the rest of the outer call still counts as the generator's.
thread_local int insideSoundGenerator = 0;
thread_local tonvik::test::RealTimeCounts outside, generator;

// Runs inside malloc itself, so it must not allocate, or it would call itself without end.
void countAllocation() noexcept
{
    if (counting)
        ++(insideSoundGenerator > 0 ? generator : outside).allocations;
}

using LockFunction = int (*) (pthread_mutex_t*);

LockFunction realLock()
{
    // RTLD_NEXT skips this program's own definition and finds the library's; a plain lookup of the
    // name could return the wrapper, which would then call itself.
    static LockFunction lock = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    return lock;
}

struct InsideSoundGenerator
{
    InsideSoundGenerator() noexcept { ++insideSoundGenerator; }
    ~InsideSoundGenerator() { --insideSoundGenerator; }
};

template <typename Function>
Function next (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

// Resolved before main, so that nothing is looked up while counting.
struct FluidFunctions
{
    decltype (&fluid_synth_noteon) noteon = next<decltype (&fluid_synth_noteon)> ("fluid_synth_noteon");
    decltype (&fluid_synth_noteoff) noteoff = next<decltype (&fluid_synth_noteoff)> ("fluid_synth_noteoff");
    decltype (&fluid_synth_cc) cc = next<decltype (&fluid_synth_cc)> ("fluid_synth_cc");
    decltype (&fluid_synth_pitch_bend) bend = next<decltype (&fluid_synth_pitch_bend)> ("fluid_synth_pitch_bend");
    decltype (&fluid_synth_program_change) program = next<decltype (&fluid_synth_program_change)> ("fluid_synth_program_change");
    decltype (&fluid_synth_channel_pressure) channelPressure = next<decltype (&fluid_synth_channel_pressure)> ("fluid_synth_channel_pressure");
    decltype (&fluid_synth_key_pressure) keyPressure = next<decltype (&fluid_synth_key_pressure)> ("fluid_synth_key_pressure");
    decltype (&fluid_synth_write_float) write = next<decltype (&fluid_synth_write_float)> ("fluid_synth_write_float");
};

const FluidFunctions& fluid()
{
    static const FluidFunctions functions;
    return functions;
}

// Exists for its side effect: the comma operator runs both lookups while static objects are
// initialised.
[[maybe_unused]] const bool resolvedEarly = (realLock(), fluid(), true);
} // namespace

extern "C"
{
    // glibc's own entry points behind the public names. Calling them directly avoids dlsym in the
    // allocator, which may allocate and so come back here.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    void* malloc (size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* old, size_t size)
    {
        countAllocation();
        return __libc_realloc (old, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        countAllocation();
        *result = __libc_memalign (alignment, size);
        // posix_memalign reports failure through its return value, not through errno.
        return *result != nullptr ? 0 : ENOMEM;
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        // Counted before the real call, so a lock counts the same whether it is free or contended.
        if (counting)
            ++(insideSoundGenerator > 0 ? generator : outside).locks;
        return realLock() (mutex);
    }

    int fluid_synth_noteon (fluid_synth_t* s, int chan, int key, int vel)
    {
        const InsideSoundGenerator inside;
        return fluid().noteon (s, chan, key, vel);
    }

    int fluid_synth_noteoff (fluid_synth_t* s, int chan, int key)
    {
        const InsideSoundGenerator inside;
        return fluid().noteoff (s, chan, key);
    }

    int fluid_synth_cc (fluid_synth_t* s, int chan, int ctrl, int val)
    {
        const InsideSoundGenerator inside;
        return fluid().cc (s, chan, ctrl, val);
    }

    int fluid_synth_pitch_bend (fluid_synth_t* s, int chan, int val)
    {
        const InsideSoundGenerator inside;
        return fluid().bend (s, chan, val);
    }

    int fluid_synth_program_change (fluid_synth_t* s, int chan, int program)
    {
        const InsideSoundGenerator inside;
        return fluid().program (s, chan, program);
    }

    int fluid_synth_channel_pressure (fluid_synth_t* s, int chan, int val)
    {
        const InsideSoundGenerator inside;
        return fluid().channelPressure (s, chan, val);
    }

    int fluid_synth_key_pressure (fluid_synth_t* s, int chan, int key, int val)
    {
        const InsideSoundGenerator inside;
        return fluid().keyPressure (s, chan, key, val);
    }

    int fluid_synth_write_float (fluid_synth_t* s, int len, void* lout, int loff, int lincr, void* rout, int roff, int rincr)
    {
        const InsideSoundGenerator inside;
        return fluid().write (s, len, lout, loff, lincr, rout, roff, rincr);
    }
}

namespace tonvik::test
{
// Starts both tallies from zero. They belong to the thread and not to this object, so use one
// object at a time: a second one would clear the first one's counts, and its end would stop the
// counting.
RealTimeCounting::RealTimeCounting()
{
    outside = {};
    generator = {};
    counting = true;
}

RealTimeCounting::~RealTimeCounting()
{
    counting = false;
}

// Reads the calling thread's tally, so call it on the thread that was counted.
RealTimeCounts RealTimeCounting::ours() const
{
    return outside;
}

RealTimeCounts RealTimeCounting::soundGenerator() const
{
    return generator;
}
} // namespace tonvik::test
