#pragma once

#include "ViewModel/ProjectRowView.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

/** The rows the project table shows, with versions of one song folded under their newest:
    the lead row carries the group id and the number of older versions, and when the group
    is open (its id is in `openGroups`, or `keepUid` is one of its older versions) those
    follow it, newest first. Only the versions among `rows` count, so a group whose other
    versions are filtered out is a plain row. Newest means the larger modification time, then
    the larger path. Pure. */
std::vector<ProjectRowView> withVersionGroups (std::vector<ProjectRowView> rows,
                                               const std::unordered_map<juce::String, std::int64_t>& groupByUid,
                                               const std::set<std::int64_t>& openGroups, const juce::String& keepUid);
