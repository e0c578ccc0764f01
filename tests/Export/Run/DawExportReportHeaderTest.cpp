/*
 * Fills a report header from a request, a project, a plan and a result, and compares its option,
 * date and size texts in English, German and Japanese. One set of inputs serves the three
 * languages, so a difference comes from the language object alive at the time. A second header
 * covers the other branch of the options.
 */
#include "Export/Report/ReportDate.h"
#include "Export/Run/DawExportReportHeader.h"
#include "ViewModel/ShippedLanguage.h"

#include <gtest/gtest.h>

// The run fills the header with the options and the file's date as words of the user's language.
TEST (DawExportReportHeader, OptionsAndTheSourceDateAreInTheUsersLanguage)
{
    tonvikExportRun::DawProjectRequest request;
    request.name = "Night Drive";
    request.copySamples = false;
    request.tempoSource = 2;
    request.instrument.name = "Grand Piano";
    tonvik::Project project;
    // Month 11 is December, and the fields are local time, so the expected hour holds in any zone.
    project.sourceModified = juce::Time (2026, 11, 30, 13, 2, 20, 0, true).toMilliseconds();
    project.sourceSize = 253690;
    tonvikExport::Plan plan;
    plan.baseTempo = 95.3;
    plan.numerator = 7;
    plan.denominator = 8;
    tonvikExportRun::Result result;
    result.withGaps = true;

    struct Case
    {
        const char* code;
        const char* options;
        const char* modified;
        const char* size;
    };
    const Case cases[] = {
        { "en", "samples copied: no; tempo: starting tempo if unknown (95.30 BPM); tempo assumed: yes; signature: 7/8; instrument choice: Grand Piano",
          "30 Dec 2026 1:02:20pm", "253,690" },
        { "de", "Samples kopiert: nein; Tempo: Anfangstempo, wenn unbekannt (95,30 BPM); Tempo angenommen: ja; Taktart: 7/8; "
                "Instrumentwahl: Grand Piano",
          "30.12.2026 13:02:20", "253.690" },
        { "ja", "サンプルのコピー: なし; テンポ: 不明な場合は開始テンポ (95.30 BPM); テンポの推定: あり; 拍子: 7/8; 選んだ音源: Grand Piano",
          "2026/12/30 13:02:20", "253,690" },
    };
    for (const auto& c : cases)
    {
        // English needs no language object. The others live until the end of the round, so the
        // next round starts without them.
        std::optional<ShippedLanguage> language;
        if (juce::String (c.code) != "en")
            language.emplace (c.code);
        const auto header = tonvikExportRun::reportHeader (request, project, plan, result, true, juce::File ("/exports/Night Drive"),
                                                           "Night Drive.rpp");
        EXPECT_EQ (header.options, juce::String::fromUTF8 (c.options)) << c.code;
        EXPECT_EQ (header.sourceModified, c.modified) << c.code;
        EXPECT_EQ (header.sourceSize, c.size) << c.code;
        // The record keeps the English result; the header writer puts it into words.
        EXPECT_EQ (header.result, "finished, with gaps");
    }

    request.copySamples = true;
    request.tempoSource = 0;
    request.instrument.name.clear();
    // With no base tempo in the plan the options show no BPM in brackets, with tempo source 0 the
    // text is "from project", and an empty instrument name becomes "none". This header is built
    // with no language object alive, so the words are English.
    plan.baseTempo = 0;
    EXPECT_EQ (tonvikExportRun::reportHeader (request, project, plan, {}, false, {}, {}).options,
               "samples copied: yes; tempo: from project; signature: 7/8; instrument choice: none");
}
