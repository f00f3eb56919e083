// Every file the program writes goes one road: the question names the file
// really written (its type's extension put on first), the open data file
// and a file the user made read-only are refused and kept byte for byte, a
// full disk keeps the old file and says so, and what a killed write of a
// target left is gone after the next write of it.
#include "tests/app/AppFixture.h"

#include "app/Desktop.h"
#include "app/FileDataCommands.h"
#include "app/Notepad.h"
#include "app/ResultsWin.h"
#include "datamodel/ConversionImport.h"
#include "datamodel/FileTypeTables.h"
#include "datamodel/SpreadsheetExport.h"
#include "foundation/ui/MainForm.h"
#include "tests/support/FullDisk.h"

#include <QPlainTextEdit>

#include <cctype>

#include <filesystem>
#include <set>

using namespace zav;
namespace fs = std::filesystem;

namespace {

// Files the tests write are all larger than the full disk's 4096 bytes;
// the settings file is not.
constexpr const char *Kept = "KEEP ME";
constexpr const char *CannotWrite =
    "Cannot write to file; it may be read-only, on a read-only network drive, or already in use.";

// A writer's name as a test's name: its letters and digits.
std::string testName(const char *writer)
{
    std::string name;
    for (const char *c = writer; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

// One type of File > Export: the name typed in its dialog and the file
// the export writes.
struct TExportType {
    const char *Name;
    int FilterIndex;
    const char *Typed;
    const char *Written;
};

const TExportType ExportTypes[] = {
    {"Excel 97", 1, "old.txt", "old.xls"},
    {"Excel 2007/10", 2, "old.txt", "old.xlsx"},
    {"Lotus v. 1", 3, "old.txt", "old.wks"},
    {"Quattro", 4, "old.txt", "old.wq1"},
    {"Symphony", 5, "old.txt", "old.wks"},
    {"dBase III", 6, "old.txt", "old.dbf"},
    {"Paradox", 7, "old.txt", "old.db"},
    {"Zavina ver. 1", 8, "old.txt", "old.zav"},
    {"Comma-delimited text", 9, "old", "old.csv"},
    {"Tab-delimited text", 10, "old", "old.txt"},
};

class WriteRoadTest : public AppFixture, public ::testing::WithParamInterface<TExportType> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        InstallConversionLibrary();
        WireFileDataCommands(*frame);
        savedExport = ExportFileDialog;
        ExportFileDialog = [this](std::string &fileName, int &filterIndex) {
            fileName = typed.string();
            filterIndex = GetParam().FilterIndex;
            return true;
        };
        start();
    }
    void TearDown() override
    {
        ExportFileDialog = savedExport;
        AppFixture::TearDown();
    }

    // A data set of 1000 cases, large enough that every type's file passes
    // the full disk's limit, opened under the given name.
    void openData(const std::string &name)
    {
        std::string text = "*ZAV2 2 1000 Wind at the pier\r\n\"a\"\t\"b\"\r\n\"Angles\"\t\"Linear\"\r\n";
        for (int i = 0; i < 1000; ++i)
            text += std::to_string(i % 360) + "\t" + std::to_string(i) + ".25\r\n";
        open(write(name, text));
        ASSERT_NE(CurrentData, nullptr);
    }

    // Runs File > Export; the questions on its way get the answers given.
    void exportData(std::initializer_list<int> answers = {})
    {
        sink.Clear();
        for (int answer : answers)
            sink.Answer(answer);
        frame->ExecuteAction(ActFileExport);
    }

    std::set<std::string> filesInFolder() const
    {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path typed;
    decltype(ExportFileDialog) savedExport;
};

} // namespace

// (a) The type's extension is put on the typed name before the question,
// which names that file; No keeps it, Yes replaces it.
TEST_P(WriteRoadTest, TheQuestionNamesTheFileReallyWritten)
{
    openData("site.zav");
    typed = dir.file(GetParam().Typed);
    const fs::path written = dir.file(GetParam().Written);
    zavtest::writeFileBytes(written, Kept);
    exportData({mrNo});
    ASSERT_FALSE(sink.Texts().empty());
    EXPECT_EQ(sink.Texts().front(), written.string() + " already exists. \r\nDo you want to replace it?");
    EXPECT_EQ(zavtest::readFileBytes(written), Kept);

    exportData({mrYes});
    EXPECT_EQ(sink.Texts().front(), written.string() + " already exists. \r\nDo you want to replace it?");
    EXPECT_GT(fs::file_size(written), 4096u);
}

// (b) The open data file is never replaced by an export.
TEST_P(WriteRoadTest, TheOpenDataFileIsRefusedAndKept)
{
    const fs::path written = dir.file(GetParam().Written);
    openData(written.filename().string());
    const std::string before = zavtest::readFileBytes(written);
    typed = dir.file(GetParam().Typed);
    exportData();
    EXPECT_EQ(sink.Texts(),
              std::vector<std::string>{written.string() + " is the open data file; it cannot be replaced by an "
                                                          "export.\r\n\r\nThe file was left as it was. Please "
                                                          "choose another name."});
    EXPECT_EQ(zavtest::readFileBytes(written), before);
    // Nor by a writer called without the questions.
    EXPECT_THROW(ExportDataFile(*CurrentData, written.string(), ExportTypeCode(GetParam().FilterIndex)),
                 EFileNotWritten);
    EXPECT_EQ(zavtest::readFileBytes(written), before);
}

// (c) A file the user made read-only is refused through the one check, with
// its mode as it was, whoever runs the program.
TEST_P(WriteRoadTest, AReadOnlyFileIsRefusedAndKept)
{
    openData("site.zav");
    typed = dir.file(GetParam().Typed);
    const fs::path written = dir.file(GetParam().Written);
    zavtest::writeFileBytes(written, Kept);
    fs::permissions(written, fs::perms(0444));
    exportData();
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{std::string(CannotWrite) + "\r\n\r\nThe file " +
                                                     written.string() + " was left as it was."});
    EXPECT_EQ(zavtest::readFileBytes(written), Kept);
    EXPECT_EQ(fs::status(written).permissions(), fs::perms(0444));
}

// (d) A full disk keeps the old file and says so; a later write of the same
// target removes what a killed write of it left, and nothing else.
TEST_P(WriteRoadTest, AFullDiskKeepsTheOldFileAndTheNextWriteClearsLeftovers)
{
    openData("site.zav");
    typed = dir.file(GetParam().Typed);
    const fs::path written = dir.file(GetParam().Written);
    zavtest::writeFileBytes(written, Kept);
    const std::set<std::string> before = filesInFolder();
    {
        const zavtest::FullDisk full;
        exportData({mrYes});
    }
    ASSERT_EQ(sink.Texts().size(), 2u);
    EXPECT_EQ(sink.Texts()[1], "Error writing file; disk is full\r\n\r\nThe file " + written.string() +
                                   " on disk was left as it was.");
    EXPECT_EQ(zavtest::readFileBytes(written), Kept);
    EXPECT_EQ(filesInFolder(), before);

    // What killed writes of this target (and of the version-1 file's
    // backup) left.
    std::vector<std::string> leftovers = {written.filename().string() + ".~a1B2c3"};
    if (written.extension() == ".zav")
        leftovers.push_back("old.~z1.~d4E5f6");
    for (const std::string &name : leftovers)
        zavtest::writeFileBytes(dir.file(name), "part");
    zavtest::writeFileBytes(dir.file("site.zav.~a1B2c3"), "another target's");
    exportData({mrYes});
    EXPECT_GT(fs::file_size(written), 4096u);
    for (const std::string &name : leftovers)
        EXPECT_FALSE(fs::exists(dir.file(name))) << name;
    EXPECT_TRUE(fs::exists(dir.file("site.zav.~a1B2c3")));
}

INSTANTIATE_TEST_SUITE_P(EveryDataExport, WriteRoadTest, ::testing::ValuesIn(ExportTypes),
                         [](const ::testing::TestParamInfo<TExportType> &info) { return testName(info.param.Name); });

namespace {

// The other writers, each run as its command runs it once its dialog has
// given a name: the results export in its four types, the notes, the data
// file and the desktop.
struct TOtherWriter {
    const char *Name;
    const char *Written;
    std::function<void(const fs::path &chosen)> Write;
    // The answer to the read-only target, which the saves ask about.
    std::string ReadOnlyMessage;
};

class OtherWritersTest : public AppFixture, public ::testing::WithParamInterface<int> {
public:
    static const char *NameOf(int index) { return writers()[static_cast<std::size_t>(index)].Name; }

protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        start();
        std::string text = "*ZAV2 1 1000 Wind\r\n\"a\"\r\n\"Angles\"\r\n";
        for (int i = 0; i < 1000; ++i)
            text += std::to_string(i % 360) + "\r\n";
        open(write("site.zav", text));
        ASSERT_NE(CurrentData, nullptr);
        CurrentData->SetModified(true);
        auto *results = new TResultsWin(nullptr, 0, TResultKind::Statistics, "");
        // Texts that do not pack small in a workbook.
        for (int row = 1; row <= 2000; ++row)
            results->WriteTextCell(1, std::to_string(row * 7919 % 100003) + " " + std::to_string(row * 104729),
                                   true, 0, TCellAlign::Left);
        notepad = ShowNotepad(MainMdiArea());
        notepad->Memo1->setPlainText(QString(5000, QLatin1Char('n')));
    }
    void TearDown() override
    {
        TZav2Dat::SaveDialog = nullptr;
        AppFixture::TearDown();
    }

    const TOtherWriter &writer() const { return writers()[static_cast<std::size_t>(GetParam())]; }
    void writeTo(const fs::path &chosen, std::initializer_list<int> answers = {})
    {
        sink.Clear();
        for (int answer : answers)
            sink.Answer(answer);
        TZavFrame::RunCommand([&] { writer().Write(chosen); });
    }
    static const std::vector<TOtherWriter> &writers()
    {
        static const std::vector<TOtherWriter> list = {
            {"Results Excel 97", "res.xls", [](const fs::path &name) { ResultsWin->ExportResults(name, 1, true); }, {}},
            {"Results Excel 2007", "res.xlsx",
             [](const fs::path &name) { ResultsWin->ExportResults(name, 2, true); }, {}},
            {"Results tab text", "res.txt", [](const fs::path &name) { ResultsWin->ExportResults(name, 3, true); }, {}},
            {"Results comma text", "res.csv",
             [](const fs::path &name) { ResultsWin->ExportResults(name, 4, true); }, {}},
            {"Notes", "notes.txt", [](const fs::path &name) { Notepad->ExportTo(name); }, {}},
            {"Data file", "data.zav",
             [](const fs::path &name) {
                 CurrentData->FileName = name;
                 CurrentData->Save(0);
             },
             "is read-only. Save to another filename?"},
            {"Desktop", "work.zdk",
             [](const fs::path &name) {
                 CurrentData->SetModified(false);
                 Desktop->SaveDesktop(name);
             },
             "is read-only. Save to another filename?"},
        };
        return list;
    }

    TNotepad *notepad = nullptr;
};

} // namespace

// (c) A file made read-only is refused (the saves ask for another name, as
// theirs do) and kept as it was, mode included.
TEST_P(OtherWritersTest, AReadOnlyFileIsRefusedAndKept)
{
    const fs::path written = dir.file(writer().Written);
    zavtest::writeFileBytes(written, Kept);
    fs::permissions(written, fs::perms(0444));
    writeTo(written, {mrNo});
    ASSERT_FALSE(sink.Texts().empty());
    if (writer().ReadOnlyMessage.empty())
        EXPECT_EQ(sink.Texts().front(),
                  std::string(CannotWrite) + "\r\n\r\nThe file " + written.string() + " was left as it was.");
    else
        EXPECT_EQ(sink.Texts().front(), "The file " + written.string() + " " + writer().ReadOnlyMessage);
    EXPECT_EQ(zavtest::readFileBytes(written), Kept);
    EXPECT_EQ(fs::status(written).permissions(), fs::perms(0444));
}

// (d) A full disk keeps the old file and says so in the words of the error
// display; what a killed write of the target left goes with the next one.
TEST_P(OtherWritersTest, AFullDiskKeepsTheOldFileAndTheNextWriteClearsLeftovers)
{
    const fs::path written = dir.file(writer().Written);
    zavtest::writeFileBytes(written, Kept);
    {
        const zavtest::FullDisk full;
        writeTo(written, {mrYes});
    }
    ASSERT_FALSE(sink.Texts().empty());
    EXPECT_EQ(sink.Texts().back(), "Error writing file; disk is full\r\n\r\nThe file " + written.string() +
                                       " on disk was left as it was.");
    EXPECT_EQ(zavtest::readFileBytes(written), Kept);

    const std::string leftover = written.filename().string() + ".~a1B2c3";
    zavtest::writeFileBytes(dir.file(leftover), "part");
    writeTo(written, {mrYes});
    EXPECT_NE(zavtest::readFileBytes(written), Kept);
    EXPECT_FALSE(fs::exists(dir.file(leftover)));
}

INSTANTIATE_TEST_SUITE_P(EveryOtherWriter, OtherWritersTest, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return testName(OtherWritersTest::NameOf(info.param));
                         });

// (b) The results and the desktop never take the place of the open data
// file (the desktop asks for another name, as for a read-only file); the
// notes go to a text file's name instead.
TEST_P(OtherWritersTest, TheOpenDataFileIsKept)
{
    if (writer().Name == std::string("Data file"))
        GTEST_SKIP() << "the data file's own save";
    const fs::path site = dir.file("site.zav");
    const std::string before = zavtest::readFileBytes(site);
    writeTo(site, {mrNo});
    EXPECT_EQ(zavtest::readFileBytes(site), before);
    const std::string refused = site.string() + " is the open data file; it cannot be replaced by ";
    if (writer().Name == std::string("Notes"))
        EXPECT_TRUE(fs::exists(dir.file("site.txt")));
    else if (writer().Name == std::string("Desktop"))
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{refused + "a desktop. Save to another filename?"});
    else
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{refused + "an export.\r\n\r\nThe file was left as it "
                                                                   "was. Please choose another name."});
}

namespace {

class SaveNameTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        start();
        open(writeTwentyCases("site.zav"));
        ASSERT_NE(CurrentData, nullptr);
    }
    void TearDown() override
    {
        TZav2Dat::SaveDialog = nullptr;
        AppFixture::TearDown();
    }
};

} // namespace

// Save Data As asks about the file chosen (the save dialog no longer asks
// by itself); No goes back to the dialog, and the open desktop is never
// taken for the data.
TEST_F(SaveNameTest, SaveDataAsAsksAboutAnExistingFileAndKeepsTheOpenDesktop)
{
    const std::string taken = write("taken.zav", Kept);
    const std::string fresh = dir.file("fresh.zav").string();
    std::vector<std::string> offered = {taken, fresh};
    int shown = 0;
    TZav2Dat::SaveDialog = [&](const std::string &, std::string &chosen) {
        chosen = offered[static_cast<std::size_t>(shown++)];
        return true;
    };
    sink.Answer(mrNo);
    TZavFrame::RunCommand([] { CurrentData->Save(2); });
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{taken + " already exists. \r\nDo you want to replace it?"});
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(zavtest::readFileBytes(taken), Kept);
    EXPECT_EQ(CurrentData->FileName, fresh);

    const std::string desktop = dir.file("work.zdk").string();
    TZavFrame::RunCommand([&] { Desktop->SaveDesktop(desktop); });
    ASSERT_EQ(Desktop->DesktopName, desktop);
    const std::string before = zavtest::readFileBytes(desktop);
    const std::string other = dir.file("other.zav").string();
    offered = {desktop, other};
    shown = 0;
    sink.Clear();
    TZavFrame::RunCommand([] { CurrentData->Save(2); });
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{desktop + " is the open desktop file; it cannot be replaced by "
                                                               "the data.\r\n\r\nThe file was left as it was. "
                                                               "Please choose another name."});
    EXPECT_EQ(zavtest::readFileBytes(desktop), before);
    EXPECT_EQ(CurrentData->FileName, other);
}

// The notes take a text file's extension before the question, which names
// that file.
TEST_F(SaveNameTest, NotesAskAboutTheTextFileTheyWrite)
{
    TNotepad *notes = ShowNotepad(MainMdiArea());
    notes->Memo1->setPlainText(QStringLiteral("calm"));
    const std::string written = write("notes.txt", Kept);
    sink.Answer(mrNo);
    notes->ExportTo(dir.file("notes.zav").string());
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{written + " already exists. \r\nDo you want to replace it?"});
    EXPECT_EQ(zavtest::readFileBytes(written), Kept);
    EXPECT_FALSE(fs::exists(dir.file("notes.zav")));
}
