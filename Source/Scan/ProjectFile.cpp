#include "Scan/ProjectFile.h"

#include "Scan/AbletonFile.h"
#include "Scan/AcidFile.h"
#include "Scan/AuditionFile.h"
#include "Scan/BitwigFile.h"
#include "Scan/DigitalPerformerFile.h"
#include "Scan/EarlySequencerFiles.h"
#include "Scan/EarlySequencerSteps.h"
#include "Scan/FileExtension.h"
#include "Scan/FlStudioFile.h"
#include "Scan/GoatTrackerFile.h"
#include "Scan/LogicFile.h"
#include "Scan/LunaFile.h"
#include "Scan/MaschineFile.h"
#include "Scan/MixcraftFile.h"
#include "Scan/MorningDawFile.h"
#include "Scan/MpcFile.h"
#include "Scan/ProToolsFile.h"
#include "Scan/ProjectBundle.h"
#include "Scan/ReasonFile.h"
#include "Scan/ReaperFile.h"
#include "Scan/RenoiseFile.h"
#include "Scan/SidFile.h"
#include "Scan/SidplayerFile.h"
#include "Scan/SonarFile.h"
#include "Scan/StudioOneFile.h"
#include "Scan/TrackerFile.h"
#include "Scan/TracktionFile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ProjectScan
{
namespace
{
using Reader = FileResult (*) (const juce::File&, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode*);

/** One row of the dispatch table: the extensions it takes and its reader, or, while a format's
    reader is not part of the program yet, the format word that its failure names. */
struct Rule
{
    std::string_view extensions;
    Reader reader = nullptr;
    std::string_view pendingFormat {};
};

bool matchesAny (std::string_view extensions, const std::string& extension)
{
    if (extension.empty())
        return false;
    while (! extensions.empty())
    {
        const auto cut = extensions.find (';');
        if (extensions.substr (0, cut) == extension)
            return true;
        extensions = cut == std::string_view::npos ? std::string_view() : extensions.substr (cut + 1);
    }
    return false;
}

FileResult pending (std::string_view format)
{
    return FileResult::failure ("Leser fuer " + std::string (format) + " fehlt noch");
}

/** A ".sng" file is a GoatTracker song when it starts with one of its signatures; anything
    else, unreadable files included, goes to the Pro-24 reader, which says what is wrong. */
bool isGoatTrackerSong (const juce::File& file)
{
    const auto head = readFileHead (file, 4);
    if (! head || head->bytes.size() != 4)
        return false;
    const std::string_view signature (reinterpret_cast<const char*> (head->bytes.data()), 4);
    return signature == "GTS!" || signature == "GTS2" || signature == "GTS3" || signature == "GTS4" || signature == "GTS5";
}

// The rules after the first three, in the order they are tried. Rules with a content test
// (".all", ".sng") and the two format words of one reader are decided in code below.
constexpr std::array rules {
    Rule { "sid", readSidFile },
    Rule { "mus", [] (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* tree)
           { return readSidplayerFile (file, tree); } },
    Rule { "als", readAbletonFile },
    Rule { "bwproject", readBitwigFile },
    Rule { "flp", readFlStudioFile },
    // Digital Performer audio is looked for only where the document keeps it.
    Rule { "perf;dpdoc;dp", [] (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* tree)
           { return readDigitalPerformerFile (file, tree); } },
    // MorningDAW audio is looked for only beside the project and in the application's samples.
    Rule { "mdproject", [] (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* tree)
           { return readMorningDawFile (file, tree); } },
    Rule { "cub", [] (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* tree)
           { return readKcsFile (file, tree); } },
    Rule { "all;arr", readCubaseSongFile },
    Rule { "cpr", nullptr, "cubase" },
    Rule { "npr", nullptr, "nuendo" },
    Rule { "ptx;ptxt", [] (const juce::File& file, SampleFolders* folders, const SampleChoiceTable* choices, const std::string& uid, tonvik::XmlNode* tree)
           { return readProToolsFile (file, folders, choices, uid, tree); } },
    Rule { "song", readStudioOneFile },
    Rule { "acd;acd-zip", readAcidFile },
    Rule { "cwp", readSonarFile },
    Rule { "wrk", [] (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* tree)
           { return readCakewalkWrkFile (file, tree); } },
    Rule { "mod;stk;nst;m15;s3m;xm;it;mtm;mt2;med;mmd0;mmd1;mmd2;mmd3", readTrackerFile },
    Rule { "son;pat", [] (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* tree)
           { return readNotatorFile (file, tree); } },
    Rule { "mx8;mx9;mx10", readMixcraftFile },
    Rule { "tracktionedit;trkedit", readTracktionFile },
    Rule { "sesx;ses", readAuditionFile },
    Rule { "xrns", readRenoiseFile },
    Rule { "mxprj", readMaschineFile },
    Rule { "xpj;xpa", readMpcFile },
    Rule { "rpp", readReaperFile },
    Rule { "reason;reasonfree;rns;rsndemo;reedemo", readReasonFile },
};
} // namespace

FileResult readAnyProjectFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                               const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    const auto extension = lowerExtension (file);

    if (extension == "luna")
        return readLunaFile (file, sampleFolders, sampleChoices, projectUid, convertedTree);
    if (isProjectBundle (file))
        return readLogicFile (file, sampleFolders, sampleChoices, projectUid, convertedTree);
    if (extension == "dawproject")
        return readProjectFile (file, sampleFolders, sampleChoices, projectUid, convertedTree);
    // KCS and Cubase songs share ".all"; the KCS layout test tells them apart.
    if (extension == "all" && looksLikeKcsFile (file))
        return readKcsFile (file, convertedTree);
    if (extension == "sng")
        return isGoatTrackerSong (file) ? readGoatTrackerFile (file, convertedTree) : readPro24File (file, convertedTree);

    for (const auto& rule : rules)
    {
        if (! matchesAny (rule.extensions, extension))
            continue;
        if (rule.reader != nullptr)
            return rule.reader (file, sampleFolders, sampleChoices, projectUid, convertedTree);
        return pending (rule.pendingFormat);
    }

    return FileResult::failure ("Unbekannte Endung: " + file.getFileName().toStdString());
}
} // namespace ProjectScan
