#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace tonvikAudio
{
/** Hands the latest value from one writer thread to one reader thread without locks or
    waiting: the writer fills a slot of its own and swaps it into the middle; the reader swaps
    the middle out when it holds something new. Neither ever touches the other's slot, so a
    value can be as large as needed and is never read while being written. */
template <typename Value>
class TripleBuffer
{
public:
    /** The slot the writer may fill; publish() hands it over. */
    Value& writable() noexcept { return slots[writer]; }

    /** Writer: makes the filled slot the latest value. */
    void publish() noexcept
    {
        writer = middle.exchange (writer | fresh, std::memory_order_acq_rel) & indexMask;
    }

    /** Reader: the latest value published; stays valid until the reader's next call. */
    const Value& latest() noexcept
    {
        if ((middle.load (std::memory_order_relaxed) & fresh) != 0)
            reader = middle.exchange (reader, std::memory_order_acq_rel) & indexMask;
        return slots[reader];
    }

    /** Sets every slot at once; only while the reader cannot run. */
    void resetAll (const Value& value)
    {
        for (auto& slot : slots)
            slot = value;
        writer = 0;
        middle.store (1, std::memory_order_release);
        reader = 2;
    }

private:
    static constexpr std::uint32_t fresh = 4;
    static constexpr std::uint32_t indexMask = 3;

    std::array<Value, 3> slots {};
    std::uint32_t writer = 0;
    std::atomic<std::uint32_t> middle { 1 };
    std::uint32_t reader = 2;
};
} // namespace tonvikAudio
