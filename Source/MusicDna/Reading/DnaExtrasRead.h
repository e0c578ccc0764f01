#pragma once

#include "Library/Database/TonvikDatabase.h"
#include "MusicDna/DnaFigures.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/** What a description of the user's music adds about one song, read from its standing
    version. Texts are UTF-8 bytes. */
struct DnaSongExtras
{
    /** The arrangement's length in bars; none without arrangement clips, with a clip that is
        not timed in beats or has no usable time, or without a usable time signature. */
    std::optional<double> bars;

    bool hasMarkers = false;

    /** At least one marker names a song section. */
    bool hasSections = false;

    /** The order of the sections cannot be trusted; `sections` is then empty. */
    bool sectionsUnclear = false;
    std::vector<std::string> sections;

    /** The distinct instrument types detected in the song's clips. */
    std::set<std::string> labels;

    /** Tracks whose content is notes only, and audio only. */
    std::uint32_t noteTracks = 0;
    std::uint32_t audioTracks = 0;

    bool operator== (const DnaSongExtras&) const = default;
};

/** Replaces `extras` by one record per song and fills them in four queries inside one read
    transaction, whatever the number of songs. `cancelled` is asked between the queries; a
    cancel ends the read with "" and partly filled records. Otherwise the first query's error
    text, with what earlier queries set. */
juce::String readDnaExtras (TonvikDatabase& database, const std::vector<DnaSongRef>& songs, std::vector<DnaSongExtras>& extras,
                            const std::function<bool()>& cancelled);

/** The bars of a length in beats (quarter notes) under a time signature text such as "6/8";
    none unless both of its numbers are above 0. Not rounded. */
std::optional<double> dnaBarsOf (double beats, std::string_view timeSignature);
