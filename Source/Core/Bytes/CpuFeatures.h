#pragma once

namespace tonvik
{
#if defined(__x86_64__) && defined(__GNUC__)
/** Whether this processor runs AVX2 code. Safe from static initialisers: the processor is
    asked here rather than trusting that the runtime's own probe has run first. */
inline bool cpuHasAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}

/** Whether this processor multiplies without carries (PCLMULQDQ, with SSE4.1 for the lanes). */
inline bool cpuHasCarrylessMultiply() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("pclmul") != 0 && __builtin_cpu_supports ("sse4.1") != 0;
}

/** Whether this processor runs AVX-512BW code; as safe from static initialisers. */
inline bool cpuHasAvx512bw() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx512bw") != 0;
}
#endif
} // namespace tonvik
