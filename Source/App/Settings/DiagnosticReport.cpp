/*
 * Gathers facts about the machine and the data folder, turns them into plain text and packs that
 * text with the log and crash reports into a zip file. currentFacts does the asking and
 * systemReport only formats, so the text depends on nothing but the Facts given. write runs both,
 * collects the entries in memory and then creates the file, removing it again if any part of the
 * writing fails.
 */
#include "App/Settings/DiagnosticReport.h"

#include "App/Settings/DiagnosticCrashReports.h"
#include "App/TonvikLocalisation.h"
#include "Library/Database/TonvikVersion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <unistd.h>

namespace DiagnosticReport
{
namespace
{
constexpr int outputBufferBytes = 16384;

// Gives x, y, width and height, each rounded: an area at 0, 0 of 1535.6 by 864.2 becomes "0 0 1536
// 864".
juce::String areaText (juce::Rectangle<double> area)
{
    return juce::String (juce::roundToInt (area.getX())) + " " + juce::String (juce::roundToInt (area.getY())) + " "
           + juce::String (juce::roundToInt (area.getWidth())) + " " + juce::String (juce::roundToInt (area.getHeight()));
}

juce::File logFileOf (const juce::File& dataFolder)
{
    return dataFolder.getChildFile ("logs").getChildFile ("tonvik.log");
}
} // namespace

juce::String dataFolderState (const juce::File& dataFolder)
{
    if (dataFolder.isDirectory())
        // Asked of the system itself: the framework takes root for able to write anywhere.
        return ::access (dataFolder.getFullPathName().toRawUTF8(), W_OK) == 0 ? "folder, writable" : "folder, not writable";
    // Tells a file or other entry at that path from nothing at all.
    return dataFolder.exists() ? "not a folder" : "missing";
}

Facts currentFacts (const juce::File& dataFolder)
{
    Facts facts;
    facts.generated = juce::Time::getCurrentTime().toString (true, true, true, false);
    facts.version = juce::String::fromUTF8 (TonvikVersion::full().c_str());
    facts.language = TonvikLocalisation::currentLanguage();
    facts.operatingSystem = juce::SystemStats::getOperatingSystemName();
    facts.is64Bit = juce::SystemStats::isOperatingSystem64Bit();
    facts.cpuModel = juce::SystemStats::getCpuModel();
    facts.cpuCount = juce::SystemStats::getNumCpus();
    facts.memoryMegabytes = juce::SystemStats::getMemorySizeInMegabytes();
    facts.frameworkVersion = juce::SystemStats::getJUCEVersion();

    // Without a display the list stays empty, and the report has the screens heading with no lines
    // under it.
    if (! juce::Desktop::getInstance().isHeadless())
        for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
            facts.displays.push_back ({ display.isMain, display.totalArea.toDouble(), display.userArea.toDouble(),
                                        display.scale, display.dpi });

    facts.dataFolder = dataFolder.getFullPathName();
    facts.dataFolderState = dataFolderState (dataFolder);
    // Tests only that the file exists. A log that cannot be read is thus reported as present while
    // the archive has no entry for it.
    facts.logPresent = logFileOf (dataFolder).existsAsFile();
    return facts;
}

juce::String systemReport (const Facts& facts)
{
    juce::String text;
    const auto line = [&text] (const juce::String& content) { text << content << "\n"; };

    line ("Tonvik Diagnostic Report");
    line ("Generated: " + facts.generated);
    line ({});
    line ("Tonvik: " + facts.version);
    line ("Language: " + facts.language);
    line ("OS: " + facts.operatingSystem + (facts.is64Bit ? " (64 bit)" : ""));
    line ("CPU: " + facts.cpuModel + " (" + juce::String (facts.cpuCount) + " cores)");
    // Integer division gives whole gigabytes: 16384 becomes 16, and 16000 becomes 15.
    line ("RAM: " + juce::String (facts.memoryMegabytes / 1024) + " GB");
    line ("JUCE: " + facts.frameworkVersion);
    line ("Screens (logical pixels):");
    // A main screen might read "  main: total 0 0 1920 1080 | usable 0 27 1920 1053 | scale 1.00 |
    // dpi 96".
    for (const auto& display : facts.displays)
        line (juce::String ("  ") + (display.main ? "main" : "aux") + ": total " + areaText (display.total)
              + " | usable " + areaText (display.usable) + " | scale " + juce::String (display.scale, 2)
              + " | dpi " + juce::String (juce::roundToInt (display.dpi)));
    line ("Data folder: " + facts.dataFolder + " (" + facts.dataFolderState + ")");
    line (juce::String ("Log: ") + (facts.logPresent ? "present" : "missing"));
    return text;
}

juce::File write (const juce::File& dataFolder, const juce::File& targetFolder, juce::String& error)
{
    juce::ZipFile::Builder archive;
    const auto report = systemReport (currentFacts (dataFolder)).toStdString();
    // The true makes the stream keep its own copy of the bytes, so the entry does not depend on
    // the local string.
    archive.addEntry (new juce::MemoryInputStream (report.data(), report.size(), true), 9, "Tonvik_Diagnostic.txt",
                      juce::Time::getCurrentTime());
    // The result is ignored on purpose of the format: a log that cannot be read is left out and
    // the archive is still written.
    DiagnosticCrashReports::addFileContents (archive, logFileOf (dataFolder), "tonvik.log");
    DiagnosticCrashReports::addTo (archive);

    targetFolder.createDirectory();
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d_%H-%M-%S");
    // The false turns off brackets around the number; as the stamp ends in a digit, the framework
    // puts an underscore before it.
    const auto file = targetFolder.getNonexistentChildFile ("Tonvik_Diagnostic_" + stamp, ".zip", false);

    bool written = false;
    {
        // The inner scope closes the stream before a failed file is deleted below.
        juce::FileOutputStream out (file, outputBufferBytes);
        if (out.openedOk() && archive.writeToStream (out, nullptr))
        {
            // Up to 16384 bytes may still be buffered, and an error such as a full disk can show
            // only when they are written. The status is therefore read after the flush.
            out.flush();
            written = out.getStatus().wasOk();
        }
    }

    if (! written)
    {
        file.deleteFile();
        error = "could not write " + file.getFullPathName();
        return {};
    }
    return file;
}

juce::File downloadsFolder()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    // The desktop's own name for it, which may be translated ("Téléchargements") or moved.
    juce::ChildProcess lookup;
    if (lookup.start (juce::StringArray { "xdg-user-dir", "DOWNLOAD" }, juce::ChildProcess::wantStdOut))
    {
        const auto answer = lookup.readAllProcessOutput().trim();
        // The output has been read to its end, so the process normally exits soon; the exit code
        // counts only once it has. The path test comes before juce::File is built, because that
        // class expects an absolute path, and it also rejects an empty answer. Any refused answer
        // falls through to "Downloads".
        if (lookup.waitForProcessToFinish (2000) && lookup.getExitCode() == 0 && juce::File::isAbsolutePath (answer)
            && juce::File (answer) != home)
            return juce::File (answer);
        lookup.kill();
    }
    return home.getChildFile ("Downloads");
}
} // namespace DiagnosticReport
