#pragma once

#include "PlxChart/PlxUniformChart.h"
#include "foundation/ui/PlxForm.h"
#include "graphs/GraphOptions.h"

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace zav {

class TBaseNewGrDialog;
class TChartWidget;
class TPlxBaseChart;
class TPrinterDevice;
class TStream;
class TZavBasicStats;
class TZavFloat;
class TZavHistChart;

// The window of the graphs: one page per chart, listed in named groups in
// the inspector bar on the left (one group per graph command run). A
// group's pages are always consecutive page indexes, in the group's order.
class TGraphicsWin : public TPlxForm {
    Q_OBJECT
public:
    explicit TGraphicsWin(QWidget *parent = nullptr);
    ~TGraphicsWin() override;

    QWidget *Panel2 = nullptr;
    QTreeWidget *InspectorBar1 = nullptr;
    QSplitter *AdvSplitter1 = nullptr;
    QStackedWidget *Notebook = nullptr;
    QMenu *PopupMenu = nullptr;
    QMenu *ItemAdvPopupMenu = nullptr;
    QAction *ActOpenAll = nullptr;
    QAction *ActCloseAll = nullptr;
    QAction *ActDelPage = nullptr;
    QAction *ActDelGroup = nullptr;

    // ---- pages and groups
    // position -1 appends; withTime adds " - " and the current time.
    void AddGroup(const std::string &name, int position, bool withTime);
    // Takes the chart; returns the new page's index (-1 for a null chart).
    // pageIndex -1 appends to the last group; otherwise the page goes to
    // pageIndex, its item to itemIndex of group groupIndex.
    int AddPage(std::unique_ptr<TPlxBaseChart> chart, const std::string &caption,
                const std::string &groupName, int itemIndex, int groupIndex, int pageIndex);
    void RemovePage(int index, bool dropEmptyGroup);
    // Removes a group that holds no page.
    void RemoveEmptyGroup(int group);
    // Puts another chart on a page; the page's old chart goes.
    void ReplaceChart(int index, std::unique_ptr<TPlxBaseChart> chart);
    int PageCount() const;
    int GroupCount() const;
    std::string GroupCaption(int group) const;
    int GroupPageCount(int group) const;
    int ActivePageIndex() const;
    // Never blocked by a running command.
    void SetActivePageIndex(int index);
    TPlxBaseChart *ActiveChart() const;
    TPlxBaseChart *ChartOfPage(int index) const;
    std::string GetPageCaption(int index) const;
    void SetPageCaption(int index, const std::string &caption);
    bool IsEmpty() const override { return ActiveChart() == nullptr; }

    // The group holding a page, and the page's place in it; -1 and -1 when
    // no group holds it.
    int GroupOfPage(int index) const;
    int ItemIndexOfPage(int index) const;
    // The first page of a group (-1 for an empty or unknown group).
    int FirstPageOfGroup(int group) const;

    // Class name and chart stream with data.
    void WritePage(TStream &stream, int index) const;
    // Reads what WritePage wrote; an unknown class name raises the read error.
    std::unique_ptr<TPlxBaseChart> ReadChart(TStream &stream) const;
    // The von Mises side the window's distribution plots share: each plot
    // the window builds, reads or restores is given it before it works out
    // its points.
    TVonMisesSides *VonMisesSides() const { return &m_vonMisesSides; }

    // -1: the active page. Undoable.
    void DeletePage(int index);
    void DeleteGroup(int group);
    // Reopens the active chart's options dialog; on OK the new options,
    // undoable.
    void EditGraph(bool fontsPage);
    // Runs Edit Graph's dialog and returns its result; by default the
    // dialog's exec(). Tests put scripted choices here.
    std::function<int(TBaseNewGrDialog &)> ExecuteEditDialog;
    // The group panels' colours after a theme change.
    void StyleGroups();
    // Asks for a new caption of the active page (double click on a page).
    void RenameActivePage();

    // ---- output, without the dialogs
    // Writes the active page, or every page numbered 1, 2, ... after the
    // name, as the image type of filterIndex (1 EMF .. 6 GIF), asking
    // before an existing file is replaced.
    void ExportGraphs(const std::string &fileName, int filterIndex, bool allPages);
    // Prints the active page or every page, one printed page each, in one
    // print job.
    void PrintPages(TPrinterDevice &printer, bool allPages, int copies);

    // ---- builders: each adds one page at the end of the last group and
    // removes it again when nothing can be drawn or an error is raised.
    void BuildHistogram(const TZavBasicStats &sample, const THistOptions &options);
    void AddStatsLines(const TZavBasicStats &sample, const std::string &secondName, bool keepSecondOutOfTitle);
    void ShowFrequencyTable();
    void BuildTwoVarHistogram(const TZavBasicStats &sample, TZavFloat &secondVar, const THistOptions &options);
    void BuildCircLinPlot(const TZavBasicStats &sample, TZavFloat &secondVar, const THistOptions &options);
    void BuildDistributionPlot(const TZavBasicStats &sample, const TDistOptions &options);
    void BuildQQPlot(const TZavBasicStats &first, const TZavBasicStats &second, const TScatterOptions &options);
    // groupName: a subgroup label, MissingGroupName for the cases whose
    // group is missing, or empty for every case.
    void BuildScatterplot(TZavFloat &xVar, TZavFloat &yVar, const TScatterOptions &options,
                          const std::string &groupName);

    // ---- base window
    bool GetModified() const override;
    // true marks the window modified (the builders after a new page);
    // false marks the present state as saved.
    void SetModified(bool value) override;
    void SaveAs() override;
    void PrintContents() override;
    void ChooseFont() override;
    void CopyToClipboard() override;
    void LoadWindowSettings() override;
    void WriteWindowState(TStream *stream) override;
    void ReadWindowState(TStream *stream) override;
    bool CloseQuery() override;

protected:
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool ConfirmCloseWhileBusy() override;

    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TChartWidget *Sheet(int index) const;
    QTreeWidgetItem *Group(int group) const;
    QTreeWidgetItem *ItemOfSheet(const QWidget *sheet) const;
    void SelectItemOfSheet(const QWidget *sheet);
    int PageOfItem(const QTreeWidgetItem *item) const;
    // Where an item's page belongs in the notebook: the number of page
    // items above it in the inspector bar.
    int PagePositionOfItem(const QTreeWidgetItem *item) const;
    void SetAutoRedrawOfAll(bool value);
    void StyleGroup(QTreeWidgetItem *group);
    static int CaptionWidth(const QTreeWidgetItem *group);
    void WidenPanelForGroups();
    // Widens the bar to show a caption of the given width in pixels.
    void WidenPanelTo(int captionWidth);
    // The common end of a histogram page: the legend title where none is
    // set, frequencies, scale, the drawing and, when asked, the table.
    void FinishHistogramPage(TZavHistChart &chart, const THistOptions &options, const std::string &legendTitle);
    void BuildInspectorBar();
    void BuildPopupMenus();
    void ItemClicked(QTreeWidgetItem *item);
    void ItemDoubleClicked(QTreeWidgetItem *item);
    void ItemChanged(QTreeWidgetItem *item);
    void InspectorContextMenu(const QPoint &pos);
    void InspectorPopupOpening();
    void DeleteRememberedPage();
    void DeleteRememberedGroup();
    void DoUndoItem(std::unique_ptr<TUndoItem> item);
    void ApplyFormColour();
    bool SaveChartFile(TPlxBaseChart &chart);
    // The chart of a page at the size the shown page has now, also when the
    // page was not shown since the window was resized.
    TPlxBaseChart &ChartAtPageSize(int index);
    void StorePanelWidth() const;

    bool m_modified = false;
    bool m_destroying = false;
    // Pages added now stay behind the current page (a desktop's pages).
    bool m_addingInBackground = false;
    bool m_closeConfirmed = false;
    QTreeWidgetItem *m_rememberedGroup = nullptr;
    QTreeWidgetItem *m_rememberedItem = nullptr;
    mutable TVonMisesSides m_vonMisesSides;
};

} // namespace zav
