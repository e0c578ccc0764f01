#pragma once

#include "Core/Analysis/Uses/UseLocation.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Music/Clip.h"
#include "Core/DawTree/DawNode.h"
#include "Core/Music/ModelEnums.h"
#include "Core/Music/RepeatedRecordLists.h"
#include "Core/Model/Project.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik::tomodel
{
/** The model notes made of record lists, kept for lists that come again. */
using RepeatedNotes = RepeatedRecordLists<SharedList<Note>>;

/** The outer clips of a conversion, entry i of both lists belonging to the project's clip i:
    the clip elements (pointing into the checked tree, valid while it lives) and where each
    clip is used. */
struct OuterClips
{
    std::vector<const DawNode*> elements;
    std::vector<UseLocation> uses;

    /** The record lists the clips hold, each known by the first equal one, for the analysis to
        find them again by their address. */
    RecordListIndex lists;
};

/** The clips the timeline uses: every Clip of the first Arrangement's Clips (numbered per
    track in walk order), then the first Clip of every ClipSlot of the scenes. Clips without a
    track, scene or slot id are reported (tonvik::finding ("clip_ohne_spur"), tonvik::finding ("clip_ohne_szene"),
    tonvik::finding ("clipslot_ohne_id")) and left out. A curve whose controller or key does not fit its
    expression is dropped and reported as tonvik::finding ("clip_kurve_ziel_unpassend"). */
void addClips (Project& project, const DawNode& root, std::string& findings, bool& first, OuterClips& outer);

/** One clip element as a model clip: its attribute texts unchanged, the unsupported texts of
    its subtree outside nested clips (absent when there are none), and its pieces: notes and
    audio contents, clip points and curves, and the clips of its Clips elements as inner
    clips, at any depth. `timeUnit` is the unit in effect where the clip stands. `repeated`,
    when given, keeps the notes of record lists that come again. */
Clip makeClip (const DawNode& clip, Placement placement, const std::string& trackDawId,
               const std::optional<std::string>& sceneDawId, const std::optional<std::string>& slotDawId,
               const std::string& timeUnit, RepeatedNotes* repeated = nullptr);
} // namespace tonvik::tomodel
