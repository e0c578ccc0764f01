#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/*  The module library of this system tells channels, patterns and names, but nothing about a
    sample's audio or an instrument's note map. These readers take those facts from the
    module file's own headers, one reader per format, and give the PCM in the layout the rest
    of the tracker code expects: 8-bit data as signed bytes, 16-bit data as little-endian
    signed words, stereo frames interleaved (left, right). */
namespace tonvik::tracker
{
/** Frames a sample may hold; longer lengths in a header are taken as damage. */
inline constexpr std::uint64_t maxSampleFrames = 0x10000000;

/** What the module library said about the module, which the readers check their own reading
    against. */
struct ModuleShape
{
    /** The library's short format name ("mod", "s3m", "xm", "it", "mtm", ...). */
    std::string type;
    std::uint32_t channels = 0;
    std::uint32_t patterns = 0;
    std::uint32_t samples = 0;
    std::uint32_t instruments = 0;
};

/** One sample slot as its header describes it. */
struct SampleSlot
{
    /** An OPL (AdLib) instrument in a sample slot: no PCM by nature. */
    bool opl = false;

    /** 0 for an empty slot. */
    std::uint64_t frames = 0;
    std::int32_t channels = 1;
    std::int32_t bits = 8;

    /** Hertz at middle C: the stored rate where the format stores one, else worked out from
        the sample's finetune and transpose. */
    std::uint32_t rate = 0;

    /** 0 to 64. */
    std::uint32_t defaultVolume = 0;

    std::uint64_t loopStart = 0;
    std::uint64_t loopEnd = 0;

    /** The sample's loop is switched on and ends after it starts. */
    bool hasLoop = false;

    /** frames × channels × bits ÷ 8 bytes; filled only for the slots asked for. */
    std::vector<std::uint8_t> pcm;
};

/** One instrument slot. */
struct InstrumentSlot
{
    /** Entry i: the sample number note i + 1 plays as the instrument names it, 0 for none. */
    std::array<std::int32_t, 128> sampleMap {};

    /** The instrument's new-note action lets an old note ring on. */
    bool notesKeepSounding = false;

    /** The instrument plays on a MIDI channel rather than its samples. */
    bool playsMidi = false;
};

/** What a reader found; `read` is false when the format has no reader here or the headers
    do not agree with the library's shape, and then nothing else is filled. */
struct ModuleSamples
{
    bool read = false;

    /** Slot n − 1 is sample n. */
    std::vector<SampleSlot> samples;

    /** Slot i − 1 is instrument i; empty for modules without instruments. */
    std::vector<InstrumentSlot> instruments;
};

/** Which slots get their PCM. */
enum class PcmWanted
{
    all,
    one,
    none
};

/** Reads the sample and instrument headers of a module file in memory. With PcmWanted::one
    only sample `number` (from 1) gets its PCM. Never throws for bad input; data that runs past
    the file's end shortens the sample to the frames that are there. */
ModuleSamples readModuleSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape,
                                 PcmWanted wanted, std::uint32_t number = 0);

/** Hertz at middle C of a sample tuned by a transpose in semitones and a finetune in 1/128
    semitone, as formats without a stored rate are played: 8363 × 2^((transpose × 128 +
    finetune) / 1536), rounded. */
std::uint32_t transposedRate (std::int32_t transpose, std::int32_t finetune);

/** Sets the loop of a slot from its stored points, cut to the sample's frames; the loop counts
    only when `on` and it ends after it starts. */
void setSampleLoop (SampleSlot& slot, std::uint64_t start, std::uint64_t end, bool on);

/** Sample `number` is one whose PCM the caller asked for. */
bool pcmWantedFor (PcmWanted wanted, std::uint32_t asked, std::uint32_t number);

// The readers of each format, called by readModuleSamples.
ModuleSamples readModSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number);
ModuleSamples readS3mSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number);
ModuleSamples readXmSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number);
ModuleSamples readItSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number);
ModuleSamples readMtmSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number);
ModuleSamples readMt2Samples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number);
ModuleSamples readMedSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number);
} // namespace tonvik::tracker
