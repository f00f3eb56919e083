// Workbooks of shapes that once cost far more than their size: the import
// preview of a workbook of many one-cell sheets (every sheet a tab), and
// styles and shared strings of two million small entries each.
#include "DesktopHost.h"

#include "datamodel/ui/ImportPreview.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "platform/spreadsheet/WorkbookReader.h"

#include <benchmark/benchmark.h>

#include <minizip/zip.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string BenchFile(const std::string &name)
{
    return (fs::temp_directory_path() / ("zav-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

// Answers every message with its default.
class TQuietSink : public zav::MessageSink {
public:
    zav::MessageAnswer Show(const zav::MessageRequest &) override { return {zav::mrNo, false}; }
};

// A zip of parts; a part's text comes from write, which may call put many
// times, so that no part need be held whole.
using TPartWriter = std::function<void(const std::function<void(const std::string &)> &put)>;

void WriteZip(const std::string &file, const std::vector<std::pair<std::string, TPartWriter>> &parts)
{
    zipFile zip = zipOpen(file.c_str(), APPEND_STATUS_CREATE);
    for (const auto &[name, write] : parts) {
        zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
        write([&](const std::string &text) {
            zipWriteInFileInZip(zip, text.data(), static_cast<unsigned>(text.size()));
        });
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

TPartWriter Text(std::string text)
{
    return [text = std::move(text)](const auto &put) { put(text); };
}

// An .xlsx of sheets one-cell sheets "S1", "S2", ...
std::string ManySheets(int sheets)
{
    const std::string file = BenchFile(std::to_string(sheets) + "-sheets.xlsx");
    std::string workbook = "<workbook xmlns:r=\"r\"><sheets>", rels = "<Relationships>";
    std::vector<std::pair<std::string, TPartWriter>> parts;
    for (int i = 1; i <= sheets; ++i) {
        const std::string n = std::to_string(i);
        workbook += "<sheet name=\"S" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"x/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        parts.emplace_back("xl/worksheets/sheet" + n + ".xml",
                           Text("<worksheet><sheetData><row><c><v>" + n + "</v></c></row></sheetData></worksheet>"));
    }
    parts.emplace_back("xl/workbook.xml", Text(workbook + "</sheets></workbook>"));
    parts.emplace_back("xl/_rels/workbook.xml.rels", Text(rels + "</Relationships>"));
    WriteZip(file, parts);
    return file;
}

void BM_PreviewOfManySheets(benchmark::State &state)
{
    zavbench::App("bench_WorkbookShapesBench");
    const std::string file = ManySheets(static_cast<int>(state.range(0)));
    const std::string settings = BenchFile("settings.ini");
    zav::CreateAppSettings(settings);
    TQuietSink sink;
    zav::ScopedMessageSink scoped(sink);
    for (auto _ : state) {
        zav::TImportPreview dialog(zav::iftExcel, file);
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.TabSet1->count());
    }
    zav::FreeAppSettings();
    fs::remove(settings);
    fs::remove(file);
}
BENCHMARK(BM_PreviewOfManySheets)->Arg(2000)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Two million cell formats and two million shared strings, each a few
// bytes, around a sheet of one row.
void BM_StylesAndSharedStrings(benchmark::State &state)
{
    const std::string file = BenchFile("entries.xlsx");
    auto repeated = [](std::string head, std::string entry, std::string tail) -> TPartWriter {
        return [=](const auto &put) {
            std::string block = head;
            for (int i = 0; i < 2'000'000; ++i) {
                block += entry;
                if (block.size() > (1 << 16)) {
                    put(block);
                    block.clear();
                }
            }
            put(block + tail);
        };
    };
    WriteZip(file, {{"xl/workbook.xml", Text("<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/>"
                                             "</sheets></workbook>")},
                    {"xl/_rels/workbook.xml.rels",
                     Text("<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"sheet.xml\"/>"
                          "</Relationships>")},
                    {"xl/sheet.xml", Text("<worksheet><sheetData><row><c t=\"s\"><v>1999999</v></c><c s=\"1999999\">"
                                          "<v>44260</v></c></row></sheetData></worksheet>")},
                    {"xl/styles.xml",
                     repeated("<styleSheet><cellXfs>", "<xf numFmtId=\"14\"/>", "</cellXfs></styleSheet>")},
                    {"xl/sharedStrings.xml", repeated("<sst>", "<si><t>x</t></si>", "</sst>")},
                    // Bytes that do not pack, so that the parts lie within
                    // what a file of this size may unpack to.
                    {"docProps/noise.bin", [](const auto &put) {
                         std::mt19937 random(3);
                         std::string noise(1 << 19, '\0');
                         for (char &c : noise)
                             c = static_cast<char>(random());
                         put(noise);
                     }}});
    for (auto _ : state) {
        const zav::TWorkbook book = zav::ReadWorkbookFile(file);
        benchmark::DoNotOptimize(book.Sheet(0).LastCol());
    }
    fs::remove(file);
}
BENCHMARK(BM_StylesAndSharedStrings)->Unit(benchmark::kMillisecond);

} // namespace
