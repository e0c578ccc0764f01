#pragma once

#include "Plugins/Clap/ClapAbi.h"

#include <atomic>
#include <memory>

namespace tonvik
{
/** The host record that one CLAP plugin instance receives, with the host extensions the program
    offers: log, thread check, state and parameters (the last two do nothing). Plugins call it
    from any of their threads, so its flags and its plugin are atomics and nothing takes a lock.
    A callback request is posted to the message thread with a weak hold on the plugin, so a
    request that arrives after the host is gone does nothing. */
class ClapHost
{
public:
    ClapHost();
    ~ClapHost() = default;

    ClapHost (const ClapHost&) = delete;
    ClapHost& operator= (const ClapHost&) = delete;

    /** The record to hand to the factory's create operation. */
    const clap_host_t* host() const noexcept { return &record; }

    /** The instance's plugin, set right after creating it and cleared before destroying it. */
    void setPlugin (const clap_plugin_t* plugin) noexcept { cell->store (plugin); }

    /** Marks the calls the instance makes from processing (start, process, stop). */
    void setAudioThread (bool flag) noexcept { audioThreadFlag.store (flag); }
    bool isAudioThread() const noexcept { return audioThreadFlag.load(); }

    /** True once after the plugin asked for a restart; the request is cleared. */
    bool restartRequested() noexcept { return restartFlag.exchange (false); }

    /** The host behind a record, or none. */
    static ClapHost* self (const clap_host_t* host) noexcept;

    // What plugins call through the record and its extensions.
    static const void* extension (const clap_host_t* host, const char* id);
    static void restart (const clap_host_t* host);
    static void process (const clap_host_t* host);
    static void callback (const clap_host_t* host);
    static void logMessage (const clap_host_t* host, clap_log_severity severity, const char* message);
    static bool mainThread (const clap_host_t* host);
    static bool audioThread (const clap_host_t* host);
    static void dirty (const clap_host_t* host);
    static void rescan (const clap_host_t* host, clap_param_rescan_flags flags);
    static void clear (const clap_host_t* host, clap_id parameter, clap_param_clear_flags flags);
    static void requestFlush (const clap_host_t* host);

    /** The maker's web address in the host record; a plain setting, empty here. */
    static constexpr const char* url = "";

private:
    clap_host_t record {};
    std::atomic<bool> restartFlag { false };
    std::atomic<bool> audioThreadFlag { false };
    std::shared_ptr<std::atomic<const clap_plugin_t*>> cell = std::make_shared<std::atomic<const clap_plugin_t*>> (nullptr);
};
} // namespace tonvik
