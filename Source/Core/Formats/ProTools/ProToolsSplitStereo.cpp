#include "Core/Formats/ProTools/ProToolsSplitStereo.h"

namespace tonvik
{
namespace
{
constexpr std::string_view leftSuffix = ".L";

bool endsInLeftSuffix (std::string_view name)
{
    return name.size() > leftSuffix.size() && name.ends_with (leftSuffix);
}
} // namespace

bool isLeftFileOfSplitStereoClip (std::string_view clipName, std::string_view fileName)
{
    if (clipName.empty() || endsInLeftSuffix (clipName))
        return false;
    // Sessions of the old Mac file system kept their files without an extension.
    if (endsInLeftSuffix (fileName))
        return true;
    const auto dot = fileName.rfind ('.');
    return dot != std::string_view::npos && dot + 1 < fileName.size() && endsInLeftSuffix (fileName.substr (0, dot));
}
} // namespace tonvik
