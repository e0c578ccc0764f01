#pragma once

// Whole Bitwig project files for tests and benchmarks, written with the stream writer: the
// document root with its transport and track group, tracks, devices and clips inline, and the
// zip archive of plugin states behind the object stream.

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "BwStreamWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik::test::bitwig
{
namespace cls = tonvik::bitwig::cls;
namespace key = tonvik::bitwig::key;

struct ProjectMeta
{
    std::optional<std::string> version = "5.2";
    std::optional<std::string> type = "application/bitwig-project";
};

inline Bytes metaBlock (const StreamWriter& w, const ProjectMeta& meta)
{
    std::vector<std::pair<std::string, Bytes>> entries;
    if (meta.type)
        entries.emplace_back ("type", w.text (*meta.type));
    if (meta.version)
        entries.emplace_back ("application_version_name", w.text (*meta.version));
    return w.meta (entries);
}

/** The transport with a tempo and a packed time signature (4/4 by default). */
inline Bytes transport (double tempo = 120.0, std::int64_t packedSignature = 4 * (std::int64_t { 1 } << 26) + 2 * 16)
{
    using W = StreamWriter;
    return W::obj (cls::transport, { { 1, W::object (W::obj (cls::tempoParameter, { { key::parameterValue, W::float64 (tempo) } })) },
                                     { 2, W::object (W::obj (cls::timeSignatureParameter, { { key::packedTimeSignature, W::int64 (packedSignature) } })) } });
}

/** A track of the given type (0 notes, 1 audio) with more fields after its name and type. */
inline Bytes track (const StreamWriter& w, const std::string& name, std::int32_t type, const std::vector<Field>& more = {})
{
    std::vector<Field> fields { { key::trackName, w.text (name) }, { key::trackType, StreamWriter::int32 (type) } };
    fields.insert (fields.end(), more.begin(), more.end());
    return StreamWriter::obj (cls::track, fields);
}

inline Bytes trackGroup (const std::vector<Bytes>& tracks, const std::vector<Field>& more = {})
{
    std::vector<Field> fields { { key::groupTracks, StreamWriter::objects (tracks) } };
    fields.insert (fields.end(), more.begin(), more.end());
    return StreamWriter::obj (cls::trackGroup, fields);
}

/** The document root holding the transport (unless empty) and the track group (unless empty). */
inline Bytes projectRoot (const Bytes& transportObject, const Bytes& group)
{
    std::vector<Field> fields;
    if (! transportObject.empty())
        fields.push_back ({ 1, StreamWriter::object (transportObject) });
    if (! group.empty())
        fields.push_back ({ 2, StreamWriter::object (group) });
    return StreamWriter::obj (cls::documentRoot, fields);
}

/** The file of this root; with an archive, the header names where the object stream ends. */
inline Bytes projectFile (const Bytes& root, const ProjectMeta& meta = {}, const std::optional<Bytes>& archive = std::nullopt)
{
    StreamWriter w;
    const auto block = metaBlock (w, meta);

    if (archive)
    {
        w.dataEnd = w.file (root, block).size();
        w.trailing = *archive;
    }

    return w.file (root, block);
}

/** A device chain of these devices, for a track's key 356. */
inline Field deviceChain (const std::vector<Bytes>& devices)
{
    return { key::deviceChain, StreamWriter::object (StreamWriter::obj (300, { { key::chainDevices, StreamWriter::objects (devices) } })) };
}

/** A plugin device of class `deviceClass` around its plugin object. */
inline Bytes pluginDevice (std::int32_t deviceClass, std::int32_t pluginClass, const std::vector<Field>& pluginFields)
{
    return StreamWriter::obj (deviceClass, { { key::plugin, StreamWriter::object (StreamWriter::obj (pluginClass, pluginFields)) } });
}
} // namespace tonvik::test::bitwig
