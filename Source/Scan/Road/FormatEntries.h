/*
 * Declares one accessor for each format family, so that FormatTable::program can gather the
 * entries without including their readers. The table keeps the addresses of the returned
 * references, so an entry has to live as long as the table does. A family declared here is found
 * by lookups only once FormatTable::program lists it too.
 */
#pragma once

#include "Scan/Road/FormatEntry.h"

/*  Each family's entry, defined beside that family's readers. */
namespace ProjectScan
{
const FormatEntry& acidFormat();
const FormatEntry& abletonFormat();
const FormatEntry& auditionFormat();
const FormatEntry& bitwigFormat();
const FormatEntry& sonarFormat();
const FormatEntry& cubaseFormat();
const FormatEntry& digitalPerformerFormat();
const FormatEntry& kcsFormat();
const FormatEntry& flStudioFormat();
const FormatEntry& garageBandFormat();
const FormatEntry& logicFormat();
const FormatEntry& lunaFormat();
const FormatEntry& maschineFormat();
const FormatEntry& mixcraftFormat();
const FormatEntry& morningDawFormat();
const FormatEntry& mpcFormat();
const FormatEntry& nuendoFormat();
const FormatEntry& proToolsFormat();
const FormatEntry& reaperFormat();
const FormatEntry& reasonFormat();
const FormatEntry& renoiseFormat();
const FormatEntry& studioOneFormat();
const FormatEntry& trackerFormat();
const FormatEntry& tracktionFormat();
const FormatEntry& dawProjectFormat();
const FormatEntry& c64Format();
} // namespace ProjectScan
