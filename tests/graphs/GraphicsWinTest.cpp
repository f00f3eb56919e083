// The graphics window: groups and pages, captions, the inspector bar, the
// close questions and the desktop section.

#include "tests/graphs/GraphicsWinTestSupport.h"

#include "PlxChart/ChartStream.h"
#include "PlxChart/PlxScatterChart.h"
#include "app/Desktop.h"
#include "base/Exceptions.h"
#include "foundation/StreamHelpers.h"
#include "foundation/VersionFileStream.h"
#include "foundation/WindowPlacement.h"
#include "foundation/ui/PendingClose.h"
#include "graphs/EditLabelDialog.h"

#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

using namespace zav;
using namespace zavtest;

namespace {

using Layout = std::vector<std::pair<std::string, std::vector<std::string>>>;

class GraphicsWinTest : public GraphicsFixture {};

TEST_F(GraphicsWinTest, OpensEmptyAsTheOneGraphicsWindow)
{
    // open() and the global GraphicsWin go together: the constructor's effect shows in GraphicsWin
    // and in DocumentWindow(awGraphicsWin), and both must give this same object.
    TGraphicsWin *win = open();
    EXPECT_EQ(GraphicsWin, win);
    EXPECT_EQ(DocumentWindow(awGraphicsWin), win);
    EXPECT_EQ(win->windowTitle(), QString("Zavina Graphs"));
    EXPECT_EQ(win->statusTip(), QString("Graphs"));
    EXPECT_EQ(win->InspectorBar1->objectName(), QString("InspectorBar1"));
    // The child order in the splitter counts: index 0 is the inspector bar, index 1 the notebook
    // with the charts.
    EXPECT_EQ(win->AdvSplitter1->widget(0), win->InspectorBar1);
    EXPECT_EQ(win->AdvSplitter1->widget(1), win->Notebook);
    EXPECT_EQ(win->PageCount(), 0);
    EXPECT_EQ(win->ActiveChart(), nullptr);
    EXPECT_TRUE(win->IsEmpty());
    EXPECT_FALSE(win->GetModified());
    EXPECT_EQ(win->ActOpenAll->statusTip(), QString("Open up all groups so all tabs can be seen"));
    EXPECT_EQ(win->ActDelGroup->text(), QString("Delete Group"));
    // Deleting the window must set GraphicsWin back to null. Helpers such as read() below delete
    // through that global, so a stale pointer there would be freed twice.
    delete win;
    EXPECT_EQ(GraphicsWin, nullptr);
}

TEST_F(GraphicsWinTest, PagesGoToTheEndOfTheLastGroupInOrder)
{
    TGraphicsWin *win = open();
    // A null chart is refused with page index -1, before a group is made for it.
    EXPECT_EQ(win->AddPage(nullptr, "none", "", -1, -1, -1), -1);
    EXPECT_EQ(win->GroupCount(), 0) << "a null chart makes no group either";

    // Without a group, the group name (or "Graphs") makes the first one.
    EXPECT_EQ(addPage(*win, MakeHistChart("a"), "a"), 0);
    EXPECT_EQ(win->GroupCaption(0), "Graphs");
    // Index -1 appends the group, so it becomes group 1 behind "Graphs", and the next pages added
    // without a position land in it.
    win->AddGroup("Rose & bars && more", -1, false);
    EXPECT_EQ(addPage(*win, MakeHistChart("b"), "b && c"), 1);
    EXPECT_EQ(addPage(*win, MakeQQChart("q"), "q"), 2);

    EXPECT_EQ(layout(*win), (Layout{{"Graphs", {"a"}}, {"Rose & bars && more", {"b && c", "q"}}}));
    // Captions are kept with "&&" standing for one ampersand, and the bar shows the resolved text.
    // GroupCaption and GetPageCaption return the stored form, while the tree items hold the shown
    // one.
    EXPECT_EQ(win->InspectorBar1->topLevelItem(1)->text(0), QString("Rose & bars & more"));
    EXPECT_EQ(win->InspectorBar1->topLevelItem(1)->child(0)->text(0), QString("b & c"));
    // The page added last becomes the active one, and the bar's current item must follow it: page
    // 2 is item 1 of group 1, because page 0 belongs to group 0 and page 1 is item 0 of group 1.
    EXPECT_EQ(win->ActivePageIndex(), 2);
    EXPECT_EQ(win->ActiveChart(), win->ChartOfPage(2));
    EXPECT_STREQ(win->ActiveChart()->ClassName(), "TPlxUniformChart");
    EXPECT_EQ(win->InspectorBar1->currentItem(), win->InspectorBar1->topLevelItem(1)->child(1));
    // An index outside the pages, above or below, gives a null chart, so callers may ask without
    // checking the range first.
    EXPECT_EQ(win->ChartOfPage(3), nullptr);
    EXPECT_EQ(win->ChartOfPage(-1), nullptr);
    EXPECT_EQ(win->GroupOfPage(1), 1);
    EXPECT_EQ(win->ItemIndexOfPage(2), 1);

    // A page placed by group and item goes where its item goes, so the
    // group's pages stay consecutive whatever page index is asked for.
    EXPECT_EQ(win->AddPage(MakeHistChart("x"), "x", "", 0, 1, 0), 1);
    EXPECT_EQ(layout(*win), (Layout{{"Graphs", {"a"}}, {"Rose & bars && more", {"x", "b && c", "q"}}}));
    // A group index that names no group makes a group of the given name.
    EXPECT_EQ(win->AddPage(MakeHistChart("y"), "y", "Extra", 0, 7, 1), 4);
    EXPECT_EQ(win->GroupCaption(2), "Extra");

    // With the time: the name, " - " and the time.
    win->AddGroup("Rose", 0, true);
    // rfind with start position 0 can match at the beginning alone, which makes this a prefix
    // test. The time behind it changes from run to run, so the next line checks just that some
    // text follows.
    EXPECT_EQ(win->GroupCaption(0).rfind("Rose - ", 0), 0u);
    EXPECT_GT(win->GroupCaption(0).size(), std::string("Rose - ").size());
    EXPECT_EQ(win->GroupPageCount(0), 0);
}

TEST_F(GraphicsWinTest, RemovingPagesKeepsANeighbourActive)
{
    TGraphicsWin *win = open();
    // The numbers are pages per group: pages 0 and 1 go into G0 and page 2 into G1. Captions are
    // "p", the group, a dot and the item, such as "p0.1".
    fill(*win, {2, 1});
    win->SetActivePageIndex(2);
    // The active page is the last one, so no page moves up into its place and the one before it,
    // page 1, must take over.
    win->RemovePage(2, true);
    EXPECT_EQ(win->GroupCount(), 1) << "the emptied group goes when asked";
    EXPECT_EQ(win->ActivePageIndex(), 1);
    EXPECT_EQ(win->InspectorBar1->currentItem(), win->InspectorBar1->topLevelItem(0)->child(1));
    // Here a page in front of the active one goes. The active page keeps its chart but moves from
    // index 1 to 0, which the caption "p0.1" proves.
    win->RemovePage(0, false);
    EXPECT_EQ(win->ActivePageIndex(), 0);
    EXPECT_EQ(win->GetPageCaption(0), "p0.1");
    win->RemovePage(0, false);
    EXPECT_EQ(win->GroupCount(), 1) << "kept when not asked";
    EXPECT_EQ(win->ActiveChart(), nullptr);
    win->RemovePage(5, true); // nothing there
}

TEST_F(GraphicsWinTest, CaptionsAreStoredAsGivenAndFollowTheChart)
{
    TGraphicsWin *win = open();
    fill(*win, {2});
    // Page 0 is made active so that renaming page 1 can show whether the title goes to the page's
    // own chart or to the active one.
    win->SetActivePageIndex(0);
    win->SetPageCaption(1, "Wind & rain");
    EXPECT_EQ(win->GetPageCaption(1), "Wind & rain");
    EXPECT_EQ(win->ChartOfPage(1)->PageTitle, "Wind & rain") << "the page's own chart, not the active one";
    EXPECT_EQ(win->ChartOfPage(0)->PageTitle, "p0.0");
    EXPECT_EQ(win->InspectorBar1->topLevelItem(0)->child(1)->text(0), QString("Wind & rain"));

    // Bytes that are no UTF-8 (a damaged desktop): the chart takes the
    // caption the page shows, so a saved desktop reads back to itself.
    win->SetPageCaption(1, "\xa0\x86\x01");
    // 0xA0 and 0x86 are continuation bytes without a lead byte, so each becomes the replacement
    // character U+FFFD, in UTF-8 the bytes EF BF BD. 0x01 is valid ASCII and stays.
    EXPECT_EQ(win->GetPageCaption(1), "\xef\xbf\xbd\xef\xbf\xbd\x01");
    EXPECT_EQ(win->ChartOfPage(1)->PageTitle, win->GetPageCaption(1));

    // A group caption edited in the bar is kept so that it shows as typed.
    QTreeWidgetItem *group = win->InspectorBar1->topLevelItem(0);
    // Changing the item's text takes the place of typing in the bar. The window has to double the
    // ampersand on the way in, or the stored caption would no longer show as "Roses & more".
    group->setText(0, "Roses & more");
    EXPECT_EQ(win->GroupCaption(0), "Roses && more");
    EXPECT_TRUE(win->GetModified());
}

TEST_F(GraphicsWinTest, TheBarWidensToShowACommandsGroupCaptionWhole)
{
    TGraphicsWin *win = open();
    // Layout work is posted as events, so they are run before the width is measured, and again
    // after the group is added.
    QApplication::processEvents();
    const int before = win->InspectorBar1->width();
    win->AddGroup("Circ-lin Scatterplot", -1, true);
    QApplication::processEvents();
    QTreeWidgetItem *group = win->InspectorBar1->topLevelItem(win->GroupCount() - 1);
    const int text = QFontMetrics(group->font(0)).horizontalAdvance(group->text(0));
    EXPECT_GT(win->InspectorBar1->width(), before);
    // The item must reach at least as far right as the indentation plus the text measured in the
    // item's own font, otherwise the caption would be cut off.
    EXPECT_GE(win->InspectorBar1->visualItemRect(group).right(), win->InspectorBar1->indentation() + text);
    // The widening has an upper limit: the bar may take no more than half of the window, so the
    // charts keep their room.
    EXPECT_LE(win->InspectorBar1->width(), win->width() / 2);
}

TEST_F(GraphicsWinTest, DoubleClickingAPageItemRenamesIt)
{
    TGraphicsWin *win = open();
    fill(*win, {2});
    // Filling the window may leave it modified, so the flag is cleared to make the last check show
    // the effect of the rename.
    win->SetModified(false);
    std::string offered;
    // The runner answers in place of the modal dialog, which would otherwise wait for a user. It
    // first notes the text offered, then types a new caption and accepts.
    const auto previous = TEditLabelDialog::SetRunner([&](TEditLabelDialog &dialog) {
        offered = dialog.Edit1->text().toStdString();
        dialog.Edit1->setText("Morning & evening");
        return int(QDialog::Accepted);
    });
    QTreeWidgetItem *item = win->InspectorBar1->topLevelItem(0)->child(0);
    const QPoint at = win->InspectorBar1->visualItemRect(item).center();
    // The clicks go to the viewport because a tree view gets its mouse events there, and
    // visualItemRect gives viewport coordinates as well.
    QTest::mouseClick(win->InspectorBar1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(win->InspectorBar1->viewport(), Qt::LeftButton, {}, at);
    // The runner holds references to locals of this test, so the previous one is put back before
    // they go out of scope.
    TEditLabelDialog::SetRunner(previous);
    EXPECT_EQ(offered, "p0.0");
    EXPECT_EQ(win->GetPageCaption(0), "Morning & evening");
    EXPECT_EQ(win->ChartOfPage(0)->PageTitle, "Morning & evening");
    EXPECT_EQ(win->ActivePageIndex(), 0);
    EXPECT_TRUE(win->GetModified());
}

TEST_F(GraphicsWinTest, DoubleClickingAGraphAsksForItsTabLabel)
{
    TGraphicsWin *win = open();
    fill(*win, {2});
    win->SetActivePageIndex(1);
    QString prompt;
    // The timer must be started before the double click, because QInputDialog runs its own event
    // loop and the click does not return until the dialog is closed. The timer fires inside that
    // loop and fills in the dialog.
    QTimer::singleShot(50, [&] {
        if (auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            prompt = input->labelText();
            input->setTextValue("Afternoon");
            input->accept();
        }
    });
    QTest::mouseDClick(win->Notebook->currentWidget(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(prompt, QString("Enter new tab label"));
    EXPECT_EQ(win->GetPageCaption(1), "Afternoon");
    EXPECT_EQ(win->InspectorBar1->topLevelItem(0)->child(1)->text(0), QString("Afternoon"));
}

TEST_F(GraphicsWinTest, ClickingAnItemShowsItsPageAlsoWhileBusy)
{
    TGraphicsWin *win = open();
    fill(*win, {2, 2});
    StatusCtrls->SetBusy(true);
    QTreeWidgetItem *item = win->InspectorBar1->topLevelItem(0)->child(1);
    const QRect rect = win->InspectorBar1->visualItemRect(item);
    QTest::mouseClick(win->InspectorBar1->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(win->ActivePageIndex(), 1);
    win->SetActivePageIndex(3);
    EXPECT_EQ(win->ActivePageIndex(), 3);
    EXPECT_TRUE(StatusCtrls->Busy()) << "changing the page never touches the busy state";
    // A count of 1 shows that neither the click nor SetActivePageIndex took or released a busy
    // level, which a plain busy flag could hide.
    EXPECT_EQ(StatusCtrls->BusyCount(), 1);
    StatusCtrls->SetBusy(false);
}

TEST_F(GraphicsWinTest, InspectorPopupFollowsWhatWasRightClicked)
{
    TGraphicsWin *win = open();
    fill(*win, {2, 1});
    QTreeWidgetItem *groupItem = win->InspectorBar1->topLevelItem(1);
    const QPoint at = win->InspectorBar1->visualItemRect(groupItem).center();
    // The signal is emitted directly instead of sending a right click. Its handler notes what lies
    // under the point and enables the actions to match, so the checks below read the state it
    // left.
    emit win->InspectorBar1->customContextMenuRequested(at);
    EXPECT_TRUE(win->ActOpenAll->isEnabled());
    EXPECT_FALSE(win->ActDelPage->isEnabled()) << "a group caption remembers no page";
    EXPECT_TRUE(win->ActDelGroup->isEnabled());
    win->ItemAdvPopupMenu->hide();

    win->ActCloseAll->trigger();
    EXPECT_FALSE(win->InspectorBar1->topLevelItem(0)->isExpanded());
    win->ActOpenAll->trigger();
    EXPECT_TRUE(win->InspectorBar1->topLevelItem(0)->isExpanded());

    QTreeWidgetItem *pageItem = win->InspectorBar1->topLevelItem(0)->child(1);
    // The item's rectangle is usable because ActOpenAll has just expanded the groups; an item in a
    // collapsed group has no visible rectangle to take a centre from.
    emit win->InspectorBar1->customContextMenuRequested(win->InspectorBar1->visualItemRect(pageItem).center());
    EXPECT_TRUE(win->ActDelPage->isEnabled());
    win->ItemAdvPopupMenu->hide();
    win->ActDelPage->trigger();
    EXPECT_EQ(layout(*win), (Layout{{"G0", {"p0.0"}}, {"G1", {"p1.0"}}}));
    // No new right click comes between the two deletions. The page p0.1 is gone by now, so the
    // action relies on the group remembered earlier and removes G0 with its remaining page.
    win->ActDelGroup->trigger();
    EXPECT_EQ(layout(*win), (Layout{{"G1", {"p1.0"}}})) << "the page's group was remembered with it";
}

// ---- closing ----

TEST_F(GraphicsWinTest, ClosingUnmodifiedAsksNothing)
{
    // QPointer turns null when the window is destroyed, so it can be tested after close() where a
    // plain pointer would dangle.
    QPointer<TGraphicsWin> win = open();
    fill(*win, {1});
    win->SetModified(false);
    EXPECT_TRUE(win->close());
    // Qt holds back deferred deletions until control returns to an event loop, and a test body
    // runs outside one. Sending these events by hand carries out the deletion now.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages.Requests().empty());
    EXPECT_TRUE(win.isNull());
    EXPECT_EQ(GraphicsWin, nullptr);
}

TEST_F(GraphicsWinTest, ClosingModifiedAsksUnlessSwitchedOff)
{
    QPointer<TGraphicsWin> win = open();
    fill(*win, {1});
    win->SetModified(true);
    // The answer is set before close(), which asks its question and returns within the call. With
    // mrNo the close is refused and the window stays usable for the second half.
    messages.Answer(mrNo);
    EXPECT_FALSE(win->close());
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text, "Do you want to close this window?\r\n\r\nWarning - You will lose all "
                                           "graphs produced so far. ");
    EXPECT_TRUE(messages.Requests()[0].offerDontShow);
    // The bar's width is already in the settings although the close was refused, so storing it
    // does not depend on the window going away.
    EXPECT_EQ(AppSettings->ReadInteger("WindowsInfo", "GraphWindow_PanelWidth", 0), win->InspectorBar1->width());

    SetDialogKeyShown("CloseWinWarn", false);
    // The recorded question is cleared so that an empty list afterwards can come from the second
    // close alone.
    messages.Clear();
    EXPECT_TRUE(win->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages.Requests().empty()) << "switched off: closes without asking";
    EXPECT_TRUE(win.isNull());
}

TEST_F(GraphicsWinTest, ClosingWhileACommandRunsOnlyRequestsTheAbort)
{
    QPointer<TGraphicsWin> win = open();
    fill(*win, {1});
    win->SetModified(true);
    {
        // While this scope lives, a command counts as running and may still use the window, so a
        // confirmed close has to wait for the scope to end.
        TCommandScope command;
        StatusCtrls->SetBusy(true);
        messages.Answer(mrYes);
        win->close();
        QApplication::processEvents();
        ASSERT_FALSE(win.isNull()) << "the running command still has the window";
        EXPECT_TRUE(StatusCtrls->AbortRequested);
        ASSERT_EQ(messages.Requests().size(), 1u);
        EXPECT_NE(messages.Requests()[0].text.find("while calculations are being performed"), std::string::npos);
        // The busy level and the abort request are taken back by hand, as there is no real
        // calculation here to end and do so. Both must be reset before the scope closes.
        StatusCtrls->EndBusy();
        StatusCtrls->AbortRequested = false;
    }
    // Closing after the command may take several rounds of events, first the postponed close and
    // then the deferred deletion. The loop stops as soon as the window is gone and gives up after
    // five rounds.
    for (int i = 0; i < 5 && !win.isNull(); ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(win.isNull()) << "closed once the command returned";
    EXPECT_EQ(messages.Requests().size(), 1u) << "without a second question";
}

// ---- desktop section ----

class GraphicsDesktopTest : public GraphicsWinTest {
protected:
    // The section of win in a desktop stream of the version, as bytes.
    std::string section(TGraphicsWin &win)
    {
        TMemoryStream stream;
        // Writing has a side effect: it clears the window's modified flag, as the round-trip test
        // checks.
        win.WriteWindowState(&stream);
        return stream.Bytes();
    }

    // A new window reading the bytes from a file of the given version.
    TGraphicsWin *read(const std::string &bytes, uint16_t version = ChartStreamVersion)
    {
        // The bytes go through a real file because TVersionFileStream is opened by file name.
        const auto file = dir.file("section.bin");
        writeFileBytes(file, bytes);
        TVersionFileStream stream(file.string(), fmOpenRead);
        // The version is set by hand because the bytes are a bare section. It decides which layout
        // ReadWindowState expects.
        stream.Version = version;
        // The earlier window goes first, as GraphicsWin holds one at a time. After read() a
        // caller's pointer to that earlier window is dangling, so whatever is needed from it must
        // be fetched before.
        delete GraphicsWin;
        TGraphicsWin *win = open();
        win->ReadWindowState(&stream);
        // A section that is read too short or too far would shift whatever follows it in a
        // desktop, so the position must be exactly at the end.
        EXPECT_EQ(stream.Position(), stream.Size()) << "the whole section is read";
        return win;
    }

    // Bytes of the base window's part.
    static std::string basePart(TGraphicsWin &win)
    {
        TMemoryStream stream;
        // The qualified name calls the base class's function itself, which leaves out the page
        // count, the groups and the charts.
        win.TPlxForm::WriteWindowState(&stream);
        return stream.Bytes();
    }
};

TEST_F(GraphicsDesktopTest, SectionRoundTripKeepsGroupsPagesAndEmptyGroups)
{
    TGraphicsWin *win = open();
    // The middle group is empty, so page 2 is the first page of G2 and a reader that skips empty
    // groups would be noticed.
    fill(*win, {2, 0, 1});
    win->SetPageCaption(2, "Q & Q");
    win->SetActivePageIndex(1);
    win->SetModified(true);
    const std::string bytes = section(*win);
    EXPECT_FALSE(win->GetModified()) << "written: saved";

    // The layout, field by field.
    TMemoryStream expected;
    const std::string base = basePart(*win);
    expected.WriteBuffer(base.data(), static_cast<int64_t>(base.size()));
    // The page count comes first and the group count second. Both happen to be 3 here; the test
    // with thousands of groups below tells them apart.
    expected.WriteInt32(3);
    expected.WriteInt32(3);
    int page = 0;
    for (int group = 0; group < 3; ++group) {
        WriteStrToStream(expected, win->GroupCaption(group));
        expected.WriteInt32(win->GroupPageCount(group));
        // The page index runs on across the groups because pages are numbered through the whole
        // window, while the item index starts again in each group.
        for (int item = 0; item < win->GroupPageCount(group); ++item, ++page) {
            WriteChartToStream(expected, *win->ChartOfPage(page));
            WriteStrToStream(expected, win->GetPageCaption(page));
        }
    }
    // The section ends with the index of the active page.
    expected.WriteInt32(1);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two long binary strings.
    EXPECT_TRUE(bytes == expected.Bytes());

    TGraphicsWin *back = read(bytes);
    EXPECT_EQ(layout(*back), (Layout{{"G0", {"p0.0", "p0.1"}}, {"G1", {}}, {"G2", {"Q & Q"}}}));
    EXPECT_EQ(back->ActivePageIndex(), 1);
    EXPECT_EQ(back->ChartOfPage(2)->PageTitle, "Q & Q");
    EXPECT_TRUE(back->ChartOfPage(0)->Valid);
    // What was read is written again byte for byte.
    const std::string again = section(*back);
    // This read deletes the window behind back, which is no longer used at this point.
    EXPECT_TRUE(section(*read(again)) == again);
}

// A scatter chart as a version-3 desktop kept it: the base fields up to
// the automatic scale flags, then the scatter chart's own twelve bytes.
std::string VersionThreeScatterStream(const std::string &pageTitle)
{
    TPlxScatterChart chart;
    const TPlxDynArrayDouble x{1, 2, 3};
    const TPlxDynArrayDouble y{3, 1, 2};
    chart.SetData(&x, &y, -1, 3, nullptr, nullptr, nullptr);
    chart.PageTitle = pageTitle;
    TMemoryStream current;
    WriteChartToStream(current, chart);
    // Without the reversed-axes flag that ends the stream from version 7.
    const std::string bytes = current.Bytes().substr(0, current.Bytes().size() - 1);
    const std::size_t scatterFields = 12;
    // The base's fields of versions 4, 5 and 8.
    const std::size_t laterBaseFields = 71 + 4 * chart.SeriesSymbols.size();
    // The later base fields sit between the old base fields and the scatter fields, so the middle
    // is cut out and the ends are joined. With 500 bytes and two symbols, the first 409 are kept,
    // then the last 12.
    return bytes.substr(0, bytes.size() - scatterFields - laterBaseFields) +
           bytes.substr(bytes.size() - scatterFields);
}

TEST_F(GraphicsDesktopTest, VersionThreeSectionGoesIntoOneGroup)
{
    TGraphicsWin *win = open();
    TMemoryStream old;
    const std::string base = basePart(*win);
    old.WriteBuffer(base.data(), static_cast<int64_t>(base.size()));
    // Version 3 knows no groups: this is the page count, and the charts with their captions follow
    // directly, without a group count or group captions.
    old.WriteInt32(2);
    for (const char *caption : {"one", "two"}) {
        const std::string chart = VersionThreeScatterStream(caption);
        old.WriteBuffer(chart.data(), static_cast<int64_t>(chart.size()));
        WriteStrToStream(old, caption);
    }
    old.WriteInt32(1);

    TGraphicsWin *back = read(old.Bytes(), 3);
    EXPECT_EQ(layout(*back), (Layout{{"Graphs", {"one", "two"}}}));
    EXPECT_EQ(back->ActivePageIndex(), 1);
    EXPECT_STREQ(back->ChartOfPage(1)->ClassName(), "TPlxScatterChart");
    // The data coming back intact shows that the cut in VersionThreeScatterStream left the fields
    // where a version-3 reader expects them.
    EXPECT_EQ(back->ChartOfPage(1)->XData, (TPlxDynArrayDouble{1, 2, 3}));
}

TEST_F(GraphicsDesktopTest, ThousandsOfGroupsAndPagesComeBackInOrder)
{
    TGraphicsWin *win = open();
    fill(*win, {1});
    const std::string onePage = section(*win);
    const std::string base = basePart(*win);
    // The one group's caption, page count and page, as written.
    const std::string group = onePage.substr(base.size() + 8, onePage.size() - base.size() - 12);
    const int groups = 3000;
    TMemoryStream many;
    many.WriteBuffer(base.data(), static_cast<int64_t>(base.size()));
    // The variable counts rounds, and each round writes an empty group and a group with one page.
    // That gives 3000 pages, written first, and 6000 groups.
    many.WriteInt32(groups);
    many.WriteInt32(2 * groups);
    for (int g = 0; g < groups; ++g) {
        WriteStrToStream(many, "empty " + std::to_string(g));
        many.WriteInt32(0);
        many.WriteBuffer(group.data(), static_cast<int64_t>(group.size()));
    }
    many.WriteInt32(groups - 1);

    TGraphicsWin *back = read(many.Bytes());
    ASSERT_EQ(back->GroupCount(), 2 * groups);
    ASSERT_EQ(back->PageCount(), groups);
    // Round g makes groups 2g and 2g + 1. The last round, 2999, therefore gives the empty group
    // 5998 and group 5999, whose single page is page 2999.
    EXPECT_EQ(back->GroupCaption(2 * groups - 2), "empty " + std::to_string(groups - 1));
    EXPECT_EQ(back->GroupPageCount(2 * groups - 1), 1);
    EXPECT_EQ(back->FirstPageOfGroup(2 * groups - 1), groups - 1);
    EXPECT_EQ(back->ActivePageIndex(), groups - 1);
}

TEST_F(GraphicsDesktopTest, DamagedSectionsRaiseTheReadError)
{
    TGraphicsWin *win = open();
    fill(*win, {1, 1});
    const std::string bytes = section(*win);
    const std::size_t base = basePart(*win).size();

    std::vector<std::pair<std::string, std::string>> cases;
    // The first cuts fall inside the page count, inside the group count, and between the length
    // and the text of the first caption. The last one leaves half of the active page index.
    for (std::size_t cut : {base + 2, base + 6, base + 12, bytes.size() / 2, bytes.size() - 2})
        cases.emplace_back("cut at " + std::to_string(cut), bytes.substr(0, cut));
    // A group count far beyond the bytes left.
    std::string manyGroups = bytes;
    // The four bytes are stored lowest first, so the count becomes 0x0FFFFFFF, or 268435455. It
    // must end in a read error and not in an attempt to make that many groups.
    manyGroups.replace(base + 4, 4, std::string("\xFF\xFF\xFF\x0F", 4));
    cases.emplace_back("group count", manyGroups);
    // A negative page count in the first group.
    std::string negative = bytes;
    // The offset skips the two counts (8 bytes), the caption's length (4) and its two characters.
    // The bytes put there read as -2.
    const std::size_t firstCount = base + 8 + 4 + 2; // after the caption "G0"
    negative.replace(firstCount, 4, std::string("\xFE\xFF\xFF\xFF", 4));
    cases.emplace_back("negative count", negative);
    // A class name that is none of the six.
    std::string unknown = bytes;
    const std::size_t name = unknown.find("TZavHistChart");
    ASSERT_NE(name, std::string::npos);
    // Four characters replace four, giving "TXyzHistChart", so no later byte moves and the class
    // name is the one thing wrong.
    unknown.replace(name, 4, "TXyz");
    cases.emplace_back("unknown class", unknown);

    for (const auto &[what, damaged] : cases) {
        SCOPED_TRACE(what);
        const auto file = dir.file("damaged.bin");
        writeFileBytes(file, damaged);
        TVersionFileStream stream(file.string(), fmOpenRead);
        stream.Version = 6;
        // A new window for each case keeps whatever a failed read left behind out of the next one.
        // The window that supplied the bytes is deleted in the first round, so its section and
        // base size were taken before the loop.
        delete GraphicsWin;
        TGraphicsWin *reader = open();
        EXPECT_THROW(reader->ReadWindowState(&stream), EReadError);
    }
}

} // namespace
