// tonvik-inspect --studio DB [--search TEXT]: the Filter studio's snapshot of a library, read
// and built as its loader does, as one JSON line: the sizes of its lists, the first sample ids,
// the format of each application, the two counts and the error; with a search text also the
// parsed words as the header shows them and how many items match.

#pragma once

#include "Core/Data/JsonValue.h"
#include "FilterStudio/StudioData.h"
#include "FilterStudio/StudioWordSearch.h"
#include "Library/Queries/FilterStudio/QueriesStudioSearch.h"

#include <iostream>
#include <optional>
#include <string>

namespace inspectstudio
{
/** How many of the first samples the line names with their ids. */
constexpr std::size_t shownAudioIds = 5;

inline std::string text (const juce::String& value)
{
    return tonvik::jsonString (value.toStdString());
}

inline std::string sizes (const StudioData& data)
{
    const std::pair<const char*, std::size_t> lists[] = {
        { "clips", data.model.rows.size() },
        { "groups", data.model.groups.size() },
        { "projects", data.model.projectNames.size() },
        { "devices", data.devices.size() },
        { "searchClips", data.searchClips.size() },
        { "clipSampleKeys", data.clipSampleKeys.size() },
        { "similarities", data.similarities.size() },
        { "audio", data.audio.size() },
        { "soundFeatures", data.soundFeatures.size() },
    };
    std::string json;
    for (const auto& [name, size] : lists)
        json += "\"" + std::string (name) + "\":" + std::to_string (size) + ",";
    return json;
}

inline std::string audioIds (const StudioData& data)
{
    std::string json = "[";
    for (std::size_t i = 0; i < data.audio.size() && i < shownAudioIds; ++i)
    {
        const auto& key = data.audio[i].sampleKey;
        const auto id = data.audioIds.find (key);
        json += std::string (i > 0 ? "," : "") + "{\"key\":" + tonvik::jsonString (key)
              + ",\"id\":" + (id != data.audioIds.end() ? std::to_string (id->second) : "null") + "}";
    }
    return json + "]";
}

inline std::string applicationFormats (const StudioData& data)
{
    std::string json = "{";
    for (const auto& [application, format] : data.applicationFormats)
        json += std::string (json.size() > 1 ? "," : "") + tonvik::jsonString (application) + ":" + tonvik::jsonString (format);
    return json + "}";
}

inline std::string searchOf (TonvikDatabase& database, const StudioData& data, const std::string& searchText)
{
    const auto search = searchStudioWords (database, juce::String::fromUTF8 (searchText.c_str()), data.searchIndex,
                                           [&database] { return TonvikStudioQueries::loadProjectSearch (database).isEmpty(); });
    std::string parts = "[";
    for (const auto& part : search.parts)
        parts += std::string (parts.size() > 1 ? "," : "") + "{\"label\":" + text (part.label) + ",\"text\":" + text (part.text) + "}";
    return ",\"search\":{\"active\":" + std::string (search.active ? "true" : "false") + ",\"parts\":" + parts
         + "],\"matches\":" + std::to_string (search.matches.size()) + ",\"error\":" + text (search.error) + "}";
}

/** 0 when the snapshot was read, 1 when it was not (the line still tells the error). */
inline int printSnapshot (const juce::File& libraryFile, const std::optional<std::string>& searchText)
{
    TonvikDatabase database;
    StudioData data;
    juce::String error;
    if (! database.open (libraryFile, TonvikDatabase::Role::Reader))
        error = "could not read clips | " + database.lastError;
    else
        error = readStudioData (database, data, {});
    if (error.isEmpty())
    {
        buildStudioData (data, true);
        data.model.projectNames = std::move (data.projects);
    }

    std::cout << "{" << sizes (data) << "\"audioIds\":" << audioIds (data)
              << ",\"applicationFormats\":" << applicationFormats (data)
              << ",\"tempoProjectCount\":" << data.tempoProjectCount << ",\"keyFitClipCount\":" << data.keyFitClipCount
              << ",\"error\":" << text (error);
    if (searchText && error.isEmpty())
        std::cout << searchOf (database, data, *searchText);
    std::cout << "}\n";
    return error.isEmpty() ? 0 : 1;
}
} // namespace inspectstudio
