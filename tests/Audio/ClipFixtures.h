#pragma once

#include "Audio/Players/PlayProgramme.h"

#include <memory>
#include <vector>

namespace tonvik::test
{
/** A clip programme of these events, `length` long, looping over `loop` seconds when above 0. */
inline std::shared_ptr<const tonvikAudio::ClipProgramme> programmeOf (std::vector<tonvikAudio::PlayEvent> events,
                                                                      double length, double loop = 0.0)
{
    auto p = std::make_shared<tonvikAudio::ClipProgramme>();
    p->events = std::move (events);
    p->lengthSeconds = length;
    p->loopSeconds = loop;
    return p;
}
} // namespace tonvik::test
