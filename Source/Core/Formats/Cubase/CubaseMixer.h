#pragma once

#include "Core/Formats/Cubase/CubaseBytes.h"
#include "Core/Formats/Cubase/CubaseDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The mixer keeps its settings outside the class-named archive objects, as a tree of typed
// members; these scanners find them by fixed byte sequences. None of them throws: a value that
// cannot be found stays unknown. Every search stays inside the range it is given.
namespace tonvik
{
/** Where a channel record begins in the project file. */
struct CubaseChannelStart
{
    /** File offset of the "VST Multitrack" or "Output Channels" text. */
    std::uint64_t position = 0;
    std::string name;

    /** True for an "Output Channels" start. */
    bool output = false;

    bool operator== (const CubaseChannelStart&) const = default;
};

struct CubaseChannelLevels
{
    /** Linear gain, 1.0 at 0 dB. */
    std::optional<double> volume;

    /** 0 to 1. */
    std::optional<double> pan;
};

struct CubaseBusRouting
{
    /** The channel's own bus. */
    std::optional<std::uint64_t> key;

    /** The bus it feeds. */
    std::optional<std::uint64_t> destination;
};

/** The class markers of "MParamEvent" and "MAutomationTrack" in one archive. */
struct CubaseAutomationClasses
{
    struct Declaration
    {
        /** Archive position of the first byte of the class marker. */
        std::uint64_t position = 0;

        /** The marker is -1 (a class with an object after it); false for -2. */
        bool full = false;

        bool operator== (const Declaration&) const = default;
    };

    std::vector<Declaration> paramEvents;
    std::vector<Declaration> automationTracks;
};

/** Channel records of the whole file, ascending by position; an "Output Channels" start named
    like the nearest "VST Multitrack" start before it is left out. */
std::vector<CubaseChannelStart> findCubaseChannelStarts (const std::uint8_t* bytes, std::size_t length);

/** The same, with the starts of cubaseChannelStartPatterns taken from `marks` where it holds them. */
std::vector<CubaseChannelStart> findCubaseChannelStarts (const std::uint8_t* bytes, std::size_t length,
                                                         const cubase::ByteMarks& marks);

/** What findCubaseChannelStarts searches the whole file for. */
inline constexpr std::string_view cubaseChannelStartPatterns[] { "VST Multitrack", "Output Channels" };

/** What the channel readers search each channel's whole range for: the end of its own members,
    its panners and its bus keys. */
inline constexpr std::string_view cubaseChannelPatterns[] { cubase::sequence ("\0\0\0\x0F" "Output Channel\0"), "Standard Panner",
                                                            "OwnInputBus",
                                                            cubase::sequence ("OutputBusValue\0" "\0\x02" "\0\x06" "\0\0\0\x01"
                                                                              "\0\0\0\x06" "Value\0" "\0\x01") };

/** The mute of a channel whose range begins with the head of its member list: true when a
    "SoloFlag" of 1 comes before "VUSelect"; unknown when the list does not read that far. */
std::optional<bool> cubaseChannelMuted (const std::uint8_t* bytes, std::size_t first, std::size_t end);

/** Fader and pan of the first channel in [first, end). `nuendo` selects Nuendo's fader scale;
    `version16` the panner layout of Cubase 16. */
CubaseChannelLevels cubaseChannelLevels (const std::uint8_t* bytes, std::size_t first, std::size_t end, bool nuendo,
                                         bool version16);

CubaseBusRouting cubaseBusRouting (const std::uint8_t* bytes, std::size_t first, std::size_t end);

/** "submix", "effect" or empty, from the channel type within the first 400 bytes. */
std::string cubaseMixerRole (const std::uint8_t* bytes, std::size_t first, std::size_t end);

/** The channel's name, empty when none is found. */
std::string cubaseChannelName (const std::uint8_t* bytes, std::size_t first, std::size_t end);

/** The main stereo output ("Stereo Out") of the whole file, with its bus key; `starts` are the
    file's channel starts (findCubaseChannelStarts). */
std::optional<CubaseMixerChannel> cubaseMasterChannel (const std::uint8_t* bytes, std::size_t length,
                                                       const std::vector<CubaseChannelStart>& starts);

/** The same, with the starts of cubaseChannelPatterns taken from `marks` where it holds them. */
std::optional<CubaseMixerChannel> cubaseMasterChannel (const std::uint8_t* bytes, std::size_t length,
                                                       const std::vector<CubaseChannelStart>& starts, const cubase::ByteMarks& marks);

/** Every declaration of the two classes in an archive of integer width `width` (4 or 8). */
CubaseAutomationClasses cubaseAutomationClasses (const std::uint8_t* bytes, std::size_t length, int width);

/** The same for an archive that starts `fileOffset` bytes into a file whose `marks` may hold
    the starts of cubaseAutomationClassPatterns. */
CubaseAutomationClasses cubaseAutomationClasses (const std::uint8_t* bytes, std::size_t length, int width,
                                                 const cubase::ByteMarks& marks, std::size_t fileOffset);

/** The class names cubaseAutomationClasses searches its archive for. */
inline constexpr std::string_view cubaseAutomationClassPatterns[] { "MParamEvent", "MAutomationTrack" };

/** True when the channel's levels must not be read as fixed values: the range holds a parameter
    event, or no automation track, or one that is not plain. */
bool cubaseTrackAutomated (const std::uint8_t* bytes, std::size_t first, std::size_t end, int width,
                           const CubaseAutomationClasses& classes);

/** The channel reader of one archive; the automation classes are computed on first need and
    kept for every later channel of the same archive. */
class CubaseTrackChannel
{
public:
    CubaseTrackChannel (const std::uint8_t* bytes, std::size_t length, int width) noexcept;

    /** For an archive `fileOffset` bytes into a file whose class names `fileMarks` may hold;
        the marks must outlive the reader. */
    CubaseTrackChannel (const std::uint8_t* bytes, std::size_t length, int width, const cubase::ByteMarks* fileMarks,
                        std::size_t fileOffset) noexcept;

    /** Fills the track's mute, routing, volume and pan from the channel object [first, end)
        that trails a track event ending at eventEnd. With Cubase 16 the pan is taken only
        when keepPan is set. */
    void read (std::size_t first, std::size_t end, std::size_t eventEnd, const CubaseDocument& document, bool keepPan,
               CubaseTrack& track);

    /** Appends a submix or effect channel with a known bus key to the document. */
    void readMixer (std::size_t first, std::size_t end, std::size_t eventEnd, CubaseDocument& document);

private:
    const std::uint8_t* bytes;
    std::size_t length;
    int width;
    const cubase::ByteMarks* fileMarks = nullptr;
    std::size_t fileOffset = 0;
    CubaseAutomationClasses classes;
    bool classesComputed = false;

    const CubaseAutomationClasses& automationClasses();
};
} // namespace tonvik
