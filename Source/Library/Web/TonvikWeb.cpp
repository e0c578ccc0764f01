/*
 * Checks the web settings and builds the program's addresses from them. use passes each base
 * through baseOf and keeps the outcome in one shared Fixed, guarded by a mutex; the getters take a
 * copy and append their path. An unusable setting becomes an empty text, and below hands that
 * emptiness on, so no getter returns a bare path. Until use has run, all addresses are empty.
 */
#include "Library/Web/TonvikWeb.h"

#include "Library/Places/AppConfig.h"

#include <mutex>
#include <set>

namespace TonvikWeb
{
namespace
{
struct Fixed
{
    juce::String site, reports, token, feedback, transfer;
};

// A static inside a function is created at first use and safely across threads, so callers need
// not care about initialization order between source files.
std::mutex& lock()
{
    static std::mutex instance;
    return instance;
}

Fixed& fixed()
{
    static Fixed instance;
    return instance;
}

std::set<juce::String>& noticed()
{
    static std::set<juce::String> instance;
    return instance;
}

// Returns a copy, so the lock is released before the caller builds its text. The mutex is not
// recursive: do not call this while holding it.
Fixed current()
{
    const std::lock_guard<std::mutex> guard (lock());
    return fixed();
}

juce::String below (const juce::String& base, const char* path)
{
    return base.isEmpty() ? juce::String() : base + path;
}

bool isLoopbackHost (const juce::String& host)
{
    return host == "127.0.0.1" || host == "[::1]" || host.equalsIgnoreCase ("localhost");
}

bool isHostName (const juce::String& host)
{
    // An address in brackets needs at least one character between them, so "[]" fails. Only the
    // characters are checked, not the form of the address.
    if (host.startsWithChar ('['))
        return host.endsWithChar (']') && host.length() > 2
               && host.substring (1, host.length() - 1).containsOnly ("0123456789abcdefABCDEF:.");
    return host.isNotEmpty() && host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-");
}
} // namespace

Settings read (AppConfig& config)
{
    return { config.readText (siteKey), config.readText (reportsKey), config.readText (tokenKey),
             config.readText (feedbackKey), config.readText (transferKey) };
}

void use (const Settings& settings)
{
    // Everything is checked before the lock is taken, so a copy made by current holds either the
    // old set or the new one, never a mixture.
    Fixed next;
    next.site = baseOf (settings.site);
    next.reports = baseOf (settings.reports);
    // The token is not trimmed, unlike the other settings: a space around it makes it empty.
    next.token = isToken (settings.token) ? settings.token : juce::String();
    const auto mail = settings.feedback.trim();
    next.feedback = mail.containsChar ('@') && ! mail.containsAnyOf (" \t\r\n<>\"") ? mail : juce::String();
    next.transfer = baseOf (settings.transfer);

    const std::lock_guard<std::mutex> guard (lock());
    fixed() = next;
    noticed().clear();
}

bool isServiceAddress (const juce::String& address)
{
    if (address != address.trim() || address.containsAnyOf (" \t\r\n\\"))
        return false;
    const auto lower = address.toLowerCase();
    const bool secure = lower.startsWith ("https://");
    if (! secure && ! lower.startsWith ("http://"))
        return false;

    const auto rest = address.fromFirstOccurrenceOf ("://", false, false);
    // The authority ends at the first "/" or "?", so "@" is refused only before that point, while
    // "#" is refused anywhere.
    auto authority = rest.upToFirstOccurrenceOf ("/", false, false).upToFirstOccurrenceOf ("?", false, false);
    if (authority.containsChar ('@') || authority.containsChar ('#') || rest.containsChar ('#'))
        return false;

    juce::String host = authority, port;
    // Colons inside brackets belong to the host, so the port is looked for after "]". Both
    // branches leave the colon on the port: "localhost:8080" gives "localhost" and ":8080", and a
    // lone ":" is refused below.
    if (authority.startsWithChar ('['))
    {
        host = authority.upToFirstOccurrenceOf ("]", true, false);
        port = authority.fromFirstOccurrenceOf ("]", false, false);
    }
    else if (authority.containsChar (':'))
    {
        host = authority.upToFirstOccurrenceOf (":", false, false);
        port = authority.fromFirstOccurrenceOf (":", true, false);
    }
    if (port.isNotEmpty() && (! port.startsWithChar (':') || port.length() < 2 || ! port.substring (1).containsOnly ("0123456789")))
        return false;
    if (! isHostName (host))
        return false;
    return secure || isLoopbackHost (host);
}

bool isToken (const juce::String& token)
{
    return token.length() == 64 && token.containsOnly ("0123456789abcdef");
}

juce::String baseOf (const juce::String& setting)
{
    auto base = setting.trim();
    // The getters append paths that begin with "/", so a slash left here would be doubled.
    while (base.endsWithChar ('/'))
        base = base.dropLastCharacters (1);
    // A path appended after a "?" would become part of the query.
    if (base.containsChar ('?') || ! isServiceAddress (base))
        return {};
    return base;
}

juce::String website() { return below (current().site, "/tonvik/"); }
juce::String downloads() { return below (current().site, "/downloads/tonvik/"); }
// downloads already ends in "/", so the file names carry none.
juce::String versionFile() { return below (downloads(), "version.json"); }
juce::String changelogFile() { return below (downloads(), "changelog.txt"); }
juce::String manualFile() { return below (downloads(), "Tonvik_Manual.pdf"); }
juce::String installerFile() { return below (downloads(), "Tonvik.dmg"); }
juce::String privacyPolicy() { return below (current().site, "/imprint/#privacy"); }
juce::String usageReport() { return below (current().reports, "/tonvik/usage"); }
juce::String dnaSummary() { return below (current().reports, "/tonvik/dna-summary"); }
juce::String dnaSummaryLeft() { return below (dnaSummary(), "/left"); }
juce::String ingestToken() { return current().token; }

juce::String feedbackAddress() { return current().feedback; }
juce::String transferService() { return current().transfer; }

bool firstNotice (const juce::String& service)
{
    const std::lock_guard<std::mutex> guard (lock());
    // The insert reports true only for a name not yet in the set, which use empties.
    return noticed().insert (service).second;
}
} // namespace TonvikWeb
