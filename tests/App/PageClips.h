#pragma once

#include "App/MainContent.h"
#include "ViewModel/PageRows.h"

#include <vector>

namespace tonvik::test
{
/** Opens the project page of MIDI clips with these ids on the track "Lead", each in the
    arrangement and in the MIDI tab, with the same notes. */
inline void showMidiClips (MainContent& content, const std::vector<std::int64_t>& ids, const std::vector<UsedNote>& notes)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "Lead") };
    for (const auto id : ids)
    {
        rows.arrClips.push_back (midiClip (id, 1, "0", 3840, notes));
        TonvikQueries::ClipLibraryRow listed;
        listed.clipId = id;
        listed.trackId = 1;
        listed.trackName = "Lead";
        listed.time = "0";
        listed.timeUnit = "beats";
        listed.usedTicks = Value<std::int64_t>::of (3840, Origin::computed);
        listed.noteCount = Value<std::int64_t>::of ((std::int64_t) notes.size(), Origin::computed);
        listed.usedNotes = Value<std::vector<UsedNote>>::of (notes, Origin::computed);
        rows.clipLibrary.push_back (listed);
    }
    auto& model = content.pageModelForTest();
    model.setRows (rows);
    content.openProjectForTest().tempoText = "120";
    auto& page = content.libraryViewForTest().projectDetail();
    page.setData (model.head(), model.tabs(), model.arrangement(), model.samples(), model.clips(), model.session(),
                  model.findings(), model.plugins(), model.instruments());
}
} // namespace tonvik::test
