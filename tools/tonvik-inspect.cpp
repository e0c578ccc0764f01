// Looks into files the way the library reads them, one JSON line per file.
//   tonvik-inspect FILE...                  each project file read as a scan reads it (no library):
//                                           format, error, counts, findings and track names
//   tonvik-inspect --tree FILE...           the DAWproject-shaped tree each project gave the check, as XML;
//                                           a file that fails is named on stderr with its "error"
//   tonvik-inspect --devices FILE...        the devices each project lists, one JSON line per file
//   tonvik-inspect --audio FILE...          audio header facts, or the reason they are unknown
//   tonvik-inspect --legacy-pcm FILE OUT    an old-encoded WAV (mu-law, MS-ADPCM) decoded to 16-bit PCM
//   tonvik-inspect --library DB UID         a stored project as its page reads it: tab counts, tracks,
//                                           arrangement clips, scene clips, note clips and samples
//   tonvik-inspect --plugin-states FILE...  the plugin states an export would carry from each project
//                                           of the formats that have them ("bytes" is the size of the settings)
//   tonvik-inspect --dna DB [--filter JSON] the Music DNA figures of the library for the filter
//                                           ("daws", "folders", "favoritesOnly", "fromYear", "toYear"),
//                                           read as the loader reads them; the error text on failure
//   tonvik-inspect --export-plan DB UID [--switches TSMI]
//                                           a stored project's export plan (exit 0 also when it stopped)
//   tonvik-inspect --studio DB [--search TEXT]
//                                           the Filter studio's snapshot as its loader builds it, with
//                                           the words and matches of a search
// In the project line "clips" and "audioClips" count inner clips too; "notes" counts every note;
// "dateInFile" is the date the file states about itself, "declaredKey" the key it names for the whole
// song (or why it names none) and "tempoChanges" the tempo course read;
// "title", "artist" and "comment" are the project's texts, null when it has none.
// Reasons and failures are in the user's language (the language setting of the library read, or
// of the user's own library, else the system's), each beside the text as stored ("reasonCode",
// "errorCode").
// Exit code 0 when every file was read, 1 when any was not, 2 for wrong arguments.
#include "App/TonvikLocalisation.h"
#include "Core/AudioFiles/AudioHeaders.h"
#include "Core/DawTree/DawProjectPluginStates.h"
#include "Core/Formats/Cubase/CubaseReader.h"
#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/Formats/Logic/LogicPluginStates.h"
#include "Core/Formats/Logic/LogicReader.h"
#include "Core/Formats/Luna/LunaDevices.h"
#include "Core/Formats/Maschine/MaschineReader.h"
#include "Core/Formats/MorningDaw/MorningDawReader.h"
#include "Core/Formats/Reason/ReasonSongReader.h"
#include "Core/Formats/Sonar/SonarReader.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Core/Bytes/NumberText.h"
#include "Core/AudioFiles/OldWavDecoding.h"
#include "Core/Model/ProjectCounts.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Queries/Project/ProjectViewQueryPresence.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Database/StatementBind.h"
#include "Export/Run/ProjectLoadError.h"
#include "Library/Places/LibraryOpenText.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Places/TonvikPaths.h"
#include "tonvik-tool-log.h"
#include "Library/Places/TonvikRead.h"
#include "Scan/Luna/LunaDatabase.h"
#include "Scan/Road/FormatTable.h"
#include "Scan/Road/ProjectBundle.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleHead.h"
#include "ViewModel/ImportErrorText.h"
#include "tonvik-inspect-dna.h"
#include "tonvik-inspect-export-plan.h"
#include "tonvik-inspect-reasons.h"
#include "tonvik-inspect-studio.h"

#include <juce_core/juce_core.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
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

/** The members `name`, a reason as the user reads it, and `name` + "Code", the text as the
    library or the reader keeps it. */
std::string jsonReason (const std::string& name, const std::string& stored)
{
    return "\"" + name + "\":" + tonvik::jsonString (inspectReasons::shownReason (juce::String::fromUTF8 (stored.data(), (int) stored.size())).toStdString())
         + ",\"" + name + "Code\":" + tonvik::jsonString (stored);
}

/** A reader's failure as the add-projects dialog words it. */
std::string shownError (const std::string& stored)
{
    return importErrorText (juce::String::fromUTF8 (stored.data(), (int) stored.size())).toStdString();
}

/** A reader's failure as the add-projects dialog words it, with the stored text beside it. */
std::string jsonError (const std::string& stored)
{
    return "\"error\":" + tonvik::jsonString (shownError (stored)) + ",\"errorCode\":" + tonvik::jsonString (stored);
}

/** A text for the error stream, escaped as in the JSON lines but without their quotes, so that
    raw bytes of a file name or a file cannot make the stream invalid UTF-8 or break its lines. */
std::string escapedLine (const std::string& text)
{
    const auto literal = tonvik::jsonString (text);
    return literal.substr (1, literal.size() - 2);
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
            line += ",\"frames\":null,\"sampleRate\":null,\"channels\":null,\"bits\":null,\"encoding\":null,"
                  + jsonReason ("reason", reason) + "}";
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


/** A stored value as {"value": ..., "reason": ...}, one of the two null; an unknown value also
    gives its stored "reasonCode". */
template <typename T, typename Write>
std::string jsonValue (const tonvik::Value<T>& v, Write&& write)
{
    if (v.known)
        return "{\"value\":" + write (v.value) + ",\"origin\":" + tonvik::jsonString (tonvik::originName (v.origin))
             + ",\"reason\":null}";
    return "{\"value\":null," + jsonReason ("reason", v.reason) + "}";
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
             + ",\"sample\":" + jsonNumber (c.sampleId) + "," + jsonReason ("audioReason", c.audioReason)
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

/** What the user is told when reading the stored project failed with `error`, which goes to the log. */
std::string storedReadFailure (const juce::String& error, const juce::File& library)
{
    juce::Logger::writeToLog ("Inspect | library not read | " + library.getFullPathName() + " | " + error);
    return tonvikExportRun::projectLoadError (error, library).toStdString();
}

/** Opens the library for reading and finds the project of the uid; says why not on the error stream. */
bool openStoredProject (const std::string& libraryFile, const std::string& uid, TonvikDatabase& database, long long& projectId)
{
    const auto file = fileOfArgument (libraryFile);
    if (! database.open (file, TonvikDatabase::Role::Reader))
    {
        std::cerr << libraryOpenText (database.openFailure, file).toStdString() << '\n';
        return false;
    }
    TonvikDatabase::Statement lookup (database, "SELECT id FROM projects WHERE uid = ?1");
    if (lookup.stmt == nullptr)
    {
        std::cerr << storedReadFailure (database.lastError, file) << '\n';
        return false;
    }
    StatementBind::text (lookup.stmt, 1, uid);
    if (const int stepped = sqlite3_step (lookup.stmt); stepped != SQLITE_ROW)
    {
        // A lookup that fails is no answer that the project is not there.
        if (stepped != SQLITE_DONE)
            std::cerr << storedReadFailure (TonvikRead::stepError (lookup.stmt), file) << '\n';
        else
            std::cerr << TRANS ("The library holds no project with the uid VALUE").replace ("VALUE", juce::String::fromUTF8 (uid.c_str())).toStdString()
                      << '\n';
        return false;
    }
    projectId = sqlite3_column_int64 (lookup.stmt, 0);
    return true;
}

int printStoredProject (const std::string& libraryFile, const std::string& uid)
{
    TonvikDatabase database;
    long long projectId = 0;
    if (! openStoredProject (libraryFile, uid, database, projectId))
        return exitSomeFailed;

    // The limit the project page draws note pictures with.
    constexpr long long pageNoteLimit = 24000;
    TonvikQueries::ProjectViewRows rows;
    if (const auto error = TonvikQueries::loadProjectView (database, projectId, rows, pageNoteLimit); error.isNotEmpty())
    {
        std::cerr << storedReadFailure (error, database.getFile()) << '\n';
        return exitSomeFailed;
    }
    TonvikQueries::markVanishedSamples (rows);
    std::cout << projectViewJson (uid, rows) << '\n';
    return exitAllRead;
}

/** The arguments after "--export-plan": DB UID, optionally followed by --switches TSMI. */
int printExportPlan (const std::vector<std::string>& arguments)
{
    std::optional<tonvikExport::PlanSwitches> switches = exportPlanInspect::switchesOf ("1100");
    if (arguments.size() == 4 && arguments[2] == "--switches")
        switches = exportPlanInspect::switchesOf (arguments[3]);
    else if (arguments.size() != 2)
        switches.reset();
    if (! switches)
        return exitWrongArguments;

    TonvikDatabase database;
    long long projectId = 0;
    if (! openStoredProject (arguments[0], arguments[1], database, projectId))
        return exitSomeFailed;
    if (const auto error = exportPlanInspect::printPlan (database, projectId, *switches); error.isNotEmpty())
    {
        std::cerr << error << '\n';
        return exitSomeFailed;
    }
    return exitAllRead;
}

//==============================================================================
// Project files read as a scan reads them.

struct ClipTally
{
    std::int64_t clips = 0;
    std::int64_t audioClips = 0;
};

void tallyClip (const tonvik::Clip& clip, ClipTally& tally)
{
    ++tally.clips;
    const bool audio = std::any_of (clip.contents.begin(), clip.contents.end(),
                                    [] (const auto& content) { return content.kind == tonvik::ContentKind::audio; });
    if (audio)
        ++tally.audioClips;
    for (const auto& inner : clip.innerClips)
        tallyClip (inner, tally);
}

/** The findings text as [{"code","detail","count"}], each finding as it stands. */
std::string findingsJson (const std::string& findings)
{
    std::string out = "[";
    const auto read = tonvik::readJson (findings.data(), findings.size());
    if (read.value)
        for (const auto& finding : read.value->items)
        {
            const auto* code = tonvik::jsonString (finding.member ("code"));
            const auto* detail = tonvik::jsonString (finding.member ("detail"));
            const auto count = tonvik::jsonInteger (finding.member ("count"));
            if (out.size() > 1)
                out += ',';
            out += "{\"code\":" + (code != nullptr ? tonvik::jsonString (*code) : std::string ("null"))
                 + ",\"detail\":" + (detail != nullptr ? tonvik::jsonString (*detail) : std::string ("null"))
                 + ",\"count\":" + (count ? std::to_string (*count) : std::string ("null")) + "}";
        }
    return out + "]";
}

std::string dateInFileJson (const tonvik::Value<tonvik::FileDate>& date)
{
    return jsonValue (date, [] (const tonvik::FileDate& d)
    {
        return "{\"seconds\":" + std::to_string (d.seconds) + ",\"kind\":" + std::to_string (d.kind) + "}";
    });
}

std::string tempoChangesJson (const std::vector<tonvik::TempoChange>& changes)
{
    return jsonList (changes, [] (const tonvik::TempoChange& c)
    {
        return "{\"time\":" + jsonText (c.time) + ",\"kind\":" + jsonText (c.kind) + ",\"tempo\":" + jsonText (c.tempo)
             + ",\"form\":" + jsonText (c.form) + ",\"numerator\":" + std::to_string (c.numerator)
             + ",\"denominator\":" + std::to_string (c.denominator) + ",\"origin\":" + tonvik::jsonString (c.origin) + "}";
    });
}

std::string devicesJson (const std::vector<tonvik::ProjectDevice>& devices)
{
    return jsonList (devices, [] (const tonvik::ProjectDevice& d)
    {
        return "{\"track\":" + jsonText (d.trackDawId) + ",\"channel\":" + tonvik::jsonString (d.channel)
             + ",\"slot\":" + (d.slot ? std::to_string (*d.slot) : std::string ("null"))
             + ",\"format\":" + tonvik::jsonString (d.format) + ",\"role\":" + jsonText (d.role)
             + ",\"enabled\":" + (d.enabled ? jsonFlag (*d.enabled) : std::string ("null"))
             + ",\"name\":" + tonvik::jsonString (d.name) + ",\"pluginId\":" + tonvik::jsonString (d.pluginId)
             + ",\"vendor\":" + tonvik::jsonString (d.vendor) + ",\"fileName\":" + tonvik::jsonString (d.fileName)
             + ",\"container\":" + tonvik::jsonString (d.container) + "}";
    });
}

std::string projectJson (const std::string& name, const ProjectScan::FileResult& result)
{
    std::string line = "{\"file\":" + tonvik::jsonString (name) + ",\"format\":";
    if (! result.error.empty())
    {
        line += "null," + jsonError (result.error) + ",\"diagnosis\":"
              + (result.diagnosis.empty() ? std::string ("null") : tonvik::jsonString (result.diagnosis));
        for (const auto* field : { "checksum", "application", "tempo", "timeSignature", "tracks", "clips", "notes",
                                   "audioClips", "samples", "missingSamples", "markers", "scenes", "devices", "dateInFile", "declaredKey", "title", "artist", "comment" })
            line += ",\"" + std::string (field) + "\":null";
        return line + ",\"findings\":[],\"tempoChanges\":[],\"trackNames\":[]}";
    }

    const auto& project = result.project;
    std::optional<std::string> application = project.applicationName;
    // A format without version numbers leaves the version empty: no trailing blank then.
    if (application && project.applicationVersion && ! project.applicationVersion->empty())
        *application += " " + *project.applicationVersion;
    std::optional<std::string> signature;
    if (project.timeSigNum && project.timeSigDen)
        signature = *project.timeSigNum + "/" + *project.timeSigDen;
    ClipTally tally;
    for (const auto& clip : project.clips)
        tallyClip (clip, tally);
    const auto counts = tonvik::countProject (project);

    line += tonvik::jsonString (project.sourceFormat) + ",\"error\":null,\"errorCode\":null,\"diagnosis\":null"
          + ",\"checksum\":" + tonvik::jsonString (project.sourceChecksum) + ",\"application\":" + jsonText (application)
          + ",\"tempo\":" + jsonText (project.tempo) + ",\"timeSignature\":" + jsonText (signature)
          + ",\"tracks\":" + std::to_string (project.tracks.size()) + ",\"clips\":" + std::to_string (tally.clips)
          + ",\"notes\":" + std::to_string (counts.notes) + ",\"audioClips\":" + std::to_string (tally.audioClips)
          + ",\"samples\":" + std::to_string (project.sampleAnalyses.size())
          + ",\"missingSamples\":" + std::to_string (project.missingSamples.size())
          + ",\"markers\":" + std::to_string (project.markers.size()) + ",\"scenes\":" + std::to_string (project.scenes.size())
          + ",\"devices\":" + std::to_string (project.devices.size()) + ",\"dateInFile\":" + dateInFileJson (project.dateInFile)
          + ",\"declaredKey\":" + jsonValue (project.declaredKey)
          + ",\"title\":" + jsonText (project.title) + ",\"artist\":" + jsonText (project.artist)
          + ",\"comment\":" + jsonText (project.comment)
          + ",\"findings\":" + findingsJson (project.importFindings)
          + ",\"tempoChanges\":" + tempoChangesJson (project.tempoChanges) + ",\"trackNames\":[";
    for (std::size_t i = 0; i < project.tracks.size(); ++i)
    {
        if (i > 0)
            line += ',';
        line += jsonText (project.tracks[i].name);
    }
    return line + "]}";
}

std::unique_ptr<juce::XmlElement> elementOf (const tonvik::XmlNode& node)
{
    auto element = std::make_unique<juce::XmlElement> (ProjectScan::pathKey (node.name));
    for (const auto& [name, value] : node.attributes)
        element->setAttribute (ProjectScan::pathKey (name), ProjectScan::pathKey (value));
    if (! node.text.empty())
        element->addTextElement (ProjectScan::pathKey (node.text));
    for (const auto& child : node.children)
        element->addChildElement (elementOf (child).release());
    if (! node.noteRecords.empty())
        for (const auto& note : node.noteRecords.list->notes)
            element->addChildElement (elementOf (tonvik::noteElement (*node.noteRecords.list, note)).release());
    return element;
}

enum class Show
{
    summary,
    tree,
    devices
};

/** Reads each file as a scan would: no sample folders, no stored choices, a path new to the library. */
int inspectProjects (const std::vector<std::string>& files, Show show)
{
    const bool tree = show == Show::tree;
    const SampleChoiceTable noChoices;
    int status = exitAllRead;
    for (const auto& name : files)
    {
        tonvik::XmlNode converted;
        auto result = ProjectScan::readAnyProjectFile (fileOfArgument (name), nullptr, &noChoices, {},
                                                       tree ? &converted : nullptr);
        if (! result.error.empty())
            status = exitSomeFailed;
        if (show == Show::devices)
        {
            std::cout << "{\"file\":" << tonvik::jsonString (name) << ","
                      << (result.error.empty() ? std::string ("\"error\":null,\"errorCode\":null") : jsonError (result.error))
                      << ",\"devices\":" << devicesJson (result.project.devices) << "}\n";
            continue;
        }
        if (! tree)
        {
            std::cout << projectJson (name, result) << '\n';
            continue;
        }
        if (! converted.name.empty())
            std::cout << elementOf (converted)->toString().toStdString();
        if (! result.error.empty())
            std::cerr << escapedLine (name) << ": " << escapedLine (shownError (result.error)) << '\n';
    }
    return status;
}

//==============================================================================
// Plugin states for export, read from the source file as the export reads them.

std::string pluginStateJson (const tonvik::ExportPluginState& state)
{
    return "{\"trackKey\":" + tonvik::jsonString (state.trackKey) + ",\"trackIndex\":" + std::to_string (state.trackIndex)
         + ",\"format\":" + tonvik::jsonString (state.format) + ",\"stateKind\":" + tonvik::jsonString (state.stateKind)
         + ",\"pluginId\":" + tonvik::jsonString (state.pluginId) + ",\"deviceName\":" + tonvik::jsonString (state.deviceName)
         + ",\"role\":" + tonvik::jsonString (state.role)
         + ",\"enabled\":" + (state.enabled.has_value() ? jsonFlag (*state.enabled) : std::string ("null"))
         + "," + jsonReason ("reason", state.reason) + ",\"settingsNote\":" + tonvik::jsonString (state.settingsNote)
         + ",\"bytes\":" + std::to_string (state.stateBytes.size()) + "}";
}

using ProjectTest = bool (*) (const std::uint8_t*, std::size_t);

/** For a family whose plugin-state reader gives an empty list both for a project without
    plugins and for bytes that are no project: the test that tells the two apart. */
ProjectTest projectTestOf (std::string_view family)
{
    if (family == "flstudio")
        return [] (const std::uint8_t* b, std::size_t n) { return tonvik::readFlStudio (b, n).document.has_value(); };
    if (family == "morningdaw")
        return [] (const std::uint8_t* b, std::size_t n) { return tonvik::readMorningDaw (reinterpret_cast<const char*> (b), n).document.has_value(); };
    if (family == "reason")
        return [] (const std::uint8_t* b, std::size_t n) { return tonvik::readReason (b, n).document.has_value(); };
    if (family == "sonar")
        return [] (const std::uint8_t* b, std::size_t n) { return tonvik::readSonar (b, n).document.has_value(); };
    if (family == "maschine")
        return [] (const std::uint8_t* b, std::size_t n) { return tonvik::readMaschine (b, n).document.has_value(); };
    if (family == "cubase" || family == "nuendo")
        return [] (const std::uint8_t* b, std::size_t n) { return tonvik::readCubase (b, n).document.has_value(); };
    return nullptr;
}

/** The family whose plugin states an export reads from a file of this name: the one whose read
    takes the file, when that read's files carry them; null for none. */
const ProjectScan::FormatEntry* pluginStateFamilyOf (const juce::File& file)
{
    const auto& table = ProjectScan::FormatTable::program();
    const auto* chosen = table.readFor (file);
    if (chosen == nullptr || ! chosen->carriesPluginStates)
        return nullptr;
    for (const auto* family : table.entries())
        for (const auto& read : family->reads)
            if (&read == chosen)
                return family->pluginStates != nullptr || family->pluginStatesFromBundle ? family : nullptr;
    return nullptr;
}

/** A LUNA package's states from its session database, read again; the error text otherwise. */
std::string lunaPluginStates (const juce::File& package, std::vector<tonvik::ExportPluginState>& states)
{
    const auto choice = ProjectScan::chooseLunaDatabase (package);
    if (! choice.error.empty())
        return choice.error;
    const auto read = ProjectScan::readLunaDatabase (choice.database, package);
    if (! read.session)
        return read.error;
    if (read.effectsUnreadable)
        return "LUNA table not readable: effects";
    states = tonvik::readLunaPluginStates (*read.session);
    return {};
}

/** A Logic or GarageBand bundle's states from its project data, an archived song unpacked first. */
std::string logicPluginStates (const juce::File& bundle, std::vector<tonvik::ExportPluginState>& states)
{
    const auto files = ProjectScan::chooseProjectBundle (bundle);
    if (! files.error.empty())
        return files.error;
    juce::MemoryBlock loaded;
    if (! files.projectData.loadFileAsData (loaded))
        return "not readable: " + files.projectData.getFullPathName().toStdString();
    std::vector<std::uint8_t> bytes (static_cast<const std::uint8_t*> (loaded.getData()),
                                     static_cast<const std::uint8_t*> (loaded.getData()) + loaded.getSize());
    if (files.archivedSong)
    {
        auto song = tonvik::logic::readArchivedSong (bytes.data(), bytes.size());
        if (! song.error.empty())
            return song.error;
        bytes = std::move (song.bytes);
    }
    states = tonvik::logic::readLogicPluginStates (bytes.data(), bytes.size());
    return {};
}

int printPluginStates (const std::vector<std::string>& files)
{
    int status = exitAllRead;
    for (const auto& name : files)
    {
        const auto file = fileOfArgument (name);
        const auto* family = pluginStateFamilyOf (file);
        std::vector<tonvik::ExportPluginState> states;
        juce::MemoryBlock bytes;
        if (family == nullptr)
        {
            std::cerr << name << ": no plugin states are read from this format\n";
            status = exitSomeFailed;
        }
        else if (family->pluginStatesFromBundle)
        {
            if (const auto error = family->key == "luna" ? lunaPluginStates (file, states) : logicPluginStates (file, states); ! error.empty())
            {
                std::cerr << name << ": " << error << '\n';
                status = exitSomeFailed;
            }
        }
        else if (! file.loadFileAsData (bytes))
        {
            std::cerr << "not readable: " << name << '\n';
            status = exitSomeFailed;
        }
        else if (family->key == "dawproject")
        {
            // Only here does a broken archive say why it gives no states.
            auto read = tonvik::readDawProjectPluginStates (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
            if (! read.error.empty())
            {
                std::cerr << name << ": " << read.error << '\n';
                status = exitSomeFailed;
            }
            states = std::move (read.states);
        }
        else
        {
            const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
            if (const auto isProject = projectTestOf (family->key); isProject != nullptr && ! isProject (data, bytes.getSize()))
            {
                std::cerr << name << ": not a project of this format\n";
                status = exitSomeFailed;
            }
            states = family->pluginStates (data, bytes.getSize());
        }
        const auto format = family != nullptr ? std::optional<std::string> (family->key) : std::nullopt;
        std::cout << "{\"file\":" << tonvik::jsonString (name) << ",\"format\":" << jsonText (format)
                  << ",\"states\":" << jsonList (states, pluginStateJson) << "}\n";
    }
    return status;
}

/** Keeps freed memory for the allocations that follow instead of handing it back at once. The
    module library's player takes over a megabyte in one piece, which would get a mapping of its
    own and leave with it; from the heap, the project's model reuses the pages the player
    already touched rather than faulting in new ones. A run is short, so nothing is given back. */
void keepFreedMemory()
{
#if defined(__GLIBC__)
    constexpr int largestHeapBlock = 32 * 1024 * 1024;
    mallopt (M_MMAP_THRESHOLD, largestHeapBlock);
    mallopt (M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
#endif
}

int usage()
{
    std::cerr << "usage: tonvik-inspect [--tree | --devices] FILE...\n"
                 "       tonvik-inspect --audio FILE...\n"
                 "       tonvik-inspect --legacy-pcm FILE OUT.wav\n"
                 "       tonvik-inspect --library LIBRARY.db UID\n"
                 "       tonvik-inspect --plugin-states FILE...\n"
                 "       tonvik-inspect --dna LIBRARY.db [--filter JSON]\n"
                 "       tonvik-inspect --export-plan LIBRARY.db UID [--switches TSMI]\n"
                 "       tonvik-inspect --studio LIBRARY.db [--search TEXT]\n";
    return exitWrongArguments;
}
} // namespace

/** The library whose language setting the output follows: the one a mode reads, else the
    user's own. */
juce::File libraryOf (const std::vector<std::string>& arguments)
{
    for (const char* mode : { "--library", "--export-plan", "--dna", "--studio" })
        if (arguments.size() >= 2 && arguments[0] == mode)
            return fileOfArgument (arguments[1]);
    return TonvikLibrary::databaseFileOf (TonvikPaths());
}

int main (int argc, char** argv)
{
    keepFreedMemory();
    // The user's own log.
    const ToolLog log { TonvikPaths() };
    const std::vector<std::string> arguments (argv + 1, argv + argc);
    TonvikLocalisation::applyStoredLanguage (libraryOf (arguments));
    if (arguments.size() >= 2 && arguments[0] == "--audio")
        return printAudioHeaders ({ arguments.begin() + 1, arguments.end() });
    if (arguments.size() == 3 && arguments[0] == "--legacy-pcm")
        return writeLegacyPcm (arguments[1], arguments[2]);
    if (arguments.size() == 3 && arguments[0] == "--library")
        return printStoredProject (arguments[1], arguments[2]);
    if (arguments.size() >= 3 && arguments[0] == "--export-plan")
    {
        const auto status = printExportPlan ({ arguments.begin() + 1, arguments.end() });
        return status == exitWrongArguments ? usage() : status;
    }
    if (arguments.size() >= 2 && arguments[0] == "--plugin-states")
        return printPluginStates ({ arguments.begin() + 1, arguments.end() });
    if (arguments.size() == 2 && arguments[0] == "--dna")
        return inspectdna::printFigures (fileOfArgument (arguments[1]), {});
    if (arguments.size() == 4 && arguments[0] == "--dna" && arguments[2] == "--filter")
        return inspectdna::printFigures (fileOfArgument (arguments[1]), arguments[3]);
    if (arguments.size() == 2 && arguments[0] == "--studio")
        return inspectstudio::printSnapshot (fileOfArgument (arguments[1]), std::nullopt);
    if (arguments.size() == 4 && arguments[0] == "--studio" && arguments[2] == "--search")
        return inspectstudio::printSnapshot (fileOfArgument (arguments[1]), arguments[3]);
    if (arguments.size() >= 2 && arguments[0] == "--tree")
        return inspectProjects ({ arguments.begin() + 1, arguments.end() }, Show::tree);
    if (arguments.size() >= 2 && arguments[0] == "--devices")
        return inspectProjects ({ arguments.begin() + 1, arguments.end() }, Show::devices);
    if (! arguments.empty() && ! arguments[0].starts_with ("--"))
        return inspectProjects (arguments, Show::summary);
    return usage();
}
