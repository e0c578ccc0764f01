#include "App/Project/ProjectMenusFeature.h"

#include "Library/Database/IntegrityProbe.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Widgets/TonvikDialog.h"

// The weekly check of the library database, and at once after a run that did not end
// cleanly. The user hears of it only when the database may be damaged.

void ProjectMenusFeature::startIntegrityProbe (bool force)
{
    static constexpr const char* checkedKey = "integrity_checked_at";
    const auto last = settings.readText (checkedKey);
    const juce::int64 now = juce::Time::currentTimeMillis() / 1000;

    if (! IntegrityProbe::due (last, now, force))
    {
        const auto lastTime = juce::Time (last.getLargeIntValue() * 1000);
        juce::Logger::writeToLog ("Database | integrity_check | skipped | last " + lastTime.formatted ("%Y-%m-%d %H:%M"));
        return;
    }

    const juce::WeakReference<ProjectMenusFeature> self (this);
    integrityProbe.reset();
    integrityProbe = std::make_unique<IntegrityProbe> (
        library.databaseFile(),
        [self, now] (bool intact, const juce::String&)
        {
            if (self == nullptr)
                return;
            // The start of the check is stored, not its end, so that the next one is due a
            // week after this one began.
            if (intact)
            {
                self->settings.writeText (checkedKey, juce::String (now));
                return;
            }
            TonvikDialog::Options options;
            options.message = TRANS ("The library database may be damaged. Details are in the log.");
            options.acceptText = TRANS ("OK");
            TonvikDialog::show (&self->dialogParent, options, [] (bool) {});
        });
    integrityProbe->start();
}
