#pragma once

#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <string>
#include <string_view>

/*  A format whose content no reader of ours decodes yet still gives a project: its file facts
    are worth storing, but it must never pass for a complete, empty one. */
namespace tonvik
{
/** The finding that says the content was not read: code "inhalt_nicht_gelesen", empty
    detail, count 1. */
ImportFinding contentNotReadFinding();

/** A checkable project tree with nothing but the application: version "1.0", the
    "Application" element, an empty "Transport" and an empty "Structure". */
XmlNode contentNotReadProject (const std::string& applicationName, const std::string& applicationVersion);

/** Whether a finding code says that the project's tracks and clips as a whole were not read
    (a format not decoded yet, an encrypted Reason song, an older GarageBand song's tracks), so
    that an empty arrangement is no sign of an empty song. Compared exactly. */
bool saysContentNotRead (std::string_view code);

} // namespace tonvik
