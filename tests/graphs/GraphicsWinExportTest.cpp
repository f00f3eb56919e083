// The graphics window's output: image export with the overwrite question,
// printing every page to PDF, and a screenshot of the window.

#include "tests/graphs/GraphicsWinTestSupport.h"

#include "foundation/GraphConsts.h"
#include "graphs/OverwriteAllDialog.h"
#include "graphs/PlxPrintDialog.h"
#include "platform/ui/QtPrinterDevice.h"
#include "tests/support/Checkers.h"
#include "tests/support/FullDisk.h"

#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <deque>
#include <filesystem>

using namespace zav;
using namespace zavtest;

namespace fs = std::filesystem;

namespace {

// Answers each overwrite question with the next button of a script (or
// "Esc", or "close" for the title bar's close button) and records what
// the dialog asked.
class OverwriteScript {
public:
    // The question runs modally inside ExportGraphs, so the test body cannot answer it. A timer
    // ticking every 10 ms still fires in the dialog's event loop and does so. The script has to be
    // in scope while the export runs, and only one at a time, or two timers would compete for the
    // same dialog.
    explicit OverwriteScript(std::deque<std::string> buttons) : m_buttons(std::move(buttons))
    {
        m_timer.setInterval(10);
        // Capturing this is fine because the timer is a member: the connection ends with the
        // object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    // The text asked, and whether Yes to All could be pressed.
    struct Question {
        std::string text;
        bool allButtons = false;
    };
    std::vector<Question> questions;

private:
    void answer()
    {
        // Null when no modal window is open or when it is some other dialog. The tick then does
        // nothing and the next one looks again.
        auto *dialog = qobject_cast<TOverwriteAllDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Recorded before the answer, which closes the dialog.
        questions.push_back({dialog->Label1->text().toStdString(), dialog->YesAllBtn->isEnabled()});
        // With the script used up, a further question is cancelled, so the export ends instead of
        // waiting for ever, and the surplus shows in the number of questions. Other entries are
        // object names of buttons.
        const std::string button = m_buttons.empty() ? "CancelBtn" : m_buttons.front();
        if (!m_buttons.empty())
            m_buttons.pop_front();
        if (button == "Esc")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (button == "close")
            dialog->close();
        else
            dialog->findChild<QPushButton *>(QString::fromStdString(button))->click();
    }

    std::deque<std::string> m_buttons;
    QTimer m_timer;
};

// Returns the standard output alone, after waiting up to 30 seconds. A program that cannot be
// started gives an empty string, which is why callers check for the tool first.
std::string RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput().toStdString();
}

// Three pages in two groups, so exports of all pages are numbered 1 to 3 across the groups, and
// page index 2 is the Q-Q plot.
class GraphicsExportTest : public GraphicsFixture {
protected:
    TGraphicsWin *win = nullptr;
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        win = open();
        win->resize(700, 450);
        win->AddGroup("Rose diagrams", -1, false);
        addPage(*win, MakeHistChart("Wind at the pier"), "Wind");
        addPage(*win, MakeHistChart("Stacked by pier", htStackRose), "Stacked");
        win->AddGroup("Q-Q plots", -1, false);
        addPage(*win, MakeQQChart("Morning against evening"), "Q-Q");
        QApplication::processEvents();
    }

    std::string name(const std::string &file) const { return dir.file(file).string(); }

    // The image format ImageMagick finds in a file ("PNG", "GIF"), or empty.
    static std::string identify(const std::string &file)
    {
        return RunTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m"),
                                                    QString::fromStdString(file)});
    }
};

TEST_F(GraphicsExportTest, OverwriteAnswers)
{
    TOverwriteAllDialog dialog("chart.png");
    EXPECT_EQ(dialog.windowTitle(), "Confirm File Replace");
    EXPECT_EQ(dialog.Label1->text(), "The folder already contains a file named chart.png. Do you want to replace it?");
    const std::pair<QPushButton *, int> answers[] = {{dialog.YesBtn, 6}, {dialog.YesAllBtn, 10}, {dialog.NoBtn, 7},
                                                     {dialog.NoAllBtn, 9}, {dialog.CancelBtn, 2}};
    // One dialog serves all five buttons. Each click closes it and must replace the result of the
    // click before, so it is shown again every time.
    for (const auto &[button, result] : answers) {
        dialog.show();
        button->click();
        EXPECT_EQ(dialog.result(), result);
    }
}

TEST_F(GraphicsExportTest, AllPagesAreNumberedAfterTheName)
{
    // Type 4 writes PNG. The number goes between name and extension: graph.png becomes graph1.png,
    // graph2.png and graph3.png.
    win->ExportGraphs(name("graph.png"), 4, true);
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(fs::exists(name("graph" + std::to_string(page) + ".png")));
    EXPECT_FALSE(fs::exists(name("graph4.png")));
    // Pages count from 0 and files from 1, so page 2 remembers graph3.png.
    EXPECT_EQ(win->ChartOfPage(2)->FileName, name("graph3.png"));
    // A finished export stores its type and its all-pages choice in the settings.
    EXPECT_EQ(AppSettings->ReadInteger("ImportExport", "ExGraphType", 0), 4);
    EXPECT_TRUE(AppSettings->ReadBool("ImportExport", "ExGraAllPages", false));
    EXPECT_FALSE(StatusCtrls->Busy());

    // The same name with the GIF type chosen takes the type's extension.
    win->ExportGraphs(name("graph.png"), 6, true);
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(fs::exists(name("graph" + std::to_string(page) + ".gif")));

    // The checks so far only need the files to exist. From here on an outside program reads the
    // format from the contents, so a PNG merely named .gif would be found out.
    ZAV_NEED_CHECKER(zavtest::HaveProgram("identify"), "ImageMagick's identify (imagemagick)");
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(identify(name("graph" + std::to_string(page) + ".png")), "PNG");
        EXPECT_EQ(identify(name("graph" + std::to_string(page) + ".gif")), "GIF");
    }
}

TEST_F(GraphicsExportTest, NoToAllSkipsEveryExistingFileWithoutAskingAgain)
{
    // Files 1 and 3 exist and 2 does not, so the export has something to skip on both sides of a
    // page it must still write.
    writeFileBytes(name("graph1.png"), "old one");
    writeFileBytes(name("graph3.png"), "old three");
    // A single answer: a question about graph3.png would be a second entry in the list.
    OverwriteScript script({"NoAllBtn"});
    win->ExportGraphs(name("graph.png"), 4, true);
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].text, "The folder " + dir.path().string() +
                                            " already contains a file named graph1.png. Do you want to replace it?");
    EXPECT_TRUE(script.questions[0].allButtons);
    EXPECT_EQ(readFileBytes(name("graph1.png")), "old one");
    EXPECT_EQ(readFileBytes(name("graph3.png")), "old three");
    EXPECT_TRUE(fs::exists(name("graph2.png")));
}

TEST_F(GraphicsExportTest, CancelStopsTheExportAndYesToAllStopsAsking)
{
    writeFileBytes(name("graph2.png"), "old two");
    writeFileBytes(name("graph3.png"), "old three");
    {
        // The inner block ends this script before the next one starts. No answers for graph2.png
        // and Cancel for graph3.png; graph1.png did not exist, so it is written unasked.
        OverwriteScript script({"NoBtn", "CancelBtn"});
        win->ExportGraphs(name("graph.png"), 4, true);
        EXPECT_EQ(script.questions.size(), 2u);
    }
    EXPECT_TRUE(fs::exists(name("graph1.png"))) << "written before the question stays written";
    EXPECT_EQ(readFileBytes(name("graph2.png")), "old two");
    EXPECT_EQ(readFileBytes(name("graph3.png")), "old three");
    EXPECT_FALSE(StatusCtrls->Busy());

    // The first export left a graph1.png, so all three files exist now and the one question is
    // about that file. Its answer covers the other two.
    OverwriteScript yesToAll({"YesAllBtn"});
    win->ExportGraphs(name("graph.png"), 4, true);
    EXPECT_EQ(yesToAll.questions.size(), 1u);
    EXPECT_NE(readFileBytes(name("graph3.png")), "old three");
}

TEST_F(GraphicsExportTest, ADismissedQuestionKeepsTheFileAndStops)
{
    for (const char *dismiss : {"Esc", "close"}) {
        SCOPED_TRACE(dismiss);
        // Written afresh for each way of dismissing, so both rounds begin with the same files.
        writeFileBytes(name("graph1.png"), "old one");
        writeFileBytes(name("graph2.png"), "old two");
        OverwriteScript script({dismiss});
        win->ExportGraphs(name("graph.png"), 4, true);
        // The export stops at graph1.png, so graph2.png is not asked about although it exists.
        EXPECT_EQ(script.questions.size(), 1u);
        EXPECT_EQ(readFileBytes(name("graph1.png")), "old one");
        EXPECT_EQ(readFileBytes(name("graph2.png")), "old two");
        EXPECT_FALSE(fs::exists(name("graph3.png"))) << "the export stops as with Cancel";
    }
}

TEST_F(GraphicsExportTest, PagesNotShownSinceAResizeExportAtTheShownSize)
{
    win->resize(900, 620);
    QApplication::processEvents();
    const TPlxBaseChart &shown = *win->ActiveChart();
    // Taken from the page on show. The other two have not been shown since the resize and must be
    // brought to this size for the export.
    const QSize size(shown.Width(), shown.Height());
    // Makes sure that the wider window has reached the chart before its size is used as the
    // measure.
    ASSERT_GT(size.width(), 600);
    win->ExportGraphs(name("sized.png"), 4, true);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        // A file that cannot be read gives an image of size 0 by 0, so this also fails for a
        // damaged picture.
        EXPECT_EQ(QImage(QString::fromStdString(name("sized" + std::to_string(page) + ".png"))).size(), size);
    }
}

TEST_F(GraphicsExportTest, OnePageAsksWithoutTheAllButtons)
{
    // Type 3 adds .bmp to a name without extension, so this is the very file that the export below
    // runs into.
    writeFileBytes(name("single.bmp"), "old");
    {
        OverwriteScript script({"NoBtn"});
        // With false only the active page is written, and its name gets no number.
        win->ExportGraphs(name("single"), 3, false);
        ASSERT_EQ(script.questions.size(), 1u);
        EXPECT_FALSE(script.questions[0].allButtons);
    }
    EXPECT_EQ(readFileBytes(name("single.bmp")), "old");
    OverwriteScript script({"YesBtn"});
    win->ExportGraphs(name("single"), 3, false);
    EXPECT_NE(readFileBytes(name("single.bmp")), "old");
    EXPECT_EQ(win->ActiveChart()->FileName, name("single.bmp"));
}

TEST_F(GraphicsExportTest, AnUnwritableNameWritesNothing)
{
    // A folder where the file should be: no user can write it as a file.
    fs::create_directory(name("taken.png"));
    // No script is running, so the refusal has to come as a message, without the overwrite
    // question.
    win->ExportGraphs(name("taken.png"), 4, false);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text,
              "Cannot write to file; it may be read-only, on a read-only network drive, or already in use.");
    // An export that failed must not store its choices.
    EXPECT_FALSE(AppSettings->ValueExists("ImportExport", "ExGraphType"));
}

TEST_F(GraphicsExportTest, PrintingAllPagesMakesOnePdfPagePerGraph)
{
    const std::string pdf = name("graphs.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        // The device uses the printer and is declared after it, so it is destroyed first. Both are
        // gone at the end of the block, before the file is read.
        TQtPrinterDevice device(printer);
        win->PrintPages(device, true, 1);
    }
    EXPECT_FALSE(StatusCtrls->Busy());
    // The status text appears once for the whole job, not once per page.
    EXPECT_EQ(status.texts.size() >= 1 ? std::count(status.texts.begin(), status.texts.end(), "Printing...") : 0, 1);
    ASSERT_TRUE(fs::exists(pdf));
    ZAV_NEED_CHECKER(zavtest::HaveProgram("pdfinfo"), "pdfinfo (poppler-utils)");
    const std::string info = RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
    // pdfinfo pads its labels to a fixed column, so the spaces are part of what is searched for.
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;

    // The active page alone.
    const std::string one = name("one.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(one));
        TQtPrinterDevice device(printer);
        win->PrintPages(device, false, 1);
    }
    EXPECT_NE(RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(one)}).find("Pages:           1"),
              std::string::npos);

    // Two copies of every page, where the file cannot make copies itself.
    const std::string copies = name("copies.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(copies));
        TQtPrinterDevice device(printer);
        // If the device could make copies itself, the window would not have to repeat pages and
        // the count below would prove nothing. As it cannot, three graphs in two copies give 6
        // pages.
        ASSERT_FALSE(device.MakesCopies());
        win->PrintPages(device, true, 2);
    }
    EXPECT_NE(RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(copies)}).find("Pages:           6"),
              std::string::npos);
}

TEST_F(GraphicsExportTest, FilePrintAsksThroughThePrintDialog)
{
    const std::string pdf = name("printed.pdf");
    bool currentPreset = false;
    // The runner takes the place of showing the dialog: it picks the range, directs the output to
    // a PDF file and answers OK.
    const auto previous = TPlxPrintDialog::SetRunner([&](TPlxPrintDialog &dialog) {
        // Read before the range is changed on the next line, so it is the dialog's own preset.
        currentPreset = dialog.CurrentPageOnly();
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(QString::fromStdString(pdf));
        return int(QDialog::Accepted);
    });
    win->PrintContents();
    // The runner is shared by all print dialogs and refers to local variables of this test, so it
    // must be taken out before they go.
    TPlxPrintDialog::SetRunner(previous);
    EXPECT_TRUE(currentPreset) << "the current page comes chosen";
    ASSERT_TRUE(fs::exists(pdf));
    ZAV_NEED_CHECKER(zavtest::HaveProgram("pdfinfo"), "pdfinfo (poppler-utils)");
    EXPECT_NE(RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)}).find("Pages:           3"),
              std::string::npos);
}

TEST_F(GraphicsExportTest, ScreenshotOfTwoGroups)
{
    win->SetActivePageIndex(1);
    win->AdvSplitter1->setSizes({200, 500});
    QApplication::processEvents();
    const QImage image = win->grab().toImage();
    // Relative to the working directory, not the test's own folder, so the pictures can be looked
    // at afterwards. A folder already there is no error.
    fs::create_directories("test-artifacts");
    ASSERT_TRUE(image.save("test-artifacts/graphics-window.png"));
    EXPECT_GT(image.width(), 600);
    win->SetActivePageIndex(2);
    QApplication::processEvents();
    ASSERT_TRUE(win->grab().toImage().save("test-artifacts/graphics-window-qq.png"));
}

} // namespace

// Every image type through the write road: a file the user made read-only
// is refused and kept with its mode; a full disk keeps the old file and
// says so.
TEST_F(GraphicsExportTest, EveryImageTypeKeepsAProtectedFileAndOneOnAFullDisk)
{
    for (int type = 1; type <= 6; ++type) {
        // Types count from 1 and the table from 0: type 4 uses entry 3. The export swaps the .txt
        // of old.txt for that extension, so it meets this file.
        const std::string written = name(std::string("old") + ImageFileExts[static_cast<std::size_t>(type - 1)]);
        writeFileBytes(written, "KEEP ME");
        fs::permissions(written, fs::perms(0444));
        // The whole list is compared below, so messages from the round before must go.
        messages.Clear();
        // No script is running here: a read-only file has to be refused before the overwrite
        // question.
        win->ExportGraphs(name("old.txt"), type, false);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Cannot write to file; it may be read-only, on a "
                                                             "read-only network drive, or already in use.\r\n\r\n"
                                                             "The file " +
                                                             written + " was left as it was."})
            << written;
        EXPECT_EQ(fs::status(written).permissions(), fs::perms(0444));

        // Writable again, or the second export would be refused at the same point and not get as
        // far as the full disk.
        fs::permissions(written, fs::perms(0644));
        OverwriteScript script({"YesBtn"});
        try {
            // Lives only inside the try block, so the limit is lifted, even when the exception
            // leaves it, before the folder is read below.
            const FullDisk full(1024); // every picture is larger
            win->ExportGraphs(name("old.txt"), type, false);
            // Reached only if the export returned without throwing.
            ADD_FAILURE() << written << " written on a full disk";
        } catch (const EFileNotWritten &error) {
            EXPECT_EQ(std::string(error.what()), "Error writing file; disk is full\r\n\r\nThe file " + written +
                                                     " on disk was left as it was.");
        }
        EXPECT_EQ(readFileBytes(written), "KEEP ME");
        // Looks for leftovers of the failed write: no name in the folder may contain .~ once the
        // error has been reported.
        for (const auto &entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
    }
}
