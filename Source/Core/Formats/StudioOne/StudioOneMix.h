#pragma once

#include "Core/Formats/StudioOne/StudioOneDocument.h"
#include "Core/Data/XmlNode.h"
#include "Core/Bytes/ZipReader.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

/*  The mixer facts of a song, spread over its device documents and the automation of its
    song document, and the three questions the reader asks of them. An automated volume or pan
    is given as no value at all, so the conversion writes no static level for it. */
namespace tonvik::studioone_internal
{
struct Panner
{
    std::optional<double> panX1;
    std::optional<double> panX2;
    std::optional<double> panWidth;
    std::optional<std::int64_t> panMode;
    std::optional<std::int64_t> stereoMode;
};

struct MixChannel
{
    std::string kind; ///< the element name of the channel
    std::optional<double> gain; ///< linear
    std::string instrumentOut;  ///< uid of the instrument channel a music track plays through
    std::optional<Panner> panner;
    std::string label;
    std::string destination; ///< uid of the channel fed
    bool duplicate = false;  ///< a second channel had this uid: no question is answered for it
};

struct StudioOneMix
{
    std::map<std::string, MixChannel> channels; ///< the first channel of a uid wins
    std::vector<std::string> order;              ///< uids as first met
    std::map<std::string, std::size_t> synthChannelCounts; ///< outputs of the instrument listing the uid; 2 when listed twice
    std::set<std::string> volumeAutomated;
    std::set<std::string> panAutomated;
};

/** Adds the channel elements of one device document. */
void collectMixChannels (const XmlNode& documentElement, StudioOneMix& mix);

/** Adds the instrument output groups and the automated channels of the song. */
void readMixExtras (const ZipArchiveReader& archive, const XmlNode& songDocumentElement, StudioOneMix& mix);

/** Volume (linear) and pan (0 to 1) of a channel, each only when static and within range. */
std::pair<std::optional<double>, std::optional<double>> levelsOfChannel (const StudioOneMix& mix, const std::string& uid);

/** The uid of the channel that `uid` feeds; empty when unknown. */
std::string destinationOfChannel (const StudioOneMix& mix, const std::string& uid);

/** Appends the bus channels not stood for by a folder, in first-met order. */
void collectMixerChannels (const StudioOneMix& mix, const std::set<std::string>& folderChannels,
                           std::vector<StudioOneChannel>& channels);
} // namespace tonvik::studioone_internal
