// Desktop files: what the header says about the open windows, the round
// trip of notes, fonts, placements, stacking order and data file, and the
// reader's answers to damaged, newer and moved files.
#include "tests/app/AppFixture.h"

#include "app/DataEditorActions.h"
#include "app/Desktop.h"
#include "app/DesktopSections.h"
#include "app/Notepad.h"
#include "app/StatusWin.h"
#include "editor/DataEditor.h"
#include "foundation/PlxDLib.h"
#include "foundation/Stream.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PlxForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>

using namespace zav;
namespace fs = std::filesystem;

namespace {

// A results window as the desktop file sees one: a page count for the
// header and a section that may fail.
class FakeResults : public TPlxForm {
public:
    // OccupySlot ties this pointer to the results window's kind. It is static because it stands
    // for the one open window of that kind.
    static inline FakeResults *Slot = nullptr;
    FakeResults() : TPlxForm("TResultsWin")
    {
        OccupySlot(awResultsWin, Slot);
        setWidget(new QPlainTextEdit);
    }
    void WriteWindowState(TStream *stream) override
    {
        // Fails before the base class writes anything, as a full disk would in the middle of
        // saving a desktop.
        if (failWriting)
            throw std::runtime_error("device full");
        TPlxForm::WriteWindowState(stream);
    }
    bool failWriting = false;
};

std::string CorruptedMessage(const std::string &file)
{
    return "Error reading file\r\n\r\nAn error has occurred reading the desktop file " + file +
           "; the file may be corrupted.";
}

class DesktopFileTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The section gives a fixed page count of 3 for the header and a function by which loading
        // opens the window again.
        RegisterDesktopSection({dsResultsWin, "TResultsWin", awResultsWin, {},
                                [](TPlxForm &) -> uint16_t { return 3; }, [] { return openFakeResults(); }});
        // The notes are global and could still hold the text of an earlier test.
        NotepadText.clear();
        WireDataEditorActions(*frame);
        start();
        dataFile = writeTwentyCases("birds.zav");
        // Every test thus begins with a named data file open, and those that expect no data
        // afterwards show that it was closed.
        open(dataFile);
    }

    static TPlxForm *openFakeResults()
    {
        auto *window = new FakeResults;
        // The area takes ownership of the window, so the tests never delete it.
        MainMdiArea()->addSubWindow(window);
        window->show();
        return window;
    }

    // Runs the step as the program runs a command, then lets pending events finish, so that
    // windows closed by it are gone before the test goes on.
    void run(const std::function<void()> &command)
    {
        TZavFrame::RunCommand(command);
        QApplication::processEvents();
    }
    void save(const std::string &name)
    {
        run([&] { Desktop->SaveDesktop(name); });
    }
    void load(const std::string &name)
    {
        // Messages from earlier steps are dropped, so lastMessage and saidSomething speak of this
        // load only.
        sink.Clear();
        run([&] { Desktop->LoadDesktop(name, false); });
    }
    void closeAll()
    {
        run([] { Desktop->CloseAll(); });
    }
    bool saidSomething(const std::string &part) const
    {
        const auto texts = sink.Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string &text) { return text.find(part) != std::string::npos; });
    }
    std::string lastMessage() const { return sink.Texts().empty() ? std::string() : sink.Texts().back(); }
    // The stacking order runs from bottom to top, so the last entry is the topmost window. At
    // least one window must be open.
    QMdiSubWindow *topWindow() const { return MainMdiArea()->subWindowList(QMdiArea::StackingOrder).back(); }

    static void setBackups(bool on) { AppSettings->WriteInteger("ZavPreferences", "CreateBAKFiles_Checked", on); }
    std::string desktopFile() const { return dir.file("survey.zdk").string(); }

    std::string dataFile;
};

TEST_F(DesktopFileTest, TheHeaderDescribesTheWindowsWithSections)
{
    ShowNotepad(MainMdiArea());
    openFakeResults();
    save(desktopFile());
    const std::string bytes = zavtest::readFileBytes(desktopFile());
    ASSERT_GE(bytes.size(), 26u);
    // The text is stored with its length in front: 0x0C is 12, the number of characters in "ZAV2
    // Desktop". With that byte it fills the first 13 bytes.
    EXPECT_EQ(bytes.substr(0, 13), std::string("\x0C") + "ZAV2 Desktop");
    // The length is passed explicitly because the literal contains zero bytes and would otherwise
    // end at the first one. These 13 bytes finish the 26-byte header; the 8 at offset 24 is the
    // version, which another test raises to 9.
    EXPECT_EQ(bytes.substr(13, 13), std::string("\x01\x01\x03\x00\x00\x00\x00\x00\x01\x03\x00\x08\x00", 13));
    EXPECT_EQ(AppSettings->ReadString("Zavina", "LastDesk", ""), desktopFile());
    EXPECT_EQ(Desktop->DesktopName, desktopFile());
}

TEST_F(DesktopFileTest, ARoundTripKeepsNotesFontPlacementsOrderAndData)
{
    TNotepad *notepad = ShowNotepad(MainMdiArea());
    notepad->Memo1->setPlainText("Wind from the sea\nsecond line");
    notepad->Memo1->setFont(QFont("Courier", 15));
    notepad->setGeometry(40, 30, 320, 200);
    DataEditExecute();
    // The editor was opened last, so activating the status window makes the stacking order differ
    // from the order of opening.
    MainMdiArea()->setActiveSubWindow(StatusWin);
    setBackups(true);
    save(desktopFile());
    // The first save finds no older file to keep. Only the second one has something to turn into
    // the backup.
    save(desktopFile());
    EXPECT_TRUE(fs::exists(dir.file("survey.~zd")));
    // The file written under a temporary name must not stay behind after a successful save.
    EXPECT_FALSE(fs::exists(dir.file("survey.%$%")));

    closeAll();
    ASSERT_EQ(CurrentData, nullptr);
    // Closing also empties the global notes, so the text found after loading can come only from
    // the file.
    EXPECT_TRUE(NotepadText.empty());
    load(desktopFile());
    ASSERT_NE(CurrentData, nullptr);
    EXPECT_EQ(CurrentData->FileName, dataFile);
    EXPECT_EQ(NotepadText, (std::vector<std::string>{"Wind from the sea", "second line"}));
    ASSERT_NE(Notepad, nullptr);
    EXPECT_EQ(Notepad->Memo1->font().pointSize(), 15);
    EXPECT_EQ(Notepad->geometry(), QRect(40, 30, 320, 200));
    EXPECT_EQ(topWindow(), StatusWin);
    EXPECT_NE(DataEditor, nullptr);
    EXPECT_FALSE(Notepad->GetModified());
    // Putting back text, font and placement must not count as a change, or the user would be asked
    // to save a desktop just opened.
    EXPECT_FALSE(Desktop->IsModified());
    EXPECT_TRUE(sink.Texts().empty()) << lastMessage();

    // The old backup is removed first; otherwise the last check could not tell it from a new one.
    fs::remove(dir.file("survey.~zd"));
    setBackups(false);
    save(desktopFile());
    EXPECT_FALSE(fs::exists(dir.file("survey.~zd")));
}

TEST_F(DesktopFileTest, AnUnwritableTargetAsksForAnotherName)
{
    // A folder stands in for a read-only file: it cannot be written even by root.
    const fs::path target = dir.file("locked.zdk");
    fs::create_directory(target);
    sink.Answer(mrNo);
    save(target.string());
    EXPECT_EQ(sink.Texts().front(), "The file " + target.string() + " is read-only. Save to another filename?");
    EXPECT_TRUE(fs::is_directory(target));
    // Answering no gives up the save, so the desktop does not take the name it failed to write.
    EXPECT_TRUE(Desktop->DesktopName.empty());
}

TEST_F(DesktopFileTest, AFailingSectionLeavesTheOldFileAndClearsLastDesk)
{
    // A good save comes first, so that there is a file to preserve and a LastDesk entry to clear.
    save(desktopFile());
    const std::string before = zavtest::readFileBytes(desktopFile());
    static_cast<FakeResults *>(openFakeResults())->failWriting = true;
    sink.Clear();
    save(desktopFile());
    EXPECT_EQ(lastMessage(), "Error writing file; the disk may be full");
    // The default "?" would appear if the entry were missing, so this checks that it exists and is
    // empty.
    EXPECT_EQ(AppSettings->ReadString("Zavina", "LastDesk", "?"), "");
    // The failure came while writing the temporary file, so the old desktop must be the same byte
    // for byte.
    EXPECT_EQ(zavtest::readFileBytes(desktopFile()), before);
    EXPECT_FALSE(fs::exists(dir.file("survey.%$%")));
}

TEST_F(DesktopFileTest, AWrongMagicIsNotADesktopFile)
{
    // Forty characters are more than the 26-byte header, so the load fails on the wrong text and
    // not on a short file.
    const std::string name = write("other.zdk", std::string(40, 'x'));
    load(name);
    EXPECT_EQ(lastMessage(), "Error reading file\r\n\r\nFile " + name + " is not a valid Zavina desktop file.");
    // The data file opened in SetUp is closed even though nothing could be loaded in its place.
    EXPECT_EQ(CurrentData, nullptr);
}

TEST_F(DesktopFileTest, TruncatedAndScrambledFilesGiveTheVersionsMessage)
{
    ShowNotepad(MainMdiArea())->Memo1->setPlainText("notes");
    // Notes and a results window give the file several sections, so the cuts fall inside different
    // kinds of content.
    openFakeResults();
    save(desktopFile());
    closeAll();
    const std::string whole = zavtest::readFileBytes(desktopFile());
    const std::string damaged = dir.file("damaged.zdk").string();
    // Tries every shorter length, from an empty file to one lacking only its last byte. A file cut
    // within the header counts as corrupted too, not as a foreign file.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        zavtest::writeFileBytes(damaged, whole.substr(0, length));
        load(damaged);
        EXPECT_EQ(lastMessage(), CorruptedMessage(damaged)) << "cut at " << length;
        EXPECT_EQ(CurrentData, nullptr) << "cut at " << length;
        // A cut late in the file may come after some windows were restored; those must be closed
        // again.
        EXPECT_TRUE(MainMdiArea()->subWindowList().isEmpty()) << "cut at " << length;
    }
    // The fixed seed gives the same bytes in each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        std::string bytes = whole;
        // Starts behind the 26-byte header, which stays intact, so the magic text and the version
        // are accepted and the damage meets the code that reads the sections.
        for (std::size_t i = 26; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(random());
        zavtest::writeFileBytes(damaged, bytes);
        load(damaged);
        EXPECT_EQ(lastMessage(), CorruptedMessage(damaged)) << "round " << round;
        EXPECT_EQ(CurrentData, nullptr);
    }
}

TEST_F(DesktopFileTest, ANewerVersionLoadsWhenItReadsAndAsksForAnUpdateWhenNot)
{
    save(desktopFile());
    closeAll();
    std::string bytes = zavtest::readFileBytes(desktopFile());
    // Raises the version from 8 to 9 and leaves the content alone, so the reader can still make
    // sense of it.
    bytes[24] = 9;
    const std::string newer = dir.file("newer.zdk").string();
    zavtest::writeFileBytes(newer, bytes);
    load(newer);
    ASSERT_NE(CurrentData, nullptr);
    EXPECT_EQ(CurrentData->FileName, dataFile);
    closeAll();

    // The loss of the last three bytes makes reading fail. With a newer version the answer is to
    // get an update, not that the file may be corrupted.
    zavtest::writeFileBytes(newer, bytes.substr(0, bytes.size() - 3));
    load(newer);
    EXPECT_NE(lastMessage().find("You need a newer version of Zavina to read this desktop file."), std::string::npos);
}

TEST_F(DesktopFileTest, ADataFileMovedWithTheDesktopIsFound)
{
    save(desktopFile());
    closeAll();
    const fs::path moved = dir.file("moved");
    fs::create_directory(moved);
    fs::rename(desktopFile(), moved / "survey.zdk");
    // Both files move to the same folder, so the stored path is wrong but the data file lies
    // beside the desktop.
    fs::rename(dataFile, moved / "birds.zav");
    load((moved / "survey.zdk").string());
    ASSERT_NE(CurrentData, nullptr);
    EXPECT_EQ(CurrentData->FileName, (moved / "birds.zav").string());
    std::string stored;
    // Asking only for the name, without loading, must find the moved file as well.
    EXPECT_TRUE(ReadDesktopDataFileName((moved / "survey.zdk").string(), stored));
    EXPECT_EQ(stored, (moved / "birds.zav").string());
}

TEST_F(DesktopFileTest, AMissingDataFileStillLoadsTheNotesAndKeepsItsName)
{
    ShowNotepad(MainMdiArea())->Memo1->setPlainText("kept notes");
    save(desktopFile());
    closeAll();
    fs::remove(dataFile);
    NotepadText.clear();
    load(desktopFile());
    EXPECT_NE(lastMessage().find("Data file " + dataFile + " not found."), std::string::npos);
    EXPECT_EQ(NotepadText, (std::vector<std::string>{"kept notes"}));
    // An empty data set stands in for the missing file, so the restored windows have something to
    // work on.
    ASSERT_NE(CurrentData, nullptr);

    save(desktopFile());
    closeAll();
    EXPECT_FALSE(fs::exists(dir.file("survey.zav"))) << "the empty stand-in is never saved";
    std::string stored;
    ASSERT_TRUE(ReadDesktopDataFileName(desktopFile(), stored));
    EXPECT_EQ(stored, dataFile);
}

TEST_F(DesktopFileTest, ATouchedDataFileWarnsAfterTheWindowsAreBack)
{
    ShowNotepad(MainMdiArea());
    save(desktopFile());
    closeAll();
    // Only the time is moved, by 30 seconds; the content is the same, so the warning rests on the
    // time alone.
    fs::last_write_time(dataFile, fs::last_write_time(dataFile) + std::chrono::seconds(30));
    load(desktopFile());
    // Being the last message, the warning is not followed by any other trouble while the windows
    // are restored.
    EXPECT_EQ(lastMessage(), "Data file changed\r\n\r\nWarning - Data file " + dataFile +
                                 " has changed since this desktop was saved; results and graphs may not match data.");
    EXPECT_NE(Notepad, nullptr);
}

TEST_F(DesktopFileTest, AutoRestoreSavesAtExitAndReopensAtStartUnlessAnArgumentIsGiven)
{
    GlobalPrefs->SetAutoRestore(true);
    save(desktopFile());
    // The notes change after the save, so they can return only if closing the window saves the
    // desktop once more.
    ShowNotepad(MainMdiArea())->Memo1->setPlainText("from the last session");
    frame->close();
    EXPECT_EQ(CurrentData, nullptr);
    EXPECT_EQ(AppSettings->ReadString("Zavina", "LastDesk", ""), desktopFile());

    NotepadText.clear();
    // The old window must be gone before the new one is built. With the assignment alone, both
    // would exist for a moment and share the global pointers.
    frame.reset();
    frame = std::make_unique<TZavFrame>();
    start();
    ASSERT_NE(CurrentData, nullptr);
    EXPECT_EQ(CurrentData->FileName, dataFile);
    EXPECT_EQ(NotepadText, (std::vector<std::string>{"from the last session"}));
    frame->close();

    frame.reset();
    frame = std::make_unique<TZavFrame>();
    // An argument takes the place of the restore, even one that opens no data, although LastDesk
    // still names a desktop.
    start({"-x"});
    EXPECT_EQ(CurrentData, nullptr);
}

} // namespace
