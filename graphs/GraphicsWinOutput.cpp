// The graphics window's output: image export with the overwrite rules,
// printing and the clipboard.
#include "graphs/GraphicsWin.h"

#include "PlxChart/PlxBaseChart.h"
#include "PlxChart/ui/ChartWidget.h"
#include "base/StrFormat.h"
#include "foundation/GraphConsts.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StatusCtrls.h"
#include "foundation/WriteRoad.h"
#include "foundation/ui/PlxFileDialogs.h"
#include "foundation/ui/PrinterSelection.h"
#include "graphs/OverwriteAllDialog.h"
#include "graphs/PlxPrintDialog.h"
#include "platform/ui/QtPrinterDevice.h"

#include <QCheckBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>

#include <filesystem>

namespace fs = std::filesystem;

namespace zav {

namespace {

// The six entries must keep the order of ImageFileExts, because a filter index is turned into an
// extension by subtracting 1: filter 4, PNG, takes entry 3.
constexpr const char *ExportFilter =
    "Enhanced Metafile (*.emf)|*.emf|Windows Metafile (*.wmf)|*.wmf|Windows Bitmap (*.bmp)|*.bmp|Portable Network "
    "Graphics (*.png)|*.png|JPEG (*.jpg)|*.jpg|Compuserve GIF (*.gif)|*.gif";
constexpr const char *ExportSection = "ImportExport";

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// plain char can give for bytes above 127.
std::string LowerCase(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The name with the extension of the filter type (1 EMF .. 6 GIF) unless
// it has that extension already.
std::string WithTypeExtension(const fs::path &name, int filterIndex)
{
    // Clamping keeps the array access in range for any index: 0 counts as 1 and reads entry 0, 9
    // counts as 6 and reads entry 5.
    const std::string typeExt = ImageFileExts[static_cast<std::size_t>(std::clamp(filterIndex, 1, 6) - 1)];
    if (LowerCase(name.extension().string()) == typeExt)
        return name.string();
    // Only the last extension is exchanged, so "graph.old.jpg" with filter 4 becomes
    // "graph.old.png"; a name without an extension simply gains one.
    fs::path corrected = name;
    corrected.replace_extension(typeExt);
    return corrected.string();
}

// Page number n of an all-pages export: the number goes before the
// extension ("graph.png" -> "graph3.png").
std::string NumberedName(const std::string &fileName, int number)
{
    const fs::path name(fileName);
    // The folder is split off and joined again, so the number touches the file name alone. Only
    // the last dot counts: "a.b.png" with 2 gives "a.b2.png".
    fs::path numbered = name.parent_path() / (name.stem().string() + std::to_string(number) + name.extension().string());
    return numbered.string();
}

// Shows why a page may not be written to name, if it may not.
bool RefusedTarget(const std::string &name)
{
    // An empty refusal means the name may be written. The message is shown here, so callers only
    // have to stop when the result is true.
    const std::string refusal = WriteRefusal(name, TWriteKind::Export);
    if (!refusal.empty())
        ShowInfoMsg(refusal);
    return !refusal.empty();
}

// "Confirm File Replace" for one existing file.
int AskOverwrite(const std::string &fileName, bool allButtons, QWidget *parent)
{
    const fs::path name(fileName);
    TOverwriteAllDialog dialog(name.filename().string(), parent);
    dialog.Label1->setText(QString::fromStdString(
        Format("The folder %s already contains a file named %s. Do you want to replace it?",
               name.parent_path().string(), name.filename().string())));
    // The "to all" buttons make sense only when more pages may follow, so a single-page export
    // leaves them disabled.
    dialog.YesAllBtn->setEnabled(allButtons);
    dialog.NoAllBtn->setEnabled(allButtons);
    return dialog.exec();
}

// Several charts printed as one job: the charts start and end a job of
// their own each, which here become the pages of the one job.
class TOneJobPrinter : public TPrinterDevice {
public:
    // The printer is held by reference, not owned, and must outlive this object because the
    // destructor still uses it.
    explicit TOneJobPrinter(TPrinterDevice &printer) : m_printer(printer) {}
    // The real job ends here, also when an exception leaves the print loop. A job that never began
    // is not ended.
    ~TOneJobPrinter() override
    {
        if (m_started)
            m_printer.EndDoc();
    }
    TOneJobPrinter(const TOneJobPrinter &) = delete;
    TOneJobPrinter &operator=(const TOneJobPrinter &) = delete;

    TPrinterGeometry Geometry() const override { return m_printer.Geometry(); }
    std::string Title() const override { return m_printer.Title(); }
    void SetTitle(const std::string &title) override
    {
        // The title belongs to the whole job, so the one set before the start stands and those of
        // later charts are ignored.
        if (!m_started)
            m_printer.SetTitle(title);
    }
    TPrinterOrientation Orientation() const override { return m_printer.Orientation(); }
    void SetOrientation(TPrinterOrientation orientation) override { m_printer.SetOrientation(orientation); }
    // Three charts printed in turn give BeginDoc, NewPage, NewPage on the real printer, followed
    // by one EndDoc from the destructor. If the real BeginDoc fails, m_started stays false and the
    // next chart tries to start the job again.
    bool BeginDoc() override
    {
        if (m_started)
            return m_printer.NewPage();
        m_started = m_printer.BeginDoc();
        return m_started;
    }
    bool NewPage() override { return m_printer.NewPage(); }
    // Reports success to the chart but keeps the job open, so that the next chart can add its
    // page.
    bool EndDoc() override { return true; }
    bool MakesCopies() const override { return m_printer.MakesCopies(); }
    bool Printing() const override { return m_printer.Printing(); }
    int PageNumber() const override { return m_printer.PageNumber(); }
    TCanvas &Canvas() override { return m_printer.Canvas(); }

private:
    TPrinterDevice &m_printer;
    bool m_started = false;
};

} // namespace

// ---- export ----

void TGraphicsWin::SaveAs()
{
    TPlxBaseChart *chart = ActiveChart();
    if (!chart)
        return;
    TSavePlxFileDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Export graphs"));
    dialog.TextFileMode = true;
    dialog.ShowExportAll = true;
    dialog.SetFilter(ExportFilter);
    dialog.setDefaultSuffix(QStringLiteral("emf"));
    dialog.SetFileName(chart->FileName);
    // The extension of the chart's present file name decides the preselected type, and the 1 added
    // turns the array index into a filter index. A result of 0 means no known extension, and then
    // the stored type is used, clamped to 1..6 since the settings may hold any number.
    const int byName = ImageFileExtIndex(LowerCase(fs::path(chart->FileName).extension().string())) + 1;
    const int stored = ReadIntegerOrDefault(ExportSection, "ExGraphType", 1);
    dialog.SetFilterIndex(byName > 0 ? byName : std::clamp(stored, 1, 6));
    const bool allPages = ReadBoolOrDefault(ExportSection, "ExGraAllPages", false);
    if (dialog.ExportAll)
        dialog.ExportAll->setChecked(allPages);
    if (!dialog.Execute())
        return;
    // The dialog may lack the check box, in which case the stored choice decides.
    ExportGraphs(dialog.FileName(), dialog.FilterIndex(), dialog.ExportAll ? dialog.ExportAll->isChecked() : allPages);
}

// Works out each page's target name, checks it, asks about existing files and saves. The active
// page and the all-pages case share the naming but not the questions: only the latter remembers an
// answer for the remaining pages.
void TGraphicsWin::ExportGraphs(const std::string &fileName, int filterIndex, bool allPages)
{
    if (!ActiveChart())
        return;
    // Pages count from 0 but file names from 1. Numbering comes before the type's extension:
    // "graph.jpg" for page 2 with filter 4 becomes "graph3.jpg" and then "graph3.png".
    const auto pageFileName = [&](int page) {
        return WithTypeExtension(allPages ? NumberedName(fileName, page + 1) : fileName, filterIndex);
    };
    // Checking the first name up front means a refused target neither changes the stored settings
    // nor starts the progress display. For a single page the page number plays no part in the
    // name, so 0 serves for whichever page is active.
    if (RefusedTarget(pageFileName(0)))
        return;
    if (AppSettings) {
        AppSettings->WriteInteger(ExportSection, "ExGraphType", filterIndex);
        AppSettings->WriteBool(ExportSection, "ExGraAllPages", allPages);
    }
    TBusyScope busy;
    const TProgressRange progress(PageCount());

    if (!allPages) {
        TPlxBaseChart &chart = ChartAtPageSize(ActivePageIndex());
        // The name must be set before saving, because SaveChartFile takes both the target and the
        // image type from it.
        chart.SetFileName(pageFileName(0));
        if (!fs::exists(chart.FileName) || AskOverwrite(chart.FileName, false, this) == oaYes)
            SaveChartFile(chart);
        return;
    }
    bool yesToAll = false;
    bool noToAll = false;
    for (int page = 0; page < PageCount(); ++page) {
        const std::string pageName = pageFileName(page);
        // Each numbered name is checked on its own. A refusal ends the export, and the files
        // written before it remain.
        if (RefusedTarget(pageName))
            return;
        TPlxBaseChart &chart = ChartAtPageSize(page);
        chart.SetFileName(pageName);
        // Only existing files raise the question. After "no to all" they are skipped, while pages
        // whose file does not exist yet are still written.
        if (fs::exists(chart.FileName) && !yesToAll) {
            if (noToAll)
                continue;
            const int answer = AskOverwrite(chart.FileName, true, this);
            if (answer == oaNo)
                continue;
            if (answer == oaNoToAll) {
                noToAll = true;
                continue;
            }
            // Cancel, Esc and the close button all stop the export: only
            // a yes replaces a file.
            if (answer != oaYes && answer != oaYesToAll)
                return;
            // Only the two yes answers get this far, so a plain yes keeps the flag false and the
            // next existing file is asked about again.
            yesToAll = answer == oaYesToAll;
        }
        SaveChartFile(chart);
        if (StatusCtrls)
            StatusCtrls->StepProgressEvery(page, 10);
    }
}

// The index must name an existing page, as the sheet is used without a null check. With the
// notebook hidden, or for the page on screen itself, the chart is returned at the size it has.
TPlxBaseChart &TGraphicsWin::ChartAtPageSize(int index)
{
    TChartWidget &sheet = *Sheet(index);
    const QWidget *shown = Notebook->currentWidget();
    // Hidden pages keep the size they were last shown at: a page of a
    // window that was resized since takes the size of the page on screen.
    if (shown && shown != &sheet && Notebook->isVisible()) {
        const QSize size = shown->size();
        sheet.resize(size);
        // Qt holds back the resize event of a hidden widget until it is shown, so the chart may
        // still have its old size here and is then set directly.
        if (sheet.chart().Width() != size.width() || sheet.chart().Height() != size.height())
            sheet.chart().SetSize(size.width(), size.height());
    }
    return sheet.chart();
}

bool TGraphicsWin::SaveChartFile(TPlxBaseChart &chart)
{
    if (chart.FileName.empty())
        return false;
    TBusyScope busy;
    // The image type is the extension's place in ImageFileExts, counted from 0, unlike the filter
    // index.
    chart.SaveToFile(chart.FileName, ImageFileExtIndex(LowerCase(fs::path(chart.FileName).extension().string())));
    return true;
}

// ---- printing ----

void TGraphicsWin::PrintContents()
{
    if (!ActiveChart())
        return;
    // Without a printer the dialog offers printing to a PDF file.
    QPrinter &printer = CurrentPrinter();
    TPlxPrintDialog dialog(printer, this);
    if (!dialog.Execute())
        return;
    // The dialog works on the shared current printer, so the change is announced before a device
    // is made from it.
    PrinterChanged();
    TQtPrinterDevice device(printer);
    PrintPages(device, !dialog.CurrentPageOnly(), dialog.Copies());
}

// Sends the chosen charts one after another through a single TOneJobPrinter. It needs no dialog,
// and any TPrinterDevice can take the output.
void TGraphicsWin::PrintPages(TPrinterDevice &printer, bool allPages, int copies)
{
    if (!ActiveChart())
        return;
    const TBusyStatusScope busy("Printing...");
    const TProgressRange progress(0);
    constexpr double MillimetresPerInch = 25.4;
    // The stored margins are multiplied by 25.4 to pass from inches to millimetres: 0.5 becomes
    // 12.7.
    const TPrintMargins margins{LeftMargin * MillimetresPerInch, RightMargin * MillimetresPerInch,
                                TopMargin * MillimetresPerInch, BottomMargin * MillimetresPerInch};
    // Declared after the busy and progress scopes, the job is destroyed before them, so the
    // document is ended while the status still shows printing.
    TOneJobPrinter job(printer);
    const int first = allPages ? 0 : ActivePageIndex();
    // Both bounds are inclusive: three pages give 0 to 2, and a single page gives the same number
    // twice, so the loop runs once.
    const int last = allPages ? PageCount() - 1 : first;
    for (int page = first; page <= last; ++page) {
        TPlxBaseChart &chart = ChartAtPageSize(page);
        chart.SetPrintOutline(PrintBorder);
        chart.Print(job, copies, margins);
    }
}

// ---- clipboard ----

void TGraphicsWin::CopyToClipboard()
{
    // Without an active chart nothing is copied and the clipboard keeps its contents.
    if (TPlxBaseChart *chart = ActiveChart())
        chart->CopyToClipboard();
}

} // namespace zav
