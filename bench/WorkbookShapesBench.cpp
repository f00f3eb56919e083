// Workbooks of shapes that once cost far more than their size: the import
// preview of a workbook of many one-cell sheets (every sheet a tab),
// styles and shared strings of two million small entries each, shared
// strings of empty items as many as the file allows, styles of
// hundreds of thousands of number formats, and a sheet's name of 60 MB.
#include "ProgramHost.h"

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

// A part of the head, count entries made from their numbers and the tail,
// put in blocks of some 64 KB.
TPartWriter Repeated(std::string head, int count, std::function<std::string(int)> entry, std::string tail)
{
    return [=](const auto &put) {
        std::string block = head;
        for (int i = 0; i < count; ++i) {
            block += entry(i);
            if (block.size() > (1 << 16)) {
                put(block);
                block.clear();
            }
        }
        put(block + tail);
    };
}

const char *const OneSheetBook = "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>";

// An .xlsx of the workbook part and the one sheet it names, with the
// parts given and 2 MB that do not pack, so that the parts lie within
// what a file of this size may unpack to.
std::string OneSheetFile(const std::string &name, TPartWriter workbook, const std::string &sheetXml,
                         std::vector<std::pair<std::string, TPartWriter>> parts)
{
    const std::string file = BenchFile(name);
    parts.emplace_back("xl/workbook.xml", std::move(workbook));
    parts.emplace_back("xl/_rels/workbook.xml.rels",
                       Text("<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"sheet.xml\"/>"
                            "</Relationships>"));
    parts.emplace_back("xl/sheet.xml", Text("<worksheet><sheetData><row>" + sheetXml + "</row></sheetData></worksheet>"));
    parts.emplace_back("docProps/noise.bin", [](const auto &put) {
        std::mt19937 random(3);
        std::string noise(2 << 20, '\0');
        for (char &c : noise)
            c = static_cast<char>(random());
        put(noise);
    });
    WriteZip(file, parts);
    return file;
}

// Reads the file again and again, and removes it.
void ReadEachTime(benchmark::State &state, const std::string &file)
{
    for (auto _ : state) {
        const zav::TWorkbook book = zav::ReadWorkbookFile(file);
        benchmark::DoNotOptimize(book.Sheet(0).Cell(0, 0).Shape);
    }
    fs::remove(file);
}

// Two million cell formats and two million shared strings, each a few
// bytes, around a sheet of one row.
void BM_StylesAndSharedStrings(benchmark::State &state)
{
    const auto twoMillion = [](const char *head, std::string entry, const char *tail) {
        return Repeated(head, 2'000'000, [entry](int) { return entry; }, tail);
    };
    ReadEachTime(state,
                 OneSheetFile("entries.xlsx", Text(OneSheetBook),
                              "<c t=\"s\"><v>1999999</v></c><c s=\"1999999\"><v>44260</v></c>",
                              {{"xl/styles.xml", twoMillion("<styleSheet><cellXfs>", "<xf numFmtId=\"14\"/>",
                                                            "</cellXfs></styleSheet>")},
                               {"xl/sharedStrings.xml", twoMillion("<sst>", "<si><t>x</t></si>", "</sst>")}}));
}
BENCHMARK(BM_StylesAndSharedStrings)->Unit(benchmark::kMillisecond);

// Shared strings of empty items, as many as the 2 MB of a file let the
// parts read whole unpack to: the most such a file can cost.
void BM_SharedStringsAtTheirAllowance(benchmark::State &state)
{
    const int items = ((16 << 20) + 32 * (2 << 20)) / 5 - 10;
    ReadEachTime(state, OneSheetFile("allowance.xlsx", Text(OneSheetBook), "<c><v>1</v></c>",
                                     {{"xl/sharedStrings.xml",
                                       Repeated("<sst>", items, [](int) { return std::string("<si/>"); }, "</sst>")}}));
}
BENCHMARK(BM_SharedStringsAtTheirAllowance)->Unit(benchmark::kMillisecond);

// Number formats by the hundred thousand, each of its own id, and a cell
// of a date format after them.
void BM_NumberFormats(benchmark::State &state)
{
    const TPartWriter styles = Repeated(
        "<styleSheet><numFmts>", static_cast<int>(state.range(0)),
        [](int i) {
            return "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"0.00_ " + std::to_string(i) +
                   "\"/>";
        },
        "<numFmt numFmtId=\"163\" formatCode=\"d/m/yy\"/></numFmts><cellXfs><xf numFmtId=\"0\"/>"
        "<xf numFmtId=\"163\"/></cellXfs></styleSheet>");
    ReadEachTime(state, OneSheetFile("formats.xlsx", Text(OneSheetBook), "<c s=\"1\"><v>44260</v></c>",
                                     {{"xl/styles.xml", styles}}));
}
BENCHMARK(BM_NumberFormats)->Arg(300'000)->Arg(3'000'000)->Unit(benchmark::kMillisecond);

// A sheet's name of 60 MB in a file of half a megabyte.
void BM_SheetNameOfMegabytes(benchmark::State &state)
{
    const TPartWriter workbook = Repeated("<workbook xmlns:r=\"r\"><sheets><sheet name=\"", 60,
                                          [](int) { return std::string(1 << 20, 'N'); },
                                          "\" r:id=\"rId1\"/></sheets></workbook>");
    ReadEachTime(state, OneSheetFile("long-name.xlsx", workbook, "<c><v>1</v></c>", {}));
}
BENCHMARK(BM_SheetNameOfMegabytes)->Unit(benchmark::kMillisecond);

} // namespace
