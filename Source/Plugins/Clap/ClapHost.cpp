/*
 * Fills the table of functions a plugin may call back into and answers those calls. Callbacks that
 * need their object find it through the host_data pointer. A restart request only sets a flag and
 * a callback request only posts a message, so neither runs plugin code on the calling thread.
 */
#include "Plugins/Clap/ClapHost.h"

#include <juce_events/juce_events.h>

#include <cstring>

namespace tonvik
{
namespace
{
// Plugins may keep pointers to these tables, so they have static lifetime; they hold no data of a
// single host and serve every one.
const clap_host_log_t logExtension { ClapHost::logMessage };
const clap_host_thread_check_t threadCheckExtension { ClapHost::mainThread, ClapHost::audioThread };
const clap_host_state_t stateExtension { ClapHost::dirty };
const clap_host_params_t paramsExtension { ClapHost::rescan, ClapHost::clear, ClapHost::requestFlush };
} // namespace

ClapHost::ClapHost()
{
    record.clap_version = CLAP_VERSION_HOSTED;
    // The way back from the record to this object; it holds only while the object stays at its
    // address.
    record.host_data = this;
    record.name = "Tonvik";
    record.vendor = "Tonvik";
    record.url = url;
    record.version = "";
    record.get_extension = extension;
    record.request_restart = restart;
    record.request_process = process;
    record.request_callback = callback;
}

ClapHost* ClapHost::self (const clap_host_t* host) noexcept
{
    return host == nullptr ? nullptr : static_cast<ClapHost*> (host->host_data);
}

const void* ClapHost::extension (const clap_host_t* host, const char* id)
{
    if (self (host) == nullptr || id == nullptr)
        return nullptr;
    if (std::strcmp (id, CLAP_EXT_LOG) == 0)
        return &logExtension;
    if (std::strcmp (id, CLAP_EXT_THREAD_CHECK) == 0)
        return &threadCheckExtension;
    if (std::strcmp (id, CLAP_EXT_STATE) == 0)
        return &stateExtension;
    if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)
        return &paramsExtension;
    return nullptr;
}

void ClapHost::restart (const clap_host_t* host)
{
    if (auto* h = self (host))
        h->restartFlag.store (true);
}

void ClapHost::process (const clap_host_t*)
{
    // The program drives processing itself.
}

void ClapHost::callback (const clap_host_t* host)
{
    auto* h = self (host);
    if (h == nullptr)
        return;
    // Holds the cell weakly and not the host: when the host is gone the lock fails, and when
    // setPlugin has stored null, the inner test stops the call.
    juce::MessageManager::callAsync ([weak = std::weak_ptr (h->cell)]
    {
        if (const auto cell = weak.lock())
            if (const auto* plugin = cell->load(); plugin != nullptr && plugin->on_main_thread != nullptr)
                plugin->on_main_thread (plugin);
    });
}

void ClapHost::logMessage (const clap_host_t*, clap_log_severity, const char* message)
{
    if (message != nullptr)
        juce::Logger::writeToLog ("CLAP | " + juce::String::fromUTF8 (message));
}

bool ClapHost::mainThread (const clap_host_t*)
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

// True while ClapInstance has the flag set around a processing call; no thread ids are compared.
bool ClapHost::audioThread (const clap_host_t* host)
{
    const auto* h = self (host);
    return h != nullptr && h->isAudioThread();
}

void ClapHost::dirty (const clap_host_t*) {}
void ClapHost::rescan (const clap_host_t*, clap_param_rescan_flags) {}
void ClapHost::clear (const clap_host_t*, clap_id, clap_param_clear_flags) {}
void ClapHost::requestFlush (const clap_host_t*) {}
} // namespace tonvik
