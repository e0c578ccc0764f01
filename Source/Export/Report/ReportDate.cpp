#include "Export/Report/ReportDate.h"

namespace tonvik
{
namespace
{
struct DateForm
{
    const char* language;
    const char* form;
};

// An "am" or "pm" is English only; these languages read the day's hours from 0 to 23.
const DateForm forms[] = {
    { "de", "%d.%m.%Y %H:%M:%S" }, { "pl", "%d.%m.%Y %H:%M:%S" }, { "es", "%d/%m/%Y %H:%M:%S" },
    { "fr", "%d/%m/%Y %H:%M:%S" }, { "it", "%d/%m/%Y %H:%M:%S" }, { "nl", "%d-%m-%Y %H:%M:%S" },
    { "ja", "%Y/%m/%d %H:%M:%S" },
};
} // namespace

juce::String reportDateTime (juce::Time time, const juce::String& language)
{
    for (const auto& form : forms)
        if (language == form.language)
            return time.formatted (form.form);
    return time.toString (true, true, true, false);
}
} // namespace tonvik
