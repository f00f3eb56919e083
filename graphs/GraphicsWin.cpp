/*
 * Shows charts as pages of a stacked widget beside a tree of groups and keeps the two in the same
 * order. The tree leads: a page's index is its item's place counted through the groups, and the
 * item holds the address of its sheet for lookups in both directions. Deletions run as undo items,
 * which call back into AddGroup, AddPage, RemovePage and RemoveEmptyGroup. The desktop is written
 * in tree order and read back through AddPage. Code that changes an item's data blocks the tree's
 * signals, so that ItemChanged answers to the user's edits.
 */
#include "graphs/GraphicsWin.h"

#include "PlxChart/ChartStream.h"
#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ui/ChartWidget.h"
#include "base/Clock.h"
#include "base/Locale.h"
#include "datamodel/DateTimeText.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StatusCtrls.h"
#include "foundation/Stream.h"
#include "foundation/StreamHelpers.h"
#include "foundation/VersionFileStream.h"
#include "foundation/ui/HelpContext.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PendingClose.h"
#include "graphs/EditLabelDialog.h"
#include "graphs/GraphUndo.h"
#include "graphs/GraphicsWinHost.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>

#include <algorithm>

namespace zav {

namespace {

constexpr const char *DefaultGroupName = "Graphs";
constexpr const char *PanelWidthKey = "GraphWindow_PanelWidth";
constexpr const char *CloseQuestion = "Do you want to close this window?\r\n\r\n";
constexpr int KeyHelpContext = 65002;

bool everythingClosing()
{
    // The host may leave the callback unset, which counts as not closing.
    return GraphicsWinHost().EverythingClosing && GraphicsWinHost().EverythingClosing();
}
constexpr int DesignPanelWidth = 190;
// Room beside a caption's text: frame, item margins and a scroll bar.
constexpr int PanelTextMargin = 32;
constexpr int ItemHeight = 20;
// The desktop layout from which groups are kept.
constexpr uint16_t FirstGroupedVersion = 4;
// Bytes a stored page or group takes at the least: two string lengths.
constexpr int64_t MinStoredEntryBytes = 8;

// Item data: a group keeps its caption as given; a page item keeps the
// sheet it refers to.
constexpr int CaptionRole = Qt::UserRole;
// The sheet's address is stored as a number, so the item neither owns the sheet nor notices its
// end. RemovePage therefore deletes the item before the sheet.
constexpr int SheetRole = Qt::UserRole + 1;
constexpr const char *SheetCaptionProperty = "PageCaption";

// Captions are stored as given; the bar shows "&&" as "&".
QString DisplayText(const std::string &caption)
{
    return QString::fromStdString(caption).replace(QLatin1String("&&"), QLatin1String("&"));
}

// What the user typed into the bar, as a caption that shows it unchanged.
std::string CaptionOfDisplayText(const QString &text)
{
    // Doubling the sign makes the round trip exact: a typed "A&B" is stored as "A&&B", and
    // DisplayText turns that back into "A&B".
    return QString(text).replace(QLatin1String("&"), QLatin1String("&&")).toStdString();
}


std::string CaptionWithTime(const std::string &name)
{
    return name + " - " + FormatDateTimeText(CurrentLocale().LongTimeFormat, NowDateTime());
}

uint16_t StreamVersion(const TStream &stream)
{
    // A stream of another class carries no version and is taken to hold the layout this program
    // writes.
    const auto *versioned = dynamic_cast<const TVersionFileStream *>(&stream);
    return versioned ? versioned->Version : ChartStreamVersion;
}

} // namespace

// ---- construction ----

TGraphicsWin::TGraphicsWin(QWidget *parent) : TPlxForm("TGraphicsWin", parent)
{
    setWindowTitle(QStringLiteral("Zavina Graphs"));
    setStatusTip(QStringLiteral("Graphs"));

    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *layout = new QHBoxLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    AdvSplitter1 = new QSplitter(Qt::Horizontal, Panel2);
    AdvSplitter1->setObjectName(QStringLiteral("AdvSplitter1"));
    AdvSplitter1->setChildrenCollapsible(false);
    layout->addWidget(AdvSplitter1);
    // The bar goes into the splitter before the notebook, so it has index 0 and the notebook index
    // 1. The stretch factors and the pairs given to setSizes count on that order.
    BuildInspectorBar();
    Notebook = new QStackedWidget(AdvSplitter1);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    AdvSplitter1->addWidget(Notebook);
    // With factors 0 and 1 the notebook takes up a change of the window's width and the bar keeps
    // its own.
    AdvSplitter1->setStretchFactor(0, 0);
    AdvSplitter1->setStretchFactor(1, 1);
    AdvSplitter1->setSizes({DesignPanelWidth, 560 - DesignPanelWidth});
    setWidget(Panel2);
    BuildPopupMenus();

    // The design panel beside a chart large enough to read.
    resize(FirstWindowSize(0.75, QSize(640, 480)));
    if (QMdiArea *area = MainMdiArea())
        area->addSubWindow(this);
    OccupySlot(awGraphicsWin, GraphicsWin);
    ApplyFormColour();
}

TGraphicsWin::~TGraphicsWin()
{
    THourGlass hourGlass;
    // From here on Sheet answers null, and with it ChartOfPage and the other lookups built on it,
    // so code that runs during the teardown finds no page.
    m_destroying = true;
    // Undo items refer to the pages; they go before the pages do.
    UndoStack->Clear();
}

void TGraphicsWin::BuildInspectorBar()
{
    InspectorBar1 = new QTreeWidget(AdvSplitter1);
    InspectorBar1->setObjectName(QStringLiteral("InspectorBar1"));
    InspectorBar1->setHeaderHidden(true);
    InspectorBar1->setColumnCount(1);
    InspectorBar1->setRootIsDecorated(true);
    // Pages sit one short step under their group, leaving the narrow bar's
    // width to their captions.
    InspectorBar1->setIndentation(10);
    // A double click on a group starts editing its caption, so it must not fold the group as well.
    // Page items lack the editable flag and get the dialog of ItemDoubleClicked instead.
    InspectorBar1->setExpandsOnDoubleClick(false);
    InspectorBar1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    InspectorBar1->setSelectionMode(QAbstractItemView::SingleSelection);
    InspectorBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    InspectorBar1->setUniformRowHeights(true);
    InspectorBar1->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(ItemHeight));
    AdvSplitter1->addWidget(InspectorBar1);
    connect(InspectorBar1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { ItemClicked(item); });
    connect(InspectorBar1, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { ItemDoubleClicked(item); });
    connect(InspectorBar1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { ItemChanged(item); });
    connect(InspectorBar1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { InspectorContextMenu(pos); });
}

void TGraphicsWin::BuildPopupMenus()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // The actions are fetched once, while the window is built, so the host has to set the callback
    // before that; without it the menu stays empty.
    if (GraphicsWinHost().PageActions)
        PopupMenu->addActions(GraphicsWinHost().PageActions());
    Notebook->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Notebook, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu->popup(Notebook->mapToGlobal(pos)); });

    const auto makeAction = [this](const char *name, const char *caption, const char *hint) {
        auto *action = new QAction(QString::fromUtf8(caption), this);
        action->setObjectName(QString::fromUtf8(name));
        const QString text = QString::fromUtf8(hint);
        // The hint holds two texts parted by a bar: "Delete Page|Deletes the current page" gives
        // the tooltip "Delete Page" and the status text "Deletes the current page".
        action->setToolTip(text.section(QLatin1Char('|'), 0, 0));
        action->setStatusTip(text.section(QLatin1Char('|'), 1));
        return action;
    };
    ActOpenAll = makeAction("ActOpenAll", "Open All", "Open All|Open up all groups so all tabs can be seen");
    ActCloseAll = makeAction("ActCloseAll", "Close All", "Close All|Close up all groups so all tabs are hidden");
    ActDelPage = makeAction("ActDelPage", "Delete Page", "Delete Page|Deletes the current page");
    ActDelGroup = makeAction("ActDelGroup", "Delete Group", "Delete Group|Deletes this group and all graph pages");
    connect(ActOpenAll, &QAction::triggered, this, [this] { InspectorBar1->expandAll(); });
    connect(ActCloseAll, &QAction::triggered, this, [this] { InspectorBar1->collapseAll(); });
    connect(ActDelPage, &QAction::triggered, this, [this] { DeleteRememberedPage(); });
    connect(ActDelGroup, &QAction::triggered, this, [this] { DeleteRememberedGroup(); });

    ItemAdvPopupMenu = new QMenu(this);
    ItemAdvPopupMenu->setObjectName(QStringLiteral("ItemAdvPopupMenu"));
    ItemAdvPopupMenu->addAction(ActOpenAll);
    ItemAdvPopupMenu->addAction(ActCloseAll);
    ItemAdvPopupMenu->addSeparator();
    ItemAdvPopupMenu->addAction(ActDelPage);
    ItemAdvPopupMenu->addAction(ActDelGroup);
    connect(ItemAdvPopupMenu, &QMenu::aboutToShow, this, [this] { InspectorPopupOpening(); });
}

// ---- groups ----

int TGraphicsWin::GroupCount() const
{
    return InspectorBar1 ? InspectorBar1->topLevelItemCount() : 0;
}

QTreeWidgetItem *TGraphicsWin::Group(int group) const
{
    if (group < 0 || group >= GroupCount())
        return nullptr;
    return InspectorBar1->topLevelItem(group);
}

std::string TGraphicsWin::GroupCaption(int group) const
{
    const QTreeWidgetItem *item = Group(group);
    // This is the caption as stored, not the text on display, in which "&&" has become "&".
    return item ? item->data(0, CaptionRole).toString().toStdString() : std::string();
}

int TGraphicsWin::GroupPageCount(int group) const
{
    const QTreeWidgetItem *item = Group(group);
    return item ? item->childCount() : 0;
}

int TGraphicsWin::FirstPageOfGroup(int group) const
{
    const QTreeWidgetItem *item = Group(group);
    // An empty or missing group gives -1, so a caller has to test the result before adding an
    // item's offset to it.
    return item && item->childCount() > 0 ? PageOfItem(item->child(0)) : -1;
}

void TGraphicsWin::AddGroup(const std::string &name, int position, bool withTime)
{
    const std::string caption = withTime ? CaptionWithTime(name) : name;
    auto *group = new QTreeWidgetItem;
    const QSignalBlocker blocker(InspectorBar1);
    group->setData(0, CaptionRole, QString::fromStdString(caption));
    group->setText(0, DisplayText(caption));
    group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable);
    group->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // A position outside the present groups appends: with two groups, -1 and 2 both add at the
    // end, while 1 puts the new group between them and moves the second one up.
    if (position < 0 || position >= GroupCount())
        InspectorBar1->addTopLevelItem(group);
    else
        InspectorBar1->insertTopLevelItem(position, group);
    // An item can be expanded only once it belongs to a tree, so this follows the insertion.
    group->setExpanded(true);
    // The style makes the font bold and with it the caption wider, so it has to be set before the
    // width is measured.
    StyleGroup(group);
    WidenPanelTo(CaptionWidth(group));
}

int TGraphicsWin::CaptionWidth(const QTreeWidgetItem *group)
{
    return QFontMetrics(group->font(0)).horizontalAdvance(group->text(0));
}

// A command's group caption carries the time: the bar widens to show the
// captions whole, up to half the window, and never narrows for them.
void TGraphicsWin::WidenPanelForGroups()
{
    int needed = 0;
    for (int index = 0; index < GroupCount(); ++index)
        needed = std::max(needed, CaptionWidth(Group(index)));
    WidenPanelTo(needed);
}

void TGraphicsWin::WidenPanelTo(int captionWidth)
{
    const QList<int> sizes = AdvSplitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // The margin of 32 and the indentation of 10 come on top of the text. In a total of 560, a
    // caption of 200 asks for 242 and gets it, while one of 300 asks for 342 and is held to 280. A
    // panel that is wider already stays as it is.
    const int width = std::min(captionWidth + InspectorBar1->indentation() + PanelTextMargin, total / 2);
    if (width > sizes.value(0))
        AdvSplitter1->setSizes({width, total - width});
}

void TGraphicsWin::StyleGroups()
{
    if (!InspectorBar1)
        return;
    for (int index = 0; index < GroupCount(); ++index)
        StyleGroup(Group(index));
}

void TGraphicsWin::StyleGroup(QTreeWidgetItem *item)
{
    const QPalette colours = palette();
    const QBrush background(colours.color(QPalette::Button));
    const QBrush black(Qt::black);
    // Colours and font are item data too, so without the blocker each of these calls would reach
    // ItemChanged as if the item had been edited.
    const QSignalBlocker blocker(InspectorBar1);
    item->setBackground(0, background);
    item->setForeground(0, black);
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    for (int child = 0; child < item->childCount(); ++child)
        item->child(child)->setForeground(0, black);
}

// ---- pages ----

int TGraphicsWin::PageCount() const
{
    return Notebook ? Notebook->count() : 0;
}

TChartWidget *TGraphicsWin::Sheet(int index) const
{
    // Callers pass indexes untested and rely on the null for a bad one, -1 included.
    if (m_destroying || !Notebook || index < 0 || index >= Notebook->count())
        return nullptr;
    // The cast needs no check because AddPage is what fills the notebook, and it puts in chart
    // widgets.
    return static_cast<TChartWidget *>(Notebook->widget(index));
}

TPlxBaseChart *TGraphicsWin::ChartOfPage(int index) const
{
    TChartWidget *sheet = Sheet(index);
    // The sheet keeps ownership. The pointer must not be held across ReplaceChart or RemovePage,
    // which take the chart off the page.
    return sheet ? &sheet->chart() : nullptr;
}

int TGraphicsWin::ActivePageIndex() const
{
    return Notebook ? Notebook->currentIndex() : -1;
}

TPlxBaseChart *TGraphicsWin::ActiveChart() const
{
    return ChartOfPage(ActivePageIndex());
}

void TGraphicsWin::SetActivePageIndex(int index)
{
    // The notebook is not blocked by a running command, so the page
    // changes without touching the busy state.
    if (Sheet(index))
        Notebook->setCurrentIndex(index);
    // This runs for a bad index too: the current page then stays, and the bar is brought back into
    // line with it.
    SelectItemOfSheet(Notebook->currentWidget());
}

// The bar's page items stand in the notebook's order, so the page's
// position leads to its item through the groups' page counts; an item
// added but not yet in the notebook is found by a search.
QTreeWidgetItem *TGraphicsWin::ItemOfSheet(const QWidget *sheet) const
{
    if (!sheet)
        return nullptr;
    const auto key = reinterpret_cast<quintptr>(sheet);
    const auto holds = [key](const QTreeWidgetItem *item) { return item->data(0, SheetRole).value<quintptr>() == key; };
    int position = Notebook->indexOf(const_cast<QWidget *>(sheet));
    // Each group passed takes its page count off the position. With groups of 3 and 2 pages,
    // position 4 leaves 1 after the first group and leads to the second item of the second.
    for (int group = 0; position >= 0 && group < GroupCount(); ++group) {
        QTreeWidgetItem *item = Group(group);
        if (position < item->childCount()) {
            if (holds(item->child(position)))
                return item->child(position);
            // The item at this place belongs to another sheet, so the counts do not match the
            // notebook at the moment and the search below decides.
            break;
        }
        position -= item->childCount();
    }
    for (int group = 0; group < GroupCount(); ++group) {
        QTreeWidgetItem *item = Group(group);
        for (int child = 0; child < item->childCount(); ++child)
            if (holds(item->child(child)))
                return item->child(child);
    }
    return nullptr;
}

void TGraphicsWin::SelectItemOfSheet(const QWidget *sheet)
{
    QTreeWidgetItem *item = ItemOfSheet(sheet);
    const QSignalBlocker blocker(InspectorBar1);
    // Clearing comes first, so that a sheet without an item, or no sheet at all, leaves nothing
    // selected.
    InspectorBar1->clearSelection();
    if (!item)
        return;
    InspectorBar1->setCurrentItem(item);
    item->setSelected(true);
}

int TGraphicsWin::PageOfItem(const QTreeWidgetItem *item) const
{
    // An item without a parent is a group, which has no page of its own.
    if (!item || !item->parent())
        return -1;
    const auto *sheet = reinterpret_cast<QWidget *>(item->data(0, SheetRole).value<quintptr>());
    // The address is still zero between the item's insertion and the creation of its sheet in
    // AddPage, and the answer is then -1.
    return sheet ? Notebook->indexOf(const_cast<QWidget *>(sheet)) : -1;
}

int TGraphicsWin::PagePositionOfItem(const QTreeWidgetItem *item) const
{
    const QTreeWidgetItem *group = item->parent();
    // The item must already stand under a group in the bar. The third item of a group that follows
    // groups of 4 and 1 pages gets 2 + 4 + 1 = 7, which is its place in the notebook.
    int position = group->indexOfChild(const_cast<QTreeWidgetItem *>(item));
    const int groupIndex = InspectorBar1->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(group));
    for (int index = 0; index < groupIndex; ++index)
        position += Group(index)->childCount();
    return position;
}

int TGraphicsWin::GroupOfPage(int index) const
{
    const QTreeWidgetItem *item = ItemOfSheet(Sheet(index));
    // The parent can be used untested, since ItemOfSheet returns children of groups or null.
    return item ? InspectorBar1->indexOfTopLevelItem(item->parent()) : -1;
}

int TGraphicsWin::ItemIndexOfPage(int index) const
{
    const QTreeWidgetItem *item = ItemOfSheet(Sheet(index));
    return item ? item->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(item)) : -1;
}

void TGraphicsWin::SetAutoRedrawOfAll(bool value)
{
    for (int index = 0; index < PageCount(); ++index)
        ChartOfPage(index)->AutoRedraw = value;
}

// Takes over the chart and returns the index at which the page landed, or -1 for a null chart.
// That index follows from the item's place in the bar; pageIndex is looked at for its sign alone,
// a negative one meaning the end of the last group.
int TGraphicsWin::AddPage(std::unique_ptr<TPlxBaseChart> chart, const std::string &caption,
                          const std::string &groupName, int itemIndex, int groupIndex, int pageIndex)
{
    if (!chart)
        return -1;
    // The name matters just when a group has to be made here; a group that exists keeps its
    // caption.
    const std::string group = groupName.empty() ? std::string(DefaultGroupName) : groupName;
    if (GroupCount() == 0)
        AddGroup(group, -1, false);
    // Without pages there is no earlier place to return to, so the page joins the last group,
    // whatever groupIndex and itemIndex say.
    if (PageCount() == 0)
        pageIndex = -1;

    // The item goes in first: its place in the bar decides the page index,
    // so that a group's pages are always consecutive.
    auto *item = new QTreeWidgetItem;
    {
        const QSignalBlocker blocker(InspectorBar1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setData(0, CaptionRole, QString::fromStdString(caption));
        item->setText(0, DisplayText(caption));
        item->setForeground(0, QBrush(Qt::black));
        QTreeWidgetItem *parent = nullptr;
        if (pageIndex < 0) {
            parent = Group(GroupCount() - 1);
        } else if (!Group(groupIndex)) {
            // AddGroup has a blocker of its own, which on leaving restores the blocked state it
            // found, so the signals stay off here.
            AddGroup(group, -1, false);
            parent = Group(GroupCount() - 1);
        } else {
            parent = Group(groupIndex);
        }
        // In a group of 3 pages an itemIndex from 0 to 2 inserts before that page; 3 or -1
        // appends.
        if (itemIndex >= 0 && itemIndex < parent->childCount() && pageIndex >= 0)
            parent->insertChild(itemIndex, item);
        else
            parent->addChild(item);
        parent->setExpanded(true);
    }

    // The charts do not redraw by themselves while the new sheet goes in and the page changes.
    // Both ways out, the normal one and the catch block, have to switch this on again.
    SetAutoRedrawOfAll(false);
    int index = -1;
    try {
        chart->AutoRedraw = false;
        auto *sheet = new TChartWidget(std::move(chart));
        sheet->setProperty(SheetCaptionProperty, QString::fromStdString(caption));
        // The item is in the bar already, so its counted position is the place that keeps the
        // notebook in the bar's order.
        index = Notebook->insertWidget(PagePositionOfItem(item), sheet);
        {
            const QSignalBlocker blocker(InspectorBar1);
            // SetActivePageIndex below finds the item by this address, so it must be stored first.
            item->setData(0, SheetRole, QVariant::fromValue(reinterpret_cast<quintptr>(sheet)));
        }
        // While a desktop is read the current page stays put, and ReadWindowState makes the stored
        // one current after the last page.
        if (!m_addingInBackground) {
            InspectorBar1->scrollToItem(item);
            SetActivePageIndex(index);
        }
    } catch (...) {
        // The index tells how far the page got. From 0 on the sheet is in the notebook, and
        // RemovePage takes out sheet and item together. At -1 just the item exists and is deleted
        // here, with its group if that is left empty. The caller gets the exception after the bar
        // and the notebook agree again.
        if (index >= 0) {
            SetAutoRedrawOfAll(true);
            RemovePage(index, true);
        } else {
            QTreeWidgetItem *parent = item->parent();
            delete item;
            if (parent->childCount() == 0)
                delete parent;
            SetAutoRedrawOfAll(true);
        }
        throw;
    }
    SetAutoRedrawOfAll(true);
    raise();
    return index;
}

void TGraphicsWin::RemovePage(int index, bool dropEmptyGroup)
{
    TChartWidget *sheet = Sheet(index);
    if (!sheet)
        return;
    if (QTreeWidgetItem *item = ItemOfSheet(sheet)) {
        QTreeWidgetItem *group = item->parent();
        // The popup's commands use the remembered pointers later, so these are cleared before the
        // items they name are deleted.
        if (m_rememberedItem == item)
            m_rememberedItem = nullptr;
        delete item;
        if (dropEmptyGroup && group->childCount() == 0) {
            if (m_rememberedGroup == group)
                m_rememberedGroup = nullptr;
            delete group;
        }
    }
    // Taking a widget out of the stack does not delete it, so the sheet has to be deleted as well.
    Notebook->removeWidget(sheet);
    delete sheet;
    // The page before the removed one becomes current: after removing page 3 that is page 2, and
    // after removing page 0 it is the new page 0. The test for pages also keeps the upper bound of
    // the clamp from falling below the lower one.
    if (PageCount() > 0)
        Notebook->setCurrentIndex(std::clamp(index - 1, 0, PageCount() - 1));
    SelectItemOfSheet(Notebook->currentWidget());
}

void TGraphicsWin::RemoveEmptyGroup(int group)
{
    QTreeWidgetItem *item = Group(group);
    // Deleting a group's item deletes its children too, which would leave the sheets of its pages
    // in the notebook without items.
    if (!item || item->childCount() > 0)
        return;
    if (m_rememberedGroup == item)
        m_rememberedGroup = nullptr;
    delete item;
}

void TGraphicsWin::ReplaceChart(int index, std::unique_ptr<TPlxBaseChart> chart)
{
    // The sheet stays, and with it the page's index, item and caption. The caption may differ from
    // the new chart's title until SetPageCaption is called. A null chart changes nothing.
    if (TChartWidget *sheet = Sheet(index); sheet && chart)
        sheet->replaceChart(std::move(chart));
}

std::string TGraphicsWin::GetPageCaption(int index) const
{
    const TChartWidget *sheet = Sheet(index);
    return sheet ? sheet->property(SheetCaptionProperty).toString().toStdString() : std::string();
}

// The caption lives in the sheet's property, in the bar's item and in the chart's title, and this
// sets the three together. They have to agree, because undoing the deletion of a group takes the
// captions from the titles.
void TGraphicsWin::SetPageCaption(int index, const std::string &caption)
{
    TChartWidget *sheet = Sheet(index);
    if (!sheet)
        return;
    // The chart's title is the caption as the page holds it: bytes that are
    // no UTF-8 (from a damaged desktop) read as the page shows them.
    const QString text = QString::fromStdString(caption);
    sheet->setProperty(SheetCaptionProperty, text);
    if (QTreeWidgetItem *item = ItemOfSheet(sheet)) {
        const QSignalBlocker blocker(InspectorBar1);
        item->setData(0, CaptionRole, text);
        item->setText(0, DisplayText(caption));
    }
    sheet->chart().SetPageTitle(text.toStdString());
}

void TGraphicsWin::RenameActivePage()
{
    const int index = ActivePageIndex();
    if (!ActiveChart())
        return;
    bool ok = false;
    const QString caption =
        QInputDialog::getText(this, QApplication::applicationName(), QStringLiteral("Enter new tab label"),
                              QLineEdit::Normal, QString::fromStdString(GetPageCaption(index)), &ok);
    // The flag tells a cancelled dialog from an empty text, which is accepted as a caption.
    if (!ok)
        return;
    SetPageCaption(index, caption.toStdString());
    // A new caption does not pass through the undo stack, so the stack cannot report it and the
    // window keeps a flag of its own.
    m_modified = true;
}

// ---- the inspector bar ----

void TGraphicsWin::ItemClicked(QTreeWidgetItem *item)
{
    const int index = PageOfItem(item);
    if (index >= 0)
        SetActivePageIndex(index);
}

void TGraphicsWin::ItemDoubleClicked(QTreeWidgetItem *item)
{
    const int index = PageOfItem(item);
    // A double click on a group ends here, and the tree's own editor takes it.
    if (index < 0)
        return;
    SetActivePageIndex(index);
    TEditLabelDialog dialog(this);
    dialog.Edit1->setText(QString::fromStdString(GetPageCaption(index)));
    if (!dialog.Execute())
        return;
    SetPageCaption(index, dialog.Edit1->text().toStdString());
    m_modified = true;
}

void TGraphicsWin::ItemChanged(QTreeWidgetItem *item)
{
    // A group caption edited in place.
    if (item->parent())
        return;
    const std::string caption = CaptionOfDisplayText(item->text(0));
    // The signal also comes for data other than the text. An equal caption means that nothing new
    // was typed, and the window keeps its state.
    if (caption == item->data(0, CaptionRole).toString().toStdString())
        return;
    // Storing the caption would otherwise signal again and enter this method a second time.
    const QSignalBlocker blocker(InspectorBar1);
    item->setData(0, CaptionRole, QString::fromStdString(caption));
    m_modified = true;
}

void TGraphicsWin::InspectorContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = InspectorBar1->itemAt(pos);
    // A page is remembered with its group, a group alone, and a click beside the items clears
    // both. The commands act on these pointers after the menu has closed, when the position is no
    // longer known.
    m_rememberedItem = item && item->parent() ? item : nullptr;
    m_rememberedGroup = item ? (item->parent() ? item->parent() : item) : nullptr;
    ItemAdvPopupMenu->popup(InspectorBar1->viewport()->mapToGlobal(pos));
}

void TGraphicsWin::InspectorPopupOpening()
{
    const bool anyGroup = GroupCount() > 0;
    ActOpenAll->setEnabled(anyGroup);
    ActCloseAll->setEnabled(anyGroup);
    // InspectorContextMenu sets the remembered items before it opens the menu, so the states set
    // here fit the place that was clicked.
    ActDelPage->setEnabled(m_rememberedItem && anyGroup);
    ActDelGroup->setEnabled(m_rememberedGroup && anyGroup);
}

void TGraphicsWin::DeleteRememberedPage()
{
    const int index = PageOfItem(m_rememberedItem);
    // The test matters because DeletePage takes a negative index for the active page: with no
    // remembered item, PageOfItem gives -1 and the wrong page would go.
    if (index >= 0)
        DeletePage(index);
}

void TGraphicsWin::DeleteRememberedGroup()
{
    if (!m_rememberedGroup)
        return;
    DeleteGroup(InspectorBar1->indexOfTopLevelItem(m_rememberedGroup));
}

// ---- undoable commands ----

void TGraphicsWin::DoUndoItem(std::unique_ptr<TUndoItem> item)
{
    // The stack takes over the item. When it reports that the item was not kept, the user gets the
    // stack's own message, once the bar shows the current page again.
    const bool kept = UndoStack->DoAction(std::move(item), false);
    SelectItemOfSheet(Notebook->currentWidget());
    if (!kept)
        TaskMessageDlg(UndoStack->FullStackMessage(), mtInformation, mbOK);
}

void TGraphicsWin::DeletePage(int index)
{
    if (!ActiveChart())
        return;
    const int page = index < 0 ? ActivePageIndex() : index;
    if (!Sheet(page))
        return;
    // Making the item stores the page and its place in group and bar, so the three indexes are
    // read here, before the command runs.
    DoUndoItem(std::make_unique<TGRDelPageUndoItem>(page, ItemIndexOfPage(page), GroupOfPage(page)));
}

void TGraphicsWin::DeleteGroup(int group)
{
    // An empty group can be deleted as well, provided that the window has a current page.
    if (!Group(group) || ActivePageIndex() < 0)
        return;
    DoUndoItem(std::make_unique<TGRDelGroupUndoItem>(ActivePageIndex(), -1, group));
}

// ---- base window ----

bool TGraphicsWin::GetModified() const
{
    // Without pages there is nothing to lose, so the window counts as unmodified whatever the flag
    // and the undo stack say.
    return PageCount() > 0 && (m_modified || UndoStack->IsModified());
}

void TGraphicsWin::SetModified(bool value)
{
    UndoStack->SetModifiedState(value);
    m_modified = value;
}

void TGraphicsWin::LoadWindowSettings()
{
    // The base window's settings are all there is: the window took its
    // GraphicsWin slot when it was made.
    TPlxForm::LoadWindowSettings();
}

void TGraphicsWin::FormShow()
{
    TPlxForm::FormShow();
    const int width = std::max(1, ReadIntegerOrDefault("WindowsInfo", PanelWidthKey, DesignPanelWidth));
    const QList<int> sizes = AdvSplitter1->sizes();
    // The splitter may report no widths yet. A stored width of 190 with sizes of 0 then gives a
    // total of 191, so that the notebook still gets 1 and not a negative size.
    const int total = std::max(sizes.value(0) + sizes.value(1), width + 1);
    AdvSplitter1->setSizes({width, total - width});
    // This has to follow the stored width, which would otherwise undo the widening.
    WidenPanelForGroups();
}

void TGraphicsWin::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1)
        ShowHelpContext(KeyHelpContext);
}

void TGraphicsWin::StorePanelWidth() const
{
    if (AppSettings)
        AppSettings->WriteInteger("WindowsInfo", PanelWidthKey, std::max(1, InspectorBar1->width()));
}

bool TGraphicsWin::CloseQuery()
{
    StorePanelWidth();
    // A yes already given in ConfirmCloseWhileBusy is honoured here, so the user is not asked a
    // second time.
    if (m_closeConfirmed || everythingClosing() || !GetModified())
        return true;
    const bool desktopOpen = GraphicsWinHost().DesktopNamed && GraphicsWinHost().DesktopNamed();
    const std::string text = std::string(CloseQuestion) +
                             (desktopOpen ? "Warning - You will lose all graphs produced since you last saved this "
                                            "desktop. "
                                          : "Warning - You will lose all graphs produced so far. ");
    const int answer = DontShowAgainDlg(text, "CloseWinWarn", mtConfirmation, mbYesNo);
    // A question that has been switched off counts as a yes.
    return answer == mrYes || answer == mrSwitchedOff;
}

bool TGraphicsWin::ConfirmCloseWhileBusy()
{
    StorePanelWidth();
    const bool yes = everythingClosing() || !GetModified() ||
                     ConfirmCloseDuringCalculations();
    // A yes also asks the running calculation to stop. The answer is kept for CloseQuery, and a
    // later no takes back an earlier yes.
    if (yes && StatusCtrls)
        StatusCtrls->AbortRequested = true;
    m_closeConfirmed = yes;
    return yes;
}

bool TGraphicsWin::eventFilter(QObject *watched, QEvent *event)
{
    // The sheets are children of the notebook, so a double click on one renames the active page.
    // Returning true ends the event there, and the sheet does not get it.
    if (event->type() == QEvent::MouseButtonDblClick && Notebook && watched->parent() == Notebook) {
        RenameActivePage();
        return true;
    }
    return TPlxForm::eventFilter(watched, event);
}

void TGraphicsWin::changeEvent(QEvent *event)
{
    TPlxForm::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ApplyFormColour();
}

void TGraphicsWin::ApplyFormColour()
{
    if (!Notebook)
        return;
    const QColor colour = palette().color(QPalette::Window);
    for (QWidget *widget : {Panel2, static_cast<QWidget *>(Notebook)}) {
        QPalette colours = widget->palette();
        colours.setColor(QPalette::Window, colour);
        widget->setPalette(colours);
        // A plain widget does not paint its background unless told to, and the palette colour
        // would then have no effect.
        widget->setAutoFillBackground(true);
    }
    // The groups take their background from the palette as well, so they are styled again after a
    // change.
    StyleGroups();
}

// ---- desktop section ----

void TGraphicsWin::WritePage(TStream &stream, int index) const
{
    // The page's caption is not part of what is written: WriteWindowState adds it behind the
    // chart, and the undo item for a page keeps it in memory. A missing page writes nothing.
    if (const TPlxBaseChart *chart = ChartOfPage(index))
        WriteChartToStream(stream, *chart);
}

std::unique_ptr<TPlxBaseChart> TGraphicsWin::ReadChart(TStream &stream) const
{
    std::unique_ptr<TPlxBaseChart> chart = ReadChartFromStream(stream);
    if (auto *uniform = dynamic_cast<TPlxUniformChart *>(chart.get())) {
        // The number of sides is a setting of the window and not of the stored chart, so it is set
        // before the quantiles are calculated.
        uniform->SetVonMisesSides(VonMisesSides());
        uniform->CalcQuantiles();
    }
    return chart;
}

void TGraphicsWin::WriteWindowState(TStream *stream)
{
    TPlxForm::WriteWindowState(stream);
    if (!stream)
        return;
    // The order of the values is the format: both counts, then for each group its caption, its
    // page count and its pages, a page being a chart followed by its caption, and the active page
    // at the end. ReadWindowState has to follow any change made here.
    stream->WriteInt32(PageCount());
    stream->WriteInt32(GroupCount());
    // Pages are in the bar's order, so a running number names them.
    int page = 0;
    for (int group = 0; group < GroupCount(); ++group) {
        WriteStrToStream(*stream, GroupCaption(group));
        stream->WriteInt32(GroupPageCount(group));
        for (int item = 0; item < GroupPageCount(group); ++item, ++page) {
            WritePage(*stream, page);
            WriteStrToStream(*stream, GetPageCaption(page));
            if (StatusCtrls)
                StatusCtrls->StepProgress(1);
        }
    }
    stream->WriteInt32(ActivePageIndex());
    // The stream now holds the window's state, so both the flag and the undo stack are marked
    // unmodified.
    SetModified(false);
}

void TGraphicsWin::ReadWindowState(TStream *stream)
{
    TPlxForm::ReadWindowState(stream);
    if (!stream)
        return;
    // Making each page current in turn would refresh every page before it:
    // the pages come in behind the current one, and the stored page is
    // made current once at the end.
    const TScopedFlag background(m_addingInBackground);
    const auto readPages = [this, stream](int32_t count) {
        for (int32_t item = 0; item < count; ++item) {
            // The caption stands behind the chart in the stream, so the page comes in under a
            // passing name and is renamed at once. The index -1 puts it at the end of the last
            // group, which is the one added just before.
            const int index = AddPage(ReadChart(*stream), "temp", "", -1, -1, -1);
            SetPageCaption(index, ReadStrFromStream(*stream));
            if (StatusCtrls)
                StatusCtrls->StepProgress(1);
            ChartOfPage(index)->SetValid(true);
        }
    };
    if (StreamVersion(*stream) >= FirstGroupedVersion) {
        stream->ReadInt32(); // the page count, implied by the groups
        const int32_t groups = stream->ReadCheckedCount(MinStoredEntryBytes);
        for (int32_t group = 0; group < groups; ++group) {
            AddGroup(ReadStrFromStream(*stream), -1, false);
            readPages(stream->ReadCheckedCount(MinStoredEntryBytes));
        }
    } else {
        // Older desktops hold a plain list of pages, which are gathered in one group with the
        // default name.
        const int32_t count = stream->ReadCheckedCount(MinStoredEntryBytes);
        AddGroup(DefaultGroupName, -1, false);
        readPages(count);
    }
    // The index comes last because its page must exist before it can be made current. An index
    // outside the pages leaves the current page as it is.
    SetActivePageIndex(stream->ReadInt32());
}

} // namespace zav
