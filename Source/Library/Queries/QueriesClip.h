#pragma once

#include "Core/Music/Clip.h"
#include "Library/Database/TonvikDatabase.h"

#include <memory>

/** One stored clip rebuilt as the project reader made it: its attribute texts as stored,
    points, curves, contents with notes, note expressions and warp markers, and its inner
    clips at any depth, in id order. Nothing is converted; only the placement and the content
    kind become enumerations. Opens no transaction: the caller's read transaction makes its
    statements see one state. */
namespace TonvikQueries
{
/** Replaces `clip` by the stored clip `clipId`. Errors: "Kein Clip mit der Kennung " and the
    id; "Clip-Kurve nicht lesbar: ", "Notenpaket nicht lesbar: " or "Notenausdruecke nicht
    lesbar: " with the packet reader's error, at any depth; the connection's text. On an
    error `clip` holds what was read before it. */
juce::String loadClip (TonvikDatabase& database, long long clipId, tonvik::Clip& clip);

/** Loads clips one after another on one connection, preparing its statements once for all
    of them; for callers that load many clips in a row. Only one of its statements is active
    at a time, also inside inner clips. */
class ClipLoader
{
public:
    explicit ClipLoader (TonvikDatabase& database);
    ~ClipLoader();

    /** As loadClip. */
    juce::String load (long long clipId, tonvik::Clip& clip);

private:
    struct Statements;
    std::unique_ptr<Statements> statements;

    JUCE_DECLARE_NON_COPYABLE (ClipLoader)
};
} // namespace TonvikQueries
