#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/** Song sections from arrangement marker names: a fixed vocabulary of eight keys ("intro",
    "build", "drop", "break", "verse", "chorus", "bridge", "outro"), shown untranslated. Pure
    functions on UTF-8 bytes. */
namespace DnaSections
{
/** A marker: its position in the arrangement and its name. */
using Marker = std::pair<double, std::string>;

/** The section reading of one project. */
struct Sequence
{
    /** At least one marker name maps to a section. */
    bool hasSections = false;

    /** Two markers at one position map to different sections. */
    bool conflicting = false;

    /** The sections in arrangement order, each run of equal neighbours once; empty when
        conflicting. */
    std::vector<std::string> sections;

    bool operator== (const Sequence&) const = default;
};

/** The section key of a marker name ("Chorus 2", "02 - Chorus", "[Drop]" and "Intro:" all
    map), or "" when it names none ("Chorus A", "Pre-Chorus"). Case and the digits, blanks
    and punctuation at both ends do not count; inner characters do. */
std::string sectionOf (std::string_view name);

/** The sections of a project's markers, in the order of their positions. A marker that names
    no section keeps its equal neighbours apart ("Verse", "Solo", "Verse" give two verses). */
Sequence sequenceOf (std::vector<Marker> markers);
} // namespace DnaSections
