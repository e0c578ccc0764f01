/*
 * Turns a sample reference of a project into one samples row and the key that names the sample
 * elsewhere. sampleIdFor first looks the path up in the write context; for a new path it builds
 * the key, searches the project's folder and choice finds, and inserts the row. The id and the
 * result entries are added to the context only after the insert succeeded, so a failed path is not
 * taken for a known one.
 */
#include "Library/Samples/SampleRows.h"

#include "Library/Places/PathKey.h"

#include <algorithm>

namespace
{
// The comparison is exact: "True", "1" and a missing text all count as not external.
bool isExternal (const std::optional<std::string>& external)
{
    return external.has_value() && *external == "true";
}

bool isSeparator (char c)
{
    return c == '/' || c == '\\';
}
} // namespace

std::string sampleKey (const std::string& uid, const std::string& path, const std::optional<std::string>& external,
                       const std::optional<std::string>& archive)
{
    if (archive.has_value())
    {
        // The relocation rewrites the first N bytes after "arc:N:" as the archive's path, so
        // they must be the archive's path whatever the reader put into the sample's path.
        std::string inner;
        // With the archive "C:/a.zip" (8 bytes), the paths "C:/a.zip/kick.wav", "kick.wav" and
        // "/kick.wav" all give "arc:8:C:/a.zip/kick.wav". An empty path leaves the inner part
        // empty.
        if (path.starts_with (*archive))
            inner = path.substr (archive->size());
        else if (! path.empty() && ! isSeparator (path.front()))
            inner = "/" + path;
        else
            inner = path;
        return "arc:" + std::to_string (archive->size()) + ":" + *archive + inner;
    }
    if (isExternal (external))
        return "ext:" + path;
    return "emb:" + uid + ":" + path;
}

std::string sampleFileName (const std::string& path)
{
    const auto last = path.find_last_of ("/\\");
    return last == std::string::npos ? path : path.substr (last + 1);
}

bool samePath (const std::string& a, const std::string& b)
{
    // Equal bytes settle it without computing two path keys.
    return a == b || pathKey (a) == pathKey (b);
}

juce::String sampleIdFor (WriteContext& context, SqlRow* samplesRow, const std::string& path,
                          const std::optional<std::string>& external, std::int64_t& sampleId,
                          const std::optional<std::string>& archive)
{
    // This lookup goes by exact bytes, unlike samePath below, so two spellings of one file get a
    // row each.
    if (const auto known = context.sampleIds.find (path); known != context.sampleIds.end())
    {
        sampleId = known->second;
        return {};
    }

    const auto key = sampleKey (context.uid, path, external, archive);
    const auto& project = context.project;
    // The first matching find wins, here and for the choices.
    const auto folderFind = std::find_if (project.sampleFolderFinds.begin(), project.sampleFolderFinds.end(),
                                          [&] (const auto& find) { return samePath (find.path, path); });
    const auto choiceFind = std::find_if (project.sampleChoiceFinds.begin(), project.sampleChoiceFinds.end(),
                                          [&] (const auto& find) { return samePath (find.path, path); });

    if (auto error = insertTreeRow (context.database, context.tree, TreeRows::samples, samplesRow, sampleId,
                                    [&] (auto& row)
                                    {
                                        row.integer (context.projectId).text (path).text (external).text (sampleFileName (path))
                                            .text (key);
                                        // A missing find binds NULL for each of its columns, so
                                        // the values after it keep their places.
                                        if (folderFind != project.sampleFolderFinds.end())
                                            row.text (folderFind->sampleFolder).text (folderFind->folderMatch);
                                        else
                                            row.null().null();
                                        if (choiceFind != project.sampleChoiceFinds.end())
                                            row.integer (choiceFind->choiceId);
                                        else
                                            row.null();
                                        row.text (archive);
                                    });
        error.isNotEmpty())
        return error;

    context.sampleIds[path] = sampleId;
    context.result.samples.push_back ({ path, isExternal (external), key, archive.value_or (std::string()) });
    // Samples from archives are left out even when their external text is not "true".
    if (! archive.has_value() && ! isExternal (external))
        context.embeddedSamplePaths.push_back (path);
    return {};
}
