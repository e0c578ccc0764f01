#pragma once

#include <cstddef>
#include <cstdint>

/*  The FL Studio event numbers that the reader and the encoder look at or write, one name each.
    The number also gives the size of the data (FlEventStream.h): 0-63 one byte, 64-127 two,
    128-191 four, 192-255 a sized text or data block. Texts are UTF-16LE from FL 11.5 on. */
namespace tonvik::flstudio
{
enum FlEventKind : std::uint8_t
{
    /** Of the current channel: 0 when it is switched off. */
    channelOn = 0,

    /** 1 plays the playlist, 0 the selected pattern; the encoder writes 1. */
    songMode = 9,

    /** The project's time signature (the denominator as 16 / denominator from FL 12 on); in FL 1
        to 3, 17 is the pattern length in steps instead. */
    numeratorEvent = 17,
    denominatorEvent = 18,

    /** Of the current channel: 0 sampler, 2 plugin, 3 layer, 4 audio clip, 5 automation. */
    channelTypeEvent = 21,

    /** The mixer insert of the current channel in one byte, as FL 20 saves it; an event 104
        comes first. */
    channelInsertByte = 22,

    /** The time signature a marker carries. */
    markerNumerator = 33,
    markerDenominator = 34,

    /** Written as 0 with each effect, as FL Studio saves it; not read. */
    effectExtra41 = 41,

    /** Written as 0 with each marker, as FL Studio saves them; not read. */
    markerExtra45 = 45,
    markerExtra46 = 46,

    /** Starts a channel; its value is the channel's number. */
    newChannel = 64,

    /** Makes the pattern of its number current; the pattern events after it describe it. */
    selectPattern = 65,

    /** Whole beats per minute, in files older than event 156. */
    oldTempo = 66,

    /** The step sequencer of FL 1 to 11. */
    stepVelocity = 72,
    stepPitch = 77,
    stepOn = 91,

    /** Closes a mixer slot with the slot's index. */
    slotIndex = 98,

    /** Opens the arrangement, so it also ends the last channel. */
    newArrangement = 99,

    /** Written as 0 with each marker, as FL Studio saves them; not read. */
    markerExtra101 = 101,

    /** The mixer insert of the current channel in two bytes. */
    channelInsert = 104,

    /** Red + green * 256 + blue * 65536, of a channel or an effect. */
    colorEvent = 128,

    /** A playlist item of FL 1 to 3: the bar in the low word, the pattern in the high word;
        a bar lasts as long as the pattern length (event 17) in steps. */
    oldPlaylistItem = 129,

    /** A sampler channel's root key; without it the key is 60. */
    rootKey = 135,

    /** Ticks; the top byte holds the marker's kind (8 a time-signature marker). */
    markerEvent = 148,

    /** The current pattern's colour, in the form of event 128. */
    patternColor = 150,

    /** Written as 0 with each effect, as FL Studio saves it; not read. */
    pluginExtra155 = 155,

    /** Beats per minute times 1000. */
    tempoEvent = 156,

    /** Written with each new pattern (0xFFFFFFFF, 0xFFFFFFFF, 0), as FL Studio saves them; not
        read. */
    patternExtra157 = 157,
    patternExtra158 = 158,
    patternExtra164 = 164,

    /** Written as 0 with each marker, as FL Studio saves them; not read. */
    markerExtra168 = 168,

    /** The one event of 128-191 whose data is three bytes; carried through unread. */
    threeByteEvent = 172,

    /** The channel name in files whose texts are single-byte. */
    asciiChannelName = 192,

    patternName = 193,
    samplePathEvent = 196,

    /** The version text that saved the file, ASCII up to a zero byte. */
    versionEvent = 199,

    /** The internal name of the plugin that follows: of the current channel, or of an effect
        once the mixer has begun. */
    pluginNameEvent = 201,

    /** The channel name in files whose texts are UTF-16LE. */
    utf16ChannelName = 203,

    /** The name of the mixer insert whose event 236 follows. */
    insertName = 204,

    /** The name of the marker before it. */
    markerName = 205,

    /** 52 bytes of a plugin: for an effect its insert (offset 0) and slot (offset 4); byte 16
        holds flags. */
    pluginPlacement = 212,

    /** The plugin's state, of the wrapper for third-party plugins. */
    pluginData = 213,

    /** Empty; the patterns' notes stand behind it. */
    beforePatterns = 216,

    /** 24 bytes of a channel's levels: pan, then volume, 0 to 12800 each. */
    channelLevels = 219,

    /** 12-byte controller points of the current pattern. */
    controllerPoints = 223,

    /** The note records of the current pattern. */
    notesEvent = 224,

    /** 12-byte parameter records of the mixer. */
    mixerParameters = 225,

    /** 20 bytes that tie an automation channel to what it moves. */
    automationLink = 227,

    /** The playlist items. */
    playlistEvent = 233,

    /** The points of an automation channel. */
    automationPoints = 234,

    /** Where a mixer insert sends its sound: one byte per insert. */
    insertRouting = 235,

    /** Opens each mixer insert, the master first. */
    insertStart = 236,

    /** 16 bytes: the creation date as a double of days since 1899-12-30, then a second double. */
    dateEvent = 237,

    /** One per playlist row, in row order. */
    playlistRow = 238,

    /** The name of the playlist row before it. */
    playlistRowName = 239,
};

/** What a channel is: the value of its event 21. */
enum FlChannelType : std::uint8_t
{
    samplerChannelType = 0,
    pluginChannelType = 2,
    layerChannelType = 3,
    audioClipChannelType = 4,
    automationChannelType = 5,
};

/** The mixer's parameter records (event 225): the parameter at offset 4, its kind at 5, the
    u16 target at 6 and the i32 value at 8. */
inline constexpr std::size_t mixerParameterRecordSize = 12;
inline constexpr std::uint8_t faderParameter = 192;
inline constexpr std::uint8_t panParameter = 193;

/** The kind of a mixer insert's parameter, in a parameter record and in an automation link
    (event 227, offset 9). */
inline constexpr std::uint8_t insertParameterKind = 31;

/** The u16 at offset 4 of a playlist item (0 in the old form); the item number at
    offset 6 is then a channel below it, or this plus a pattern number. */
inline constexpr std::uint32_t patternBase = 0x5000;
} // namespace tonvik::flstudio
