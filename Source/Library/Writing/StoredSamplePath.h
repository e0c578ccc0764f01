#pragma once

#include <string>

/** Where a stored sample path points on disk. Stored paths of samples outside a project may
    be relative to the folder that holds the project file. */
namespace StoredSamplePath
{
/** A relative `samplePath` taken inside the folder of `projectPath`; an absolute one as
    stored. A relative path stays as stored when the project path itself is not absolute, as
    there is no folder to take it in. */
std::string insideProjectFolder (const std::string& projectPath, const std::string& samplePath);

/** As insideProjectFolder, and an absolute path in the framework's full form (".." and
    doubled separators resolved). */
std::string fullPath (const std::string& projectPath, const std::string& samplePath);
} // namespace StoredSamplePath
