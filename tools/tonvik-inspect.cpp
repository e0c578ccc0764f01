// Looks into files the way the library reads them, one JSON line per file.
//   tonvik-inspect --audio FILE...          audio header facts, or the reason they are unknown
//   tonvik-inspect --legacy-pcm FILE OUT    an old-encoded WAV (mu-law, MS-ADPCM) decoded to 16-bit PCM
//   tonvik-inspect --library DB UID         a stored project as its page reads it: tab counts, tracks,
//                                           arrangement clips, scene clips, note clips and samples
#include "Core/AudioHeaders.h"
#include "Core/JsonValue.h"
#include "Core/NumberText.h"
#include "Core/OldWavDecoding.h"
#include "Library/ProjectViewQuery.h"
#include "Library/ProjectViewQueryPresence.h"
#include "Library/QueryHelpers.h"
#include "Library/StatementBind.h"
#include "Scan/SampleHead.h"

#include <juce_core/juce_core.h>

#include <iostream>
#include <string>
#include <vector>

namespace
{
constexpr int exitAllRead = 0;
constexpr int exitSomeFailed = 1;
constexpr int exitWrongArguments = 2;

juce::File fileOfArgument (const std::string& argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (ProjectScan::pathKey (argument));
}

int printAudioHeaders (const std::vector<std::string>& files)
{
    int status = exitAllRead;
    for (const auto& name : files)
    {
        tonvik::AudioHeader header;
        const auto reason = ProjectScan::readHeadFromFile (fileOfArgument (name), header);
        std::string line = "{\"file\":" + tonvik::jsonString (name);
        if (reason.empty())
        {
            line += ",\"frames\":" + std::to_string (header.frames) + ",\"sampleRate\":" + std::to_string (header.sampleRate)
                  + ",\"channels\":" + std::to_string (header.channels) + ",\"bits\":" + std::to_string (header.bitsPerSample)
                  + ",\"encoding\":" + tonvik::jsonString (header.encoding) + ",\"reason\":null}";
        }
        else
        {
            line += ",\"frames\":null,\"sampleRate\":null,\"channels\":null,\"bits\":null,\"encoding\":null,\"reason\":"
                  + tonvik::jsonString (reason) + "}";
            status = exitSomeFailed;
        }
        std::cout << line << '\n';
    }
    return status;
}

int writeLegacyPcm (const std::string& source, const std::string& target)
{
    juce::MemoryBlock bytes;
    if (! fileOfArgument (source).loadFileAsData (bytes))
    {
        std::cerr << "not readable: " << source << '\n';
        return exitSomeFailed;
    }
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    tonvik::WavLegacyLayout layout;
    std::vector<std::uint8_t> pcm;
    auto error = tonvik::wavLegacyLayoutOf (data, bytes.getSize(), layout);
    if (error.empty())
        error = tonvik::wavLegacyToPcm (data, layout, pcm);
    if (! error.empty())
    {
        std::cerr << source << ": " << error << '\n';
        return exitSomeFailed;
    }
    if (! fileOfArgument (target).replaceWithData (pcm.data(), pcm.size()))
    {
        std::cerr << "not written: " << target << '\n';
        return exitSomeFailed;
    }
    return exitAllRead;
}

//==============================================================================
// The stored project, written as one JSON object.

std::string jsonText (const std::optional<std::string>& text)
{
    return text.has_value() ? tonvik::jsonString (*text) : "null";
}

std::string jsonNumber (double value)
{
    return tonvik::shortestNumberText (value, false).value_or ("null");
}

std::string jsonNumber (std::int64_t value)
{
    return std::to_string (value);
}

std::string jsonNumber (const std::optional<std::int64_t>& value)
{
    return value.has_value() ? std::to_string (*value) : "null";
}

std::string jsonFlag (bool flag)
{
    return flag ? "true" : "false";
}

/** A stored value as {"value": ..., "reason": ...}, one of the two null. */
template <typename T, typename Write>
std::string jsonValue (const tonvik::Value<T>& v, Write&& write)
{
    if (v.known)
        return "{\"value\":" + write (v.value) + ",\"origin\":" + tonvik::jsonString (tonvik::originName (v.origin))
             + ",\"reason\":null}";
    return "{\"value\":null,\"reason\":" + tonvik::jsonString (v.reason) + "}";
}

std::string jsonValue (const tonvik::Value<std::int64_t>& v)
{
    return jsonValue (v, [] (std::int64_t x) { return std::to_string (x); });
}

std::string jsonValue (const tonvik::Value<std::string>& v)
{
    return jsonValue (v, [] (const std::string& x) { return tonvik::jsonString (x); });
}

std::string jsonValue (const tonvik::Value<double>& v)
{
    return jsonValue (v, [] (double x) { return jsonNumber (x); });
}

/** Sounding notes by their count only: the notes themselves belong to the picture. */
std::string jsonNoteCount (const tonvik::Value<std::vector<tonvik::UsedNote>>& v)
{
    return jsonValue (v, [] (const std::vector<tonvik::UsedNote>& notes) { return std::to_string (notes.size()); });
}

template <typename Item, typename Write>
std::string jsonList (const std::vector<Item>& items, Write&& write)
{
    std::string text = "[";
    for (const auto& item : items)
        text += (text.size() > 1 ? "," : "") + write (item);
    return text + "]";
}

std::string jsonShare (const std::optional<std::pair<double, double>>& share)
{
    return share.has_value() ? "[" + jsonNumber (share->first) + "," + jsonNumber (share->second) + "]" : "null";
}

std::string projectViewJson (const std::string& uid, const TonvikQueries::ProjectViewRows& rows)
{
    using namespace TonvikQueries;
    std::string json = "{\"uid\":" + tonvik::jsonString (uid) + ",\"path\":" + tonvik::jsonString (rows.meta.path)
                     + ",\"format\":" + tonvik::jsonString (rows.meta.sourceFormat);

    json += ",\"counts\":{\"arrangementClips\":" + jsonNumber (rows.arrangementClipCount)
          + ",\"scenes\":" + jsonNumber (rows.sceneCount) + ",\"samples\":" + jsonNumber (rows.sampleCount)
          + ",\"sceneClips\":" + jsonNumber (rows.sceneClipCount)
          + ",\"missingSamples\":" + jsonNumber (rows.missingSampleCount)
          + ",\"stillMissing\":" + jsonNumber (rows.stillMissingCount) + ",\"tracks\":" + std::to_string (rows.tracks.size())
          + ",\"noteClips\":" + std::to_string (rows.clipLibrary.size()) + ",\"devices\":" + std::to_string (rows.devices.size())
          + "}";

    json += ",\"tracks\":" + jsonList (rows.tracks, [] (const TrackRow& t)
    {
        return "{\"id\":" + jsonNumber (t.id) + ",\"parent\":" + jsonNumber (t.parentTrackId)
             + ",\"position\":" + jsonNumber (t.position) + ",\"dawId\":" + tonvik::jsonString (t.dawId)
             + ",\"name\":" + jsonText (t.name) + ",\"color\":" + jsonText (t.color)
             + ",\"muted\":" + (t.muted.has_value() ? jsonFlag (*t.muted) : "null") + "}";
    });

    json += ",\"clips\":" + jsonList (rows.arrClips, [] (const ArrClipRow& c)
    {
        return "{\"id\":" + jsonNumber (c.id) + ",\"track\":" + jsonNumber (c.trackId)
             + ",\"index\":" + jsonNumber (c.arrangementIndex) + ",\"name\":" + jsonText (c.name)
             + ",\"time\":" + jsonText (c.time) + ",\"timeUnit\":" + jsonText (c.timeUnit)
             + ",\"usedTicks\":" + jsonValue (c.usedTicks) + ",\"noteCount\":" + jsonValue (c.noteCount)
             + ",\"soundingNotes\":" + jsonNoteCount (c.usedNotes) + ",\"key\":" + jsonValue (c.key)
             + ",\"sample\":" + jsonNumber (c.sampleId) + ",\"audioReason\":" + tonvik::jsonString (c.audioReason)
             + ",\"disabled\":" + jsonFlag (c.disabled) + ",\"missingSample\":" + jsonFlag (c.missingSample)
             + ",\"fileShare\":" + jsonShare (c.fileShare) + "}";
    });

    json += ",\"sceneClips\":" + jsonList (rows.sessionCells, [] (const SessionCellRow& c)
    {
        return "{\"id\":" + jsonNumber (c.clipId) + ",\"scene\":" + jsonNumber (c.sceneId)
             + ",\"track\":" + jsonNumber (c.trackId) + ",\"name\":" + jsonText (c.name)
             + ",\"usedTicks\":" + jsonValue (c.usedTicks) + ",\"soundingNotes\":" + jsonNoteCount (c.usedNotes)
             + ",\"sample\":" + jsonNumber (c.sampleId) + ",\"missingSample\":" + jsonFlag (c.sampleMissing)
             + ",\"fileShare\":" + jsonShare (c.fileShare) + "}";
    });

    json += ",\"noteClips\":" + jsonList (rows.clipLibrary, [] (const ClipLibraryRow& c)
    {
        return "{\"id\":" + jsonNumber (c.clipId) + ",\"track\":" + jsonNumber (c.trackId)
             + ",\"name\":" + jsonText (c.name) + ",\"noteCount\":" + jsonValue (c.noteCount)
             + ",\"key\":" + jsonValue (c.key) + ",\"fingerprint\":" + jsonValue (c.fingerprint)
             + ",\"copies\":" + jsonNumber (c.copies) + "}";
    });

    json += ",\"samples\":" + jsonList (rows.samples, [] (const SampleViewRow& s)
    {
        return "{\"id\":" + jsonNumber (s.id) + ",\"fileName\":" + tonvik::jsonString (s.fileName)
             + ",\"path\":" + tonvik::jsonString (s.path) + ",\"sampleKey\":" + tonvik::jsonString (s.sampleKey)
             + ",\"length\":" + jsonValue (s.length) + ",\"tempo\":" + jsonValue (s.tempo)
             + ",\"key\":" + jsonValue (s.key) + ",\"uses\":" + jsonNumber (s.useCount)
             + ",\"instrumentUses\":" + std::to_string (s.instrumentUses.size())
             + ",\"tracks\":" + jsonList (s.trackRefs, [] (const TrackRefView& t) { return jsonNumber (t.trackId); })
             + ",\"missing\":" + jsonFlag (s.missing) + ",\"vanished\":" + jsonFlag (s.vanished) + "}";
    });
    return json + "}";
}

int printStoredProject (const std::string& libraryFile, const std::string& uid)
{
    TonvikDatabase database;
    if (! database.open (fileOfArgument (libraryFile), TonvikDatabase::Role::Reader))
    {
        std::cerr << libraryFile << ": " << database.lastError << '\n';
        return exitSomeFailed;
    }

    long long projectId = 0;
    {
        TonvikDatabase::Statement lookup (database, "SELECT id FROM projects WHERE uid = ?1");
        if (lookup.stmt == nullptr)
        {
            std::cerr << database.lastError << '\n';
            return exitSomeFailed;
        }
        StatementBind::text (lookup.stmt, 1, uid);
        if (sqlite3_step (lookup.stmt) != SQLITE_ROW)
        {
            std::cerr << "no project with the uid " << uid << '\n';
            return exitSomeFailed;
        }
        projectId = sqlite3_column_int64 (lookup.stmt, 0);
    }

    // The limit the project page draws note pictures with.
    constexpr long long pageNoteLimit = 24000;
    TonvikQueries::ProjectViewRows rows;
    if (const auto error = TonvikQueries::loadProjectView (database, projectId, rows, pageNoteLimit); error.isNotEmpty())
    {
        std::cerr << error << '\n';
        return exitSomeFailed;
    }
    TonvikQueries::markVanishedSamples (rows);
    std::cout << projectViewJson (uid, rows) << '\n';
    return exitAllRead;
}

int usage()
{
    std::cerr << "usage: tonvik-inspect --audio FILE...\n"
                 "       tonvik-inspect --legacy-pcm FILE OUT.wav\n"
                 "       tonvik-inspect --library LIBRARY.db UID\n";
    return exitWrongArguments;
}
} // namespace

int main (int argc, char** argv)
{
    const std::vector<std::string> arguments (argv + 1, argv + argc);
    if (arguments.size() >= 2 && arguments[0] == "--audio")
        return printAudioHeaders ({ arguments.begin() + 1, arguments.end() });
    if (arguments.size() == 3 && arguments[0] == "--legacy-pcm")
        return writeLegacyPcm (arguments[1], arguments[2]);
    if (arguments.size() == 3 && arguments[0] == "--library")
        return printStoredProject (arguments[1], arguments[2]);
    return usage();
}
