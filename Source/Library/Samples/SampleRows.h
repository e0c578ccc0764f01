#pragma once

#include "Library/Database/SqlRow.h"
#include "Library/Writing/WriteContext.h"

#include <cstdint>
#include <optional>
#include <string>

/** The one way a project write makes its `samples` rows, and the sample key: the identity of
    a sample in user data and in the per-sample feature tables.

        "arc:" N ":" archive inner   a file inside an archive, N the byte length of the
                                     archive text, so the key always begins with the archive
                                     it counts and two archives can never meet
        "ext:" path                  external text exactly "true"
        "emb:" uid ":" path          otherwise, embedded in the project `uid`
*/

/** The row id of the sample row of `path` in this write, inserting the row the first time the
    path is asked for (later occurrences reuse it, whatever their external or archive text),
    through `samplesRow`, or into the context's tree when it has one (`samplesRow` is then not
    used). Returns the binder's error text, empty on success. */
juce::String sampleIdFor (WriteContext& context, SqlRow* samplesRow, const std::string& path,
                          const std::optional<std::string>& external, std::int64_t& sampleId,
                          const std::optional<std::string>& archive);

/** The key of a sample of the project `uid`. An archive text, even an empty one, makes an
    "arc:" key; when the path does not begin with the archive text, the two are joined by "/". */
std::string sampleKey (const std::string& uid, const std::string& path, const std::optional<std::string>& external,
                       const std::optional<std::string>& archive);

/** The part after the last "/" or "\"; the whole path without either; empty after a trailing one. */
std::string sampleFileName (const std::string& path);

/** Whether two stored paths name the same file: equal bytes, or equal path keys of the scan. */
bool samePath (const std::string& a, const std::string& b);
