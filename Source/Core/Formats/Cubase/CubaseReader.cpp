#include "Core/Formats/Cubase/CubaseReader.h"

#include "Core/Formats/Cubase/CubaseArchive.h"
#include "Core/Formats/Cubase/CubaseContainer.h"
#include "Core/Formats/Cubase/CubaseDevices.h"
#include "Core/Formats/Cubase/CubaseDiagnosis.h"
#include "Core/Formats/Cubase/CubaseTime.h"

#include <string_view>

namespace tonvik
{
namespace
{
constexpr std::string_view versionPrefix = "Version ";

/** Name and version from the "Version" archive, whose one object is a "PAppVersion". */
void readVersion (cubase::Archive& archive, CubaseDocument& document)
{
    std::uint64_t position = 0;
    const auto version = archive.object (position);
    if (version.className != "PAppVersion")
        return;

    cubase::LimitScope inside (archive, version.end);
    auto p = version.begin;
    auto name = archive.string (p);
    auto text = archive.string (p);
    if (text.starts_with (versionPrefix))
        text.erase (0, versionPrefix.size());
    document.application = std::move (name);
    document.version = std::move (text);
}
} // namespace

CubaseReadResult readCubase (const std::uint8_t* bytes, std::size_t length)
{
    CubaseReadResult result;

    CubaseContainer container;
    if (auto error = readCubaseContainer (bytes, length, container); ! error.empty())
    {
        result.error = std::move (error);
        result.diagnosis = cubase::diagnosis (bytes, length, std::nullopt, {});
        return result;
    }

    CubaseDocument document;

    if (const auto* chunk = container.find ("Version"))
    {
        cubase::Archive archive (bytes + chunk->dataOffset, static_cast<std::size_t> (chunk->dataLength), container.width,
                                 document, chunk->dataOffset);
        try
        {
            readVersion (archive, document);
        }
        catch (const cubase::Failure& failure)
        {
            result.error = failure.what();
            result.diagnosis = cubase::diagnosis (bytes, length, archive.lastMarkerInFile(), archive.recentObjects());
            return result;
        }
    }

    // No list of the channel layouts of known versions exists yet, so devices are read
    // without channels, roles or enabled flags, and the measured master channel is not kept.
    document.devices = readCubaseDevices (bytes, length, false, &document.deviceBlobs);
    document.barOffset = cubaseBarOffset (bytes, length, document.application, document.version);

    result.document = std::move (document);
    return result;
}
} // namespace tonvik
