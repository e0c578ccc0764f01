#pragma once

#include "Core/Formats/Tracker/ModuleSamples.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>

namespace tonvik::tracker
{
/** A log sink for the module library that drops every message. */
class SilentLog : public std::ostream
{
public:
    SilentLog() : std::ostream (&nothing) {}

private:
    struct Nothing : std::streambuf
    {
        int overflow (int c) override { return traits_type::not_eof (c); }
    } nothing;
};

/** Whether the library loads the samples' audio too. The sample readers here take it from the
    file themselves; only playing the song with its sound needs the library's copy. */
enum class LibrarySamples
{
    loaded,
    skipped
};

/** One module of the library, loaded from memory with its sub-songs left for later and its
    log dropped. The constructor throws as the library throws for bytes it cannot load. */
class Module
{
public:
    Module (const std::uint8_t* bytes, std::size_t length, LibrarySamples samples = LibrarySamples::loaded);

    openmpt::module_ext& library() { return module; }

    /** What the library says about the module's layout, for the sample readers. */
    ModuleShape shape();

private:
    SilentLog log;
    openmpt::module_ext module;
};
} // namespace tonvik::tracker
