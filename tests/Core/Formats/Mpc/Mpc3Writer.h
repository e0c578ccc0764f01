#pragma once

// MPC 3 project files built in code: a gzip stream of the five header lines and the JSON
// document, with its parts written as JSON texts.

#include "../../ArchiveFixtures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::test::mpc3
{
using tonvik::test::Bytes;

inline const std::string header = "ACVS\n3.3.0.0\nSerialisableProjectData\njson\nLinux\n";

/** The items joined by commas. */
inline std::string list (const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
    {
        if (! text.empty())
            text += ',';
        text += item;
    }
    return text;
}

inline std::string array (const std::vector<std::string>& items)
{
    std::string text = "[";
    text += list (items);
    text += ']';
    return text;
}

/** A note event; `more` adds members to the note object (",\"probability\":50"). */
inline std::string note (std::int64_t time, std::int64_t key = 36, std::int64_t length = 480, const std::string& velocity = "0.5",
                         const std::string& more = "")
{
    return R"({"time":)" + std::to_string (time) + R"(,"muted":false,"note":{"note":)" + std::to_string (key) + R"(,"length":)"
        + std::to_string (length) + R"(,"velocity":)" + velocity + more + "}}";
}

/** A clip of the track named `key`; `values` are further members of its value object. */
inline std::string clip (const std::string& key, const std::vector<std::string>& events, const std::string& values = "")
{
    return R"({"key":")" + key + R"(","value":{)" + values + (values.empty() ? "" : ",") + R"("eventList":{"events":)" + array (events)
        + "}}}";
}

inline const std::string fourFour = R"("timeSignatureTrack":{"timeSignatures":[{"beatsPerBar":4,"beatLength":960,"barStart":0}]},"lengthBars":2)";

/** A sequence with one clip map; `more` replaces the time signature and length members. */
inline std::string sequence (std::optional<std::int64_t> key, const std::string& name, const std::vector<std::string>& clips,
                             const std::string& more = fourFour)
{
    return std::string ("{") + (key ? R"("key":)" + std::to_string (*key) + "," : "") + R"("value":{"name":")" + name + R"(",)" + more
        + (more.empty() ? "" : ",") + R"("trackClipMaps":[)" + array (clips) + "]}}";
}

inline std::string track (const std::string& name, const std::string& program = "")
{
    return R"({"name":")" + name + "\"" + (program.empty() ? "" : R"(,"program":)" + program) + "}";
}

/** An effects list member of a program or input: "mixable":{"inserts":{...}}. */
inline std::string inserts (const std::vector<std::string>& effects, const std::string& more = "")
{
    return R"("mixable":{"inserts":{)" + more + (more.empty() ? "" : ",") + R"("effects":)" + array (effects) + "}}";
}

/** An insert effect of an MPC plugin at `index`. */
inline std::string effect (int index, const std::string& name = "Reverb", const std::string& more = "")
{
    return R"({"index":)" + std::to_string (index) + R"(,"enable":true,"plugin":{"description":{"name":")" + name
        + R"(","pluginFormatName":"MPC","manufacturerName":"Maker","fileOrIdentifier":"MPC:)" + name + "\"" + more + "}}}";
}

/** The file: the header and {"data":{...}} with `members` inside, gzipped. */
inline Bytes file (const std::string& members, const std::string& head = header)
{
    return buildGzip ({ .content = bytesOf (head + R"({"data":{)" + members + "}}") });
}

/** A small project: version 12, master tempo on at 90, one sequence of two notes on "Drums". */
inline std::string small (const std::string& more = "")
{
    return R"("version":12,"masterTempoEnabled":true,"masterTempo":90,"sequences":)"
        + array ({ sequence (1, "Verse", { clip ("Drums", { note (0), note (960) }) }) }) + R"(,"tracks":)" + array ({ track ("Drums") })
        + R"(,"samples":[])" + more;
}
} // namespace tonvik::test::mpc3
