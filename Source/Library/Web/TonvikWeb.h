#pragma once

#include <juce_core/juce_core.h>

class AppConfig;

/** The program's web addresses and the access token of the maker's report service. Hosts and
    token are settings with no built-in values: each address is empty until its setting holds a
    usable base, and whoever sends a request sends nothing for an empty address.

    The settings are read once when the library opens (`use (read (config))`); the addresses
    then stay fixed for the run. Readable from any thread.
*/
namespace TonvikWeb
{
/** The base of the web site: the product page, downloads, changelog, manual and privacy
    statement lie below it. */
inline constexpr const char* siteKey = "web.site";
/** The base of the report service: "/tonvik/usage" and "/tonvik/dna-summary" lie below it. */
inline constexpr const char* reportsKey = "web.reports";
/** The report service's ingest token: 64 lower-case hexadecimal characters. */
inline constexpr const char* tokenKey = "web.token";
/** The support mail address. */
inline constexpr const char* feedbackKey = "web.feedback";
/** The file transfer service the import help suggests for large projects. */
inline constexpr const char* transferKey = "web.transfer";

/** The settings as stored, untouched. */
struct Settings
{
    juce::String site, reports, token, feedback, transfer;
};

/** The settings of the library. */
Settings read (AppConfig& config);

/** Fixes the addresses for this run; every "not configured" notice may be given once more. */
void use (const Settings& settings);

/** An address a request may go to: https with a host, or plain http only to this machine
    (127.0.0.1, ::1, localhost), which tests use. No user name, no fragment. */
bool isServiceAddress (const juce::String& address);

/** 64 lower-case hexadecimal characters. */
bool isToken (const juce::String& token);

/** A setting made a base: trimmed, without trailing "/", and empty unless it is a service
    address without query. */
juce::String baseOf (const juce::String& setting);

//==============================================================================
// The addresses; each is empty while its base setting is missing or unusable.

/** The product's web page: site + "/tonvik/". */
juce::String website();
/** The download location: site + "/downloads/tonvik/". */
juce::String downloads();
juce::String versionFile();
juce::String changelogFile();
juce::String manualFile();
juce::String installerFile();
/** site + "/imprint/#privacy". */
juce::String privacyPolicy();
/** reports + "/tonvik/usage". */
juce::String usageReport();
/** reports + "/tonvik/dna-summary". */
juce::String dnaSummary();
juce::String dnaSummaryLeft();

/** The ingest token; empty unless the setting is a well-formed token. Never log it. */
juce::String ingestToken();

/** The support mail address; empty while the setting holds no address. */
juce::String feedbackAddress();
/** The file transfer service: its base, empty while the setting holds none. */
juce::String transferService();

/** True the first time it is asked for a service since the last `use`, so that a service
    without settings says so once per run rather than at every attempt. */
bool firstNotice (const juce::String& service);
} // namespace TonvikWeb
