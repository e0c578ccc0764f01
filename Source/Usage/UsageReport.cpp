/*
 * Assembles the usage report as a tree of JSON objects and turns it into text. build() joins the
 * stored counts, the optional project counts and the About data from thisInstallation(), under an
 * identifier such as newBatchId() makes. Project and feature counts pass through tier(), while
 * error counts stay exact. withDevFlag() changes the developer mark on a copy of a finished
 * report.
 */
#include "Usage/UsageReport.h"

#include "Library/Database/TonvikVersion.h"
#include "Scan/Road/UsageKeys.h"
#include "Usage/UsageStore.h"

namespace UsageReport
{
About thisInstallation (const juce::String& uiLang)
{
    About about;
    about.appVersion = TonvikVersion::number();
    about.os = osLabel (juce::SystemStats::getOperatingSystemType(), juce::SystemStats::getOperatingSystemName());
    about.arch = TonvikVersion::architecture();
    about.uiLang = uiLang;
    about.dev = devMarker().existsAsFile();
    return about;
}

juce::String osLabel (juce::SystemStats::OperatingSystemType type, const juce::String& systemName)
{
    const auto withMajor = [&systemName] (const juce::String& word)
    {
        const int first = systemName.indexOfAnyOf ("0123456789");
        if (first < 0)
            return word;
        // Takes the first run of digits only: "Windows 11" gives 11, and a name with "10.15" gives
        // 10.
        return word + " " + systemName.substring (first).initialSectionContainingOnly ("0123456789");
    };
    // JUCE's values for single system versions contain the family's bit, so a mask matches them
    // where an equality test would not.
    if ((type & juce::SystemStats::Linux) != 0)
        return "Linux";
    if ((type & juce::SystemStats::MacOSX) != 0)
        return withMajor ("macOS");
    if ((type & juce::SystemStats::Windows) != 0)
        return withMajor ("Windows");
    return {};
}

juce::File devMarker()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".tonvik-dev");
}

std::int64_t tier (std::int64_t count)
{
    if (count <= 0)
        return 0;
    std::int64_t power = 1;
    // For 437 the power goes 1, 10, 100 and stops because 437 is below 1000; for 25000 the first
    // condition stops it at 10000.
    while (power < 10000 && count >= power * 10)
        power *= 10;
    return power;
}

juce::var build (const UsageState& state, const std::optional<ProjectCounts>& projects, const About& about,
                 const juce::String& batchId)
{
    auto* report = new juce::DynamicObject();
    // The var takes a counted reference at once and owns the object, so the raw pointer stays
    // valid while members are added.
    const juce::var root (report);
    report->setProperty ("schema", UsageStore::reportSchema);
    report->setProperty ("batchId", batchId);
    report->setProperty ("appVersion", about.appVersion);
    if (about.os.isNotEmpty())
        report->setProperty ("os", about.os);
    if (about.arch.isNotEmpty())
        report->setProperty ("arch", about.arch);
    report->setProperty ("uiLang", about.uiLang);
    if (about.dev)
        report->setProperty ("dev", true);

    // Unreadable project numbers leave "projects" out, whereas an empty map gives an empty object,
    // so the two cases stay distinguishable.
    if (projects)
    {
        auto* counts = new juce::DynamicObject();
        report->setProperty ("projects", juce::var (counts));
        for (const auto& [format, count] : *projects)
            if (count > 0)
                counts->setProperty (format, (juce::int64) tier (count));
    }

    auto* errors = new juce::DynamicObject();
    report->setProperty ("errors", juce::var (errors));
    // Stored keys outside the UsageKeys list, and counts of zero or less, do not reach the report.
    for (const auto& [key, count] : state.errors)
        if (count > 0 && UsageKeys::errors().contains (key))
            errors->setProperty (key, count);

    auto* features = new juce::DynamicObject();
    report->setProperty ("features", juce::var (features));
    for (const auto& [key, count] : state.features)
        if (count > 0 && UsageKeys::features().contains (key))
            features->setProperty (key, (juce::int64) tier (count));
    return root;
}

juce::String newBatchId()
{
    return juce::Uuid().toDashedString().toLowerCase();
}

juce::var withDevFlag (const juce::var& report, bool dev)
{
    // Cloned first, since a var holding an object shares it and the removal below would otherwise
    // change the caller's report.
    auto copy = report.clone();
    if (auto* object = copy.getDynamicObject())
    {
        // Removed even when dev is true, so an old "dev" elsewhere in the order is not carried
        // into the rebuilt object.
        object->removeProperty ("dev");
        if (dev)
        {
            // "dev" belongs after "uiLang": rebuild the members in order with it in place.
            auto* ordered = new juce::DynamicObject();
            const juce::var result (ordered);
            for (const auto& property : object->getProperties())
            {
                ordered->setProperty (property.name, property.value);
                if (property.name.toString() == "uiLang")
                    ordered->setProperty ("dev", true);
            }
            // Reached without the member when the report has no "uiLang"; "dev" then goes last.
            if (! ordered->hasProperty ("dev"))
                ordered->setProperty ("dev", true);
            return result;
        }
    }
    return copy;
}

juce::String toJson (const juce::var& report)
{
    return UsageStore::toText (report);
}
} // namespace UsageReport
