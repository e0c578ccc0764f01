#pragma once

#include "Core/Music/ProjectDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AppConfig;

namespace tonvik
{
/** An instrument chosen for an export or a preview. A plain value; an empty choice has every
    text empty, `notInstalled` false and no `presetState`. */
struct ExportInstrumentChoice
{
    /** "vst3", "clap", "au" or "stock"; the install look-ups also meet "vst2". Empty when
        nothing is chosen. */
    std::string format;
    /** "vst3:" and 32 hexadecimal digits, "clap:" and the CLAP id, "au:type:subtype:maker", or
        empty. */
    std::string pluginId;
    std::string name;
    /** May be empty. */
    std::string vendor;
    /** A remembered instrument that is not installed here; only `name` remains then. */
    bool notInstalled = false;
    /** The settings of a preset sound picked for the instrument from a library project; shared
        read-only between the window and the runs that copied the choice. May be absent. */
    std::shared_ptr<const std::vector<std::uint8_t>> presetState;
    /** Where that preset sound comes from, for the report's "Preset taken from SOURCE". */
    std::string presetSource;
};

/** The settings key of the remembered choice of a family: "export_instrument_choice_au" for
    exactly "au", else "export_instrument_choice". */
std::string_view exportInstrumentChoiceKey (std::string_view family);

/** The remembered choice of a family ("au" for Logic Pro exports, "vst3" otherwise): only a
    choice of that family's own format (a "clap" choice also counts for "vst3") with an
    identifier; an empty choice otherwise, and for a setting that is no JSON object of the four
    texts. Message thread. */
ExportInstrumentChoice loadExportInstrumentChoice (AppConfig& config, std::string_view family);

/** Remembers the choice's format, identifier, name and vendor as JSON, or the empty text when
    the choice is not of the family or has no identifier (so a stock choice is never kept). */
void saveExportInstrumentChoice (AppConfig& config, const ExportInstrumentChoice& choice, std::string_view family);

/** The device's instrument as a choice: its format, identifier, name and vendor. */
ExportInstrumentChoice exportInstrumentChoiceOf (const ProjectDevice& device);

/** The choice itself when it is installed; otherwise an empty choice with only the name and
    `notInstalled` set. */
ExportInstrumentChoice exportInstrumentChoiceIfInstalled (const ExportInstrumentChoice& choice, bool installed);
} // namespace tonvik
