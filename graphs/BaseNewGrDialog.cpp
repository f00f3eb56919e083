/*
 * Builds the option pages that graph dialogs share and moves their values between controls, charts
 * and settings. The constructor creates the pages and sets defaults; FormShow then fills the
 * controls, from the chart being edited or from stored settings for a new graph, and brings the
 * enabled states into line. CommonOptions reads the controls back into an options record, and
 * FormClose stores the choices of an accepted dialog. Fonts live in m_fonts by slot, and series
 * colors, patterns and symbols live in the data of the list items, so the visible texts and
 * examples are for display.
 */
#include "graphs/BaseNewGrDialog.h"

#include "PlxChart/ZavHistChart.h"
#include "foundation/GraphSymbols.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ui/FontHelpers.h"
#include "graphs/ChartOptionsOf.h"
#include "graphs/ColorBox.h"
#include "graphs/GraphControls.h"
#include "graphs/StyleCombos.h"
#include "platform/ui/QtCanvas.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <charconv>

namespace zav {

namespace {

// The position in this array is the font slot used throughout: 0 title, 1 axis titles, 2 large
// labels, 3 small labels, 4 legend. m_fonts, FontTags and the arrays in BuildFontsPage follow the
// same order, so a change here must be made in all of them.
constexpr std::array<const char *, 5> FontKeys = {"TitleFont", "AxesFont", "LargeAxFont", "SmallAxFont",
                                                  "LegendFont"};
// The tags that pair each font button with its example label.
constexpr std::array<int, 5> FontTags = {6, 2, 3, 4, 5};
// One property serves several uses: help numbers on pages, 2 to 6 on font controls, and 1 on the
// color controls that MonoPlotClick switches. No other control may get the value 1, or monochrome
// mode would disable it as well.
const char *const TagProperty = "tag";

// The page goes directly in front of before. Repeated calls with the same before therefore leave
// the pages in call order, all ahead of it.
QWidget *InsertPage(QTabWidget &pager, QWidget *before, const QString &name, const QString &caption, int help)
{
    auto *page = new QWidget(&pager);
    page->setObjectName(name);
    pager.insertTab(pager.indexOf(before), page, caption);
    page->setProperty(TagProperty, help);
    return page;
}

// Settings are grouped by the dialog's object name, so renaming a dialog would lose sight of what
// it stored earlier.
std::string SettingsSection(const QWidget &dialog)
{
    return dialog.objectName().toStdString();
}

// The numbers of a comma-separated list when every one is a whole number
// within low..high; none for an empty or damaged list.
std::optional<std::vector<int64_t>> ParseNumberList(const std::string &text, int64_t low, int64_t high)
{
    if (text.empty())
        return std::nullopt;
    std::vector<int64_t> values;
    size_t start = 0;
    // The bound includes text.size() so that a trailing comma is seen as an empty last entry and
    // rejected. "1,2" gives 1 and 2, while "1,2," and "1,,2" give no list at all. Blanks are
    // skipped before a number but not after it.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        int64_t value = 0;
        const char *first = text.data() + start;
        const char *last = text.data() + end;
        while (first < last && *first == ' ')
            ++first;
        const auto [ptr, error] = std::from_chars(first, last, value);
        if (error != std::errc() || ptr != last || value < low || value > high)
            return std::nullopt;
        values.push_back(value);
        start = end + 1;
    }
    return values;
}

// Reads the stored values and not the item texts, so translated or changed names don't affect the
// result. T must be the type that was put into the item, as TColor is for colors.
template <typename T>
std::vector<T> ListValues(const QListWidget &list)
{
    std::vector<T> values;
    for (int i = 0; i < list.count(); ++i)
        values.push_back(list.item(i)->data(Qt::UserRole).value<T>());
    return values;
}

// Writes the form ParseNumberList reads: 3 and 5 become "3,5". An empty list becomes an empty
// text, which reads back as no list and so leads to the defaults.
template <typename T>
std::string JoinValues(const std::vector<T> &values)
{
    std::string text;
    for (const T value : values)
        text += (text.empty() ? "" : ",") + std::to_string(static_cast<int64_t>(value));
    return text;
}

QString SeriesText(int number, const QString &name)
{
    return QStringLiteral("Series %1 - %2").arg(number).arg(name);
}

QString PatternName(int pattern)
{
    return BrushStyleNames().value(pattern);
}

QString SymbolName(int symbol)
{
    return symbol >= 0 && symbol < SymbolCount ? QString::fromUtf8(SymbolNames[static_cast<size_t>(symbol)])
                                               : QString();
}

QString ColorName(TColor color)
{
    return QString::fromStdString(ColorToShortName(color));
}

// Rows count from 0 and the shown series numbers from 1, so row 0 reads "Series 1". The value
// under Qt::UserRole is what ListValues later returns; text and value are set together so that
// they can't drift apart.
void SetSeriesItem(QListWidgetItem &item, int row, const QString &name, const QVariant &value)
{
    item.setText(SeriesText(row + 1, name));
    item.setData(Qt::UserRole, value);
}

// Keeps a series list and its chooser in step: selecting an entry shows
// its value in the chooser, a new choice rewrites the entry.
template <typename Chooser, typename Read, typename Name>
void CoupleSeriesList(QListWidget *list, Chooser *chooser, Read read, Name name)
{
    // Showing a value may change the chooser's index, which runs the second connection and writes
    // the same entry again. That ends there, because rewriting an item doesn't change the current
    // row. Without a current entry the chooser is disabled.
    QObject::connect(list, &QListWidget::currentRowChanged, chooser, [list, chooser, read]() {
        QListWidgetItem *item = list->currentItem();
        chooser->setEnabled(item != nullptr);
        if (item)
            read(*chooser, item->data(Qt::UserRole));
    });
    // The name function returns both the text to show and the value to store. With no current
    // entry the choice changes nothing.
    QObject::connect(chooser, &QComboBox::currentIndexChanged, list, [list, chooser, name]() {
        if (QListWidgetItem *item = list->currentItem()) {
            const auto [text, value] = name(*chooser);
            SetSeriesItem(*item, list->row(item), text, value);
        }
    });
}

// Passing the box to the grid's constructor installs the grid as its layout, which GridOf depends
// on.
QGroupBox *Group(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    new QGridLayout(box);
    return box;
}

// The cast is unchecked, so this may be called just for widgets whose layout is a QGridLayout,
// such as the boxes Group makes.
QGridLayout *GridOf(QWidget *widget)
{
    return static_cast<QGridLayout *>(widget->layout());
}

void AddLabelled(QGridLayout *grid, int row, QLabel *label, QWidget *field)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

} // namespace

// Qt reports a point size of -1 for a font sized in pixels. In that case the default size of TFont
// is kept.
TFont ChartFontFromQFont(const QFont &font)
{
    TFont chartFont;
    chartFont.name = font.family().toStdString();
    chartFont.size = font.pointSize() > 0 ? font.pointSize() : chartFont.size;
    chartFont.style = FontStyleByte(font);
    return chartFont;
}

TBaseNewGrDialog::TBaseNewGrDialog(const QString &formName, const QString &caption, QWidget *parent)
    : TBaseNewSelDialog(formName, caption, parent)
{
    // The font chooser is held as a callable, so FontBtnClick needs no knowledge of QFontDialog.
    // An empty result means the user cancelled, and the font then stays as it was.
    FD = [this](const QFont &current) -> std::optional<QFont> {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, current, this);
        return ok ? std::optional<QFont>(chosen) : std::nullopt;
    };
    AxesPage = InsertPage(*AdvOfficePager1, SelectPage, QStringLiteral("AxesPage"), tr("Axes"), 0);
    ColorsPage = InsertPage(*AdvOfficePager1, SelectPage, QStringLiteral("ColorsPage"), tr("Colors"), 259000);
    LinesPage = InsertPage(*AdvOfficePager1, SelectPage, QStringLiteral("LinesPage"), tr("Lines && Patterns"),
                           260000);
    SymbolsPage = InsertPage(*AdvOfficePager1, SelectPage, QStringLiteral("SymbolsPage"), tr("Symbols"), 287000);
    TitlesPage = InsertPage(*AdvOfficePager1, SelectPage, QStringLiteral("TitlesPage"), tr("Titles"), 257000);
    FontsPage = InsertPage(*AdvOfficePager1, SelectPage, QStringLiteral("FontsPage"), tr("Fonts"), 258000);
    // The help numbers were left in the page property by InsertPage and are registered here.
    // AxesPage, created with 0, is not in the list.
    for (QWidget *page : {ColorsPage, LinesPage, SymbolsPage, TitlesPage, FontsPage})
        SetPageHelpContext(page, page->property(TagProperty).toInt());
    // The build methods create the controls that the defaults and StoreOption calls below use, so
    // they must run first.
    BuildColorsPage();
    BuildLinesPage();
    BuildSymbolsPage();
    BuildTitlesPage();
    BuildFontsPage();
    // Room for every page tab down the side and the widest page.
    setMinimumSize(880, 720);

    // The pen coupling is already connected at this point. The grid's style 2 goes with width 1
    // and the wider stats line with solid style 0, pairs the coupling leaves alone.
    AxesStyle->SetPenStyle(0);
    AxesWidth->SetPenWidth(1);
    GridStyle->SetPenStyle(2);
    GridWidth->SetPenWidth(1);
    SeriesPattern->SetBrushStyle(0);
    StatsStyle->SetPenStyle(0);
    StatsWidth->SetPenWidth(2);

    // ShowXTitle, ShowYTitle and ShowLegendTitle are missing from these registrations on purpose
    // of their own handling: LoadForNewGraph reads them and FormClose writes them, but just while
    // they are enabled.
    StoreOption(ShowMainTitle, QStringLiteral("Checked"), "checked");
    for (TColorBox *box :
         {ChartBack, GridBack, LegendBack, TitleBack, StatsColor, GridColor, AxesColor, InaccStatsColor})
        StoreOption(box, QStringLiteral("Selected"), "selected");
    for (QComboBox *combo : std::initializer_list<QComboBox *>{AxesStyle, AxesWidth, GridStyle, GridWidth, TitleBox,
                                                               LegendBox, LegendPos, RepreSubgroups, StatsStyle,
                                                               StatsWidth})
        StoreOption(combo, QStringLiteral("ItemIndex"), "currentIndex");
    for (QCheckBox *box : {MonoPlot, OutlineShapes, OutlineSymbols, DrawGrid, AltHatchPrint, AppendSubgroup})
        StoreOption(box, QStringLiteral("Checked"), "checked");
    StoreOption(SymbSize, QStringLiteral("Value"), "value");
}

void TBaseNewGrDialog::BuildColorsPage()
{
    QWidget *page = ColorsPage;
    auto *seriesBox = Group(tr("Set Series Color"), page);
    SeriesColor = MakeNamed<TColorBox>(QStringLiteral("SeriesColor"), seriesBox);
    GridOf(seriesBox)->addWidget(SeriesColor, 0, 0);
    auto *plotBox = Group(tr("Plot Series Colors"), page);
    PlotSeries = MakeNamed<QListWidget>(QStringLiteral("PlotSeries"), plotBox);
    GridOf(plotBox)->addWidget(PlotSeries, 0, 0);

    auto *backBox = Group(tr("Backgrounds"), page);
    auto *linesBox = Group(tr("Lines"), page);
    // Adds one labelled color box to a group. The row count lies past the rows in use, so each
    // call appends a row and the order of the calls is the order on screen.
    auto addColor = [](QGroupBox *box, const QString &name, const QString &caption) {
        auto *color = MakeNamed<TColorBox>(name, box);
        QLabel *label = MakeLabel(caption, color);
        const int row = GridOf(box)->rowCount();
        AddLabelled(GridOf(box), row, label, color);
        // Tag 1 puts the box and its label under the control of MonoPlotClick.
        color->setProperty(TagProperty, 1);
        label->setProperty(TagProperty, 1);
        return color;
    };
    ChartBack = addColor(backBox, QStringLiteral("ChartBack"), tr("&Chart"));
    GridBack = addColor(backBox, QStringLiteral("GridBack"), tr("&Grid"));
    TitleBack = addColor(backBox, QStringLiteral("TitleBack"), tr("&Title"));
    LegendBack = addColor(backBox, QStringLiteral("LegendBack"), tr("&Legend"));
    AxesColor = addColor(linesBox, QStringLiteral("AxesColor"), tr("A&xes"));
    GridColor = addColor(linesBox, QStringLiteral("GridColor"), tr("G&rid"));
    StatsColor = addColor(linesBox, QStringLiteral("StatsColor"), tr("&Stats"));
    InaccStatsColor = addColor(linesBox, QStringLiteral("InaccStatsColor"), tr("&Inacc. Stats"));
    // Disabling a group box disables what it contains, so the tag on the two series groups is
    // enough for their contents. The Monochrome check box has no tag and stays usable, otherwise
    // the mode could not be left again.
    for (QWidget *widget : {static_cast<QWidget *>(seriesBox), static_cast<QWidget *>(plotBox)})
        widget->setProperty(TagProperty, 1);
    ChartBack->SetSelected(clWhite);
    GridBack->SetSelected(clWhite);
    TitleBack->SetSelected(clWhite);
    LegendBack->SetSelected(clWhite);
    StatsColor->SetSelected(clBlack);
    MonoPlot = MakeCheck(QStringLiteral("MonoPlot"), tr("&Monochrome Graphs"), false, page);

    auto *layout = new QGridLayout(page);
    layout->addWidget(seriesBox, 0, 0);
    layout->addWidget(plotBox, 1, 0, 2, 1);
    layout->addWidget(backBox, 0, 1, 2, 1);
    layout->addWidget(linesBox, 0, 2, 2, 1);
    layout->addWidget(MonoPlot, 2, 1, 1, 2);

    connect(MonoPlot, &QCheckBox::toggled, this, &TBaseNewGrDialog::MonoPlotClick);
    // Both functions use TColor as the variant type, the same type FillPlotSeries stores and
    // ListValues reads. A different type in one place would make value<TColor>() return a default
    // color.
    CoupleSeriesList(
        PlotSeries, SeriesColor,
        [](TColorBox &box, const QVariant &value) { box.SetSelected(value.value<TColor>()); },
        [](const TColorBox &box) { return std::pair{ColorName(box.Selected()), QVariant::fromValue(box.Selected())}; });
}

void TBaseNewGrDialog::BuildLinesPage()
{
    QWidget *page = LinesPage;
    // Creates one group with a style and a width chooser and hands both back through the reference
    // parameters, which are bound to the dialog's own fields.
    auto pair = [](const QString &title, QWidget *parent, const QString &styleName, const QString &styleCaption,
                   const QString &widthName, const QString &widthCaption, Tpenstylecombo *&style,
                   Tpenwidthcombo *&width) {
        auto *box = Group(title, parent);
        style = MakeNamed<Tpenstylecombo>(styleName, box);
        width = MakeNamed<Tpenwidthcombo>(widthName, box);
        AddLabelled(GridOf(box), 0, MakeLabel(styleCaption, style), style);
        AddLabelled(GridOf(box), 1, MakeLabel(widthCaption, width), width);
        return box;
    };
    QGroupBox *axesBox = pair(tr("Axes"), page, QStringLiteral("AxesStyle"), tr("&Style"), QStringLiteral("AxesWidth"),
                              tr("&Width"), AxesStyle, AxesWidth);
    QGroupBox *gridBox = pair(tr("Grid"), page, QStringLiteral("GridStyle"), tr("S&tyle"), QStringLiteral("GridWidth"),
                              tr("W&idth"), GridStyle, GridWidth);
    QGroupBox *statsBox = pair(tr("Stats lines"), page, QStringLiteral("StatsStyle"), tr("St&yle"),
                               QStringLiteral("StatsWidth"), tr("Wi&dth"), StatsStyle, StatsWidth);
    auto *patternBox = Group(tr("Set Series Pattern"), page);
    SeriesPattern = MakeNamed<Tbrushstylecombo>(QStringLiteral("SeriesPattern"), patternBox);
    GridOf(patternBox)->addWidget(SeriesPattern, 0, 0);
    auto *plotBox = Group(tr("Plot Series Patterns"), page);
    PatternSeries = MakeNamed<QListWidget>(QStringLiteral("PatternSeries"), plotBox);
    GridOf(plotBox)->addWidget(PatternSeries, 0, 0);
    AltHatchPrint = MakeCheck(QStringLiteral("AltHatchPrint"), tr("A&lternate printing method"), false, page);
    DrawGrid = MakeCheck(QStringLiteral("DrawGrid"), tr("Draw &Grid"), true, page);
    OutlineShapes = MakeCheck(QStringLiteral("OutlineShapes"), tr("&Outline around bars"), true, page);

    auto *layout = new QGridLayout(page);
    layout->addWidget(axesBox, 0, 0);
    layout->addWidget(gridBox, 1, 0);
    layout->addWidget(statsBox, 2, 0);
    layout->addWidget(patternBox, 0, 1);
    layout->addWidget(plotBox, 1, 1, 2, 1);
    layout->addWidget(DrawGrid, 3, 0);
    layout->addWidget(OutlineShapes, 4, 0);
    layout->addWidget(AltHatchPrint, 3, 1);

    // Each style is tied to its own width. The fields must be set by then, as the handlers copy
    // the pointers.
    CouplePens(AxesStyle, AxesWidth);
    CouplePens(GridStyle, GridWidth);
    CouplePens(StatsStyle, StatsWidth);
    CoupleSeriesList(
        PatternSeries, SeriesPattern,
        [](Tbrushstylecombo &combo, const QVariant &value) { combo.SetBrushStyle(value.toInt()); },
        [](const Tbrushstylecombo &combo) {
            return std::pair{PatternName(combo.GetBrushStyle()), QVariant(combo.GetBrushStyle())};
        });
}

// A style other than solid thins the pair's line to 1; a width above 1
// makes it solid, as thick lines are drawn solid anyway.
void TBaseNewGrDialog::CouplePens(Tpenstylecombo *style, Tpenwidthcombo *width)
{
    // The two handlers can trigger each other but settle at once. Choosing style 2 with width 3
    // sets the width to 1, and the width handler then finds nothing above 1; choosing width 3 with
    // style 2 sets style 0, which the style handler ignores.
    connect(style, &QComboBox::currentIndexChanged, this, [style, width]() {
        if (style->GetPenStyle() > 0)
            width->SetPenWidth(1);
    });
    connect(width, &QComboBox::currentIndexChanged, this, [style, width]() {
        if (width->GetPenWidth() > 1)
            style->SetPenStyle(0);
    });
}

void TBaseNewGrDialog::BuildSymbolsPage()
{
    QWidget *page = SymbolsPage;
    RepreSubgroups = MakeNamed<QComboBox>(QStringLiteral("RepreSubgroups"), page);
    RepreSubgroups->addItems({tr("Symbols"), tr("Colors"), tr("Both")});
    RepreSubgroups->setCurrentIndex(0);
    RepreSubgroupsLabel = MakeLabel(tr("&Represent subgroups with:"), RepreSubgroups);
    SymbSize = MakeNamed<QSpinBox>(QStringLiteral("SymbSize"), page);
    // The spin box clamps to this range, so a size of 0 loaded from a chart shows as 1 and one of
    // 15 as 10.
    SymbSize->setRange(1, 10);
    SymbSize->setValue(2);
    SymbSizeLabel = MakeLabel(tr("&Symbol size:"), SymbSize);
    auto *setBox = Group(tr("Set Series Symbol"), page);
    SymbolType = MakeNamed<TSymbolCombo>(QStringLiteral("SymbolType"), setBox);
    GridOf(setBox)->addWidget(SymbolType, 0, 0);
    auto *plotBox = Group(tr("Plot Series Symbols"), page);
    SymbolSeries = MakeNamed<QListWidget>(QStringLiteral("SymbolSeries"), plotBox);
    GridOf(plotBox)->addWidget(SymbolSeries, 0, 0);
    OutlineSymbols = MakeCheck(QStringLiteral("OutlineSymbols"), tr("O&utline around symbols"), false, page);

    auto *layout = new QGridLayout(page);
    AddLabelled(layout, 0, RepreSubgroupsLabel, RepreSubgroups);
    AddLabelled(layout, 1, SymbSizeLabel, SymbSize);
    layout->addWidget(OutlineSymbols, 2, 0, 1, 2);
    layout->addWidget(setBox, 0, 2);
    layout->addWidget(plotBox, 1, 2, 3, 1);
    layout->setRowStretch(3, 1);

    // The symbol number is the position in the combo box. Its entries must therefore stand in the
    // order of SymbolNames, from which SymbolName takes the text for the list.
    CoupleSeriesList(
        SymbolSeries, SymbolType,
        [](TSymbolCombo &combo, const QVariant &value) { combo.setCurrentIndex(value.toInt()); },
        [](const TSymbolCombo &combo) {
            return std::pair{SymbolName(combo.currentIndex()), QVariant(combo.currentIndex())};
        });
}

void TBaseNewGrDialog::BuildTitlesPage()
{
    QWidget *page = TitlesPage;
    auto *layout = new QGridLayout(page);
    // Appends a row with caption, edit field and a check box without text, and returns the two
    // controls for std::tie to store. The check box starts checked.
    auto addTitle = [&](const QString &name, const QString &caption, const QString &checkName) {
        auto *edit = MakeNamed<QLineEdit>(name, page);
        auto *check = MakeCheck(checkName, QString(), true, page);
        const int row = layout->rowCount();
        layout->addWidget(MakeLabel(caption, edit), row, 0);
        layout->addWidget(edit, row, 1);
        layout->addWidget(check, row, 2);
        return std::pair{edit, check};
    };
    std::tie(MainTitle, ShowMainTitle) = addTitle(QStringLiteral("MainTitle"), tr("&Main Title"),
                                                  QStringLiteral("ShowMainTitle"));
    std::tie(XAxisTitle, ShowXTitle) = addTitle(QStringLiteral("XAxisTitle"), tr("&X Axis Title"),
                                                QStringLiteral("ShowXTitle"));
    std::tie(YAxisTitle, ShowYTitle) = addTitle(QStringLiteral("YAxisTitle"), tr("&Y Axis Title"),
                                                QStringLiteral("ShowYTitle"));
    std::tie(LegendTitle, ShowLegendTitle) = addTitle(QStringLiteral("LegendTitle"), tr("&Legend Title"),
                                                      QStringLiteral("ShowLegendTitle"));
    AppendSubgroup = MakeCheck(QStringLiteral("AppendSubgroup"), tr("&Append subgroup and filtering value"), true,
                               page);
    layout->addWidget(AppendSubgroup, layout->rowCount(), 1, 1, 2);
    layout->setRowStretch(layout->rowCount(), 1);
    layout->setColumnMinimumWidth(1, 260);

    // These handlers enable or disable the edit fields. They don't run for the initial state, so
    // FormShow calls them once itself.
    connect(ShowMainTitle, &QCheckBox::toggled, this, &TBaseNewGrDialog::ShowMainTitleClick);
    connect(ShowXTitle, &QCheckBox::toggled, this, &TBaseNewGrDialog::ShowXTitleClick);
    connect(ShowYTitle, &QCheckBox::toggled, this, &TBaseNewGrDialog::ShowYTitleClick);
    connect(ShowLegendTitle, &QCheckBox::toggled, this, &TBaseNewGrDialog::ShowLegendTitleClick);
}

void TBaseNewGrDialog::BuildFontsPage()
{
    QWidget *page = FontsPage;
    auto *layout = new QGridLayout(page);
    // The first text is the stem of the object names: "Title" yields TitleBtn and TitleEx. The
    // order is that of the font slots.
    const std::array<std::pair<QString, QString>, 5> buttons = {
        std::pair{QStringLiteral("Title"), tr("&Main Title")}, {QStringLiteral("Axes"), tr("&Axes Titles")},
        {QStringLiteral("LargeAx"), tr("&Large Axis Labels")}, {QStringLiteral("SmallAx"), tr("&Small Axis Labels")},
        {QStringLiteral("Legend"), tr("Le&gend")}};
    // Pointers to the fields let the loop fill the members by slot.
    std::array<QPushButton **, 5> buttonFields = {&TitleBtn, &AxesBtn, &LargeAxBtn, &SmallAxBtn, &LegendBtn};
    std::array<QLabel **, 5> exampleFields = {&TitleEx, &AxesEx, &LargeAxEx, &SmallAxEx, &LegendEx};
    // A new graph starts from a chart's own fonts: the title larger than
    // the axis titles, these larger than the tick labels.
    const TZavHistChart defaults;
    const std::array<TFont, 5> defaultFonts = {defaults.TitleFont, defaults.AxesLabelFont, defaults.AxisLargeFont,
                                               defaults.AxisSmallFont, defaults.LegendFont};
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto *button = new QPushButton(buttons[i].second, page);
        button->setObjectName(buttons[i].first + QStringLiteral("Btn"));
        button->setProperty(TagProperty, FontTags[i]);
        auto *example = new QLabel(tr("Example"), page);
        example->setObjectName(buttons[i].first + QStringLiteral("Ex"));
        example->setProperty(TagProperty, FontTags[i]);
        example->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(button, static_cast<int>(i), 0);
        layout->addWidget(example, static_cast<int>(i), 1);
        *buttonFields[i] = button;
        *exampleFields[i] = example;
        // The slot is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, i]() { FontBtnClick(static_cast<int>(i)); });
        // SetExampleFont looks the label up through the fields, so it can run just after this
        // slot's example was assigned.
        SetExampleFont(static_cast<int>(i), defaultFonts[i]);
    }
    // Options hold the position of the chosen name, so the order of the name arrays is part of the
    // stored meaning.
    auto nameCombo = [page](const QString &name, auto names, int index) {
        auto *combo = MakeNamed<QComboBox>(name, page);
        for (const char *text : names)
            combo->addItem(QString::fromUtf8(text));
        combo->setCurrentIndex(index);
        return combo;
    };
    TitleBox = nameCombo(QStringLiteral("TitleBox"), BoxStyleNames, 0);
    LegendBox = nameCombo(QStringLiteral("LegendBox"), BoxStyleNames, 1);
    LegendPos = nameCombo(QStringLiteral("LegendPos"), PositionNames, 1);
    // The five font buttons take rows 0 to 4, so these choosers follow in rows 5 to 7.
    AddLabelled(layout, 0 + 5, MakeLabel(tr("Title Bo&x Style:"), TitleBox), TitleBox);
    AddLabelled(layout, 1 + 5, MakeLabel(tr("Legend Box St&yle:"), LegendBox), LegendBox);
    AddLabelled(layout, 2 + 5, MakeLabel(tr("Legend &Position:"), LegendPos), LegendPos);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(layout->rowCount(), 1);
}

// Records the font in its slot and shows it on the example label. m_fonts is what gets saved and
// returned, so font changes must go through here to keep the label in step.
void TBaseNewGrDialog::SetExampleFont(int slot, const TFont &font)
{
    m_fonts[static_cast<size_t>(slot)] = font;
    QLabel *example = std::array<QLabel *, 5>{TitleEx, AxesEx, LargeAxEx, SmallAxEx, LegendEx}[static_cast<size_t>(slot)];
    example->setFont(ToQFont(font));
    // The size hint is taken after the font was set, so the row grows with a large font and the
    // example isn't cut off.
    example->setMinimumHeight(example->sizeHint().height());
}

// The chosen font passes through ChartFontFromQFont, so the slot keeps the name, size and style
// byte of the choice.
void TBaseNewGrDialog::FontBtnClick(int slot)
{
    if (const std::optional<QFont> chosen = FD(ToQFont(m_fonts[static_cast<size_t>(slot)])))
        SetExampleFont(slot, ChartFontFromQFont(*chosen));
}

// Replaces the whole list; entry 0 is series 1. Creating an item with the list as parent appends
// it and gives the list ownership, so nothing has to be deleted here.
void TBaseNewGrDialog::FillPlotSeries(const std::vector<TColor> &colors)
{
    PlotSeries->clear();
    for (size_t i = 0; i < colors.size(); ++i)
        SetSeriesItem(*new QListWidgetItem(PlotSeries), static_cast<int>(i), ColorName(colors[i]),
                      QVariant::fromValue(colors[i]));
}

// Stores plain integers, matching the toInt() of the chooser and the ListValues<int> that reads
// them back.
void TBaseNewGrDialog::FillPatternSeries(const std::vector<int> &patterns)
{
    PatternSeries->clear();
    for (size_t i = 0; i < patterns.size(); ++i)
        SetSeriesItem(*new QListWidgetItem(PatternSeries), static_cast<int>(i), PatternName(patterns[i]),
                      QVariant(patterns[i]));
}

// A number outside the known symbols gets an empty name from SymbolName but keeps its value in the
// item.
void TBaseNewGrDialog::FillSymbolSeries(const std::vector<int> &symbols)
{
    SymbolSeries->clear();
    for (size_t i = 0; i < symbols.size(); ++i)
        SetSeriesItem(*new QListWidgetItem(SymbolSeries), static_cast<int>(i), SymbolName(symbols[i]),
                      QVariant(symbols[i]));
}

// The order matters: the values are loaded first and the enabled states are derived from them
// afterwards. The handlers are called directly because a check box signals a change of state
// alone, and loading an equal value would leave the dependent controls untouched.
void TBaseNewGrDialog::FormShow()
{
    TBaseNewSelDialog::FormShow();
    RepairIndexes();
    if (EditChart) {
        LoadCommonOptions(CommonOptionsOf(*EditChart));
        AppendSubgroup->setEnabled(false);
    } else {
        LoadForNewGraph();
    }
    ChooseFirstPage();
    MonoPlotClick();
    // Announces the current row of each list again so that its chooser shows the entry or is
    // disabled when there is none. In monochrome mode the color chooser stays unusable even so,
    // because its group box is disabled.
    for (QListWidget *list : {PlotSeries, PatternSeries, SymbolSeries})
        emit list->currentRowChanged(list->currentRow());
    ShowMainTitleClick();
    ShowXTitleClick();
    ShowYTitleClick();
    ShowLegendTitleClick();
}

// Damaged settings never leave a list without a choice: an index outside
// its list falls back to the control's default.
void TBaseNewGrDialog::RepairIndexes()
{
    // These are indexes, not pen widths: index 1 for StatsWidth matches the constructor's default
    // of 2, and index 0 matches width 1.
    const std::array<std::pair<QComboBox *, int>, 10> defaults = {
        std::pair<QComboBox *, int>{AxesStyle, 0}, {AxesWidth, 0}, {GridStyle, 2}, {GridWidth, 0}, {StatsStyle, 0},
        {StatsWidth, 1}, {TitleBox, 0}, {LegendBox, 1}, {LegendPos, 1}, {RepreSubgroups, 0}};
    // A combo box without a choice has index -1; one with a valid index is left as it is.
    for (auto [combo, index] : defaults)
        if (combo->currentIndex() < 0)
            combo->setCurrentIndex(index);
}

// A new graph keeps the page already showing. For an existing chart the font command leads to the
// Fonts page, and otherwise the page stored at the last accepted close is used.
void TBaseNewGrDialog::ChooseFirstPage()
{
    if (!EditChart)
        return;
    int page = m_fontCommand ? AdvOfficePager1->indexOf(FontsPage)
                             : AppSettings->ReadInteger(SettingsSection(*this), "PrevPage", 0);
    // The stored number may not fit this dialog, because the page count can differ or the page may
    // be hidden. The first page is taken then.
    if (page < 0 || page >= AdvOfficePager1->count() || !AdvOfficePager1->isTabVisible(page))
        page = 0;
    AdvOfficePager1->setCurrentIndex(page);
}

// The counterpart of CommonOptions: a new common option needs a line in both, or editing a chart
// would lose it. Fonts are passed by slot number.
void TBaseNewGrDialog::LoadCommonOptions(const TGraphOptions &o)
{
    SetExampleFont(0, o.TitleFont);
    SetExampleFont(1, o.AxesFont);
    SetExampleFont(2, o.LargeAxFont);
    SetExampleFont(3, o.SmallAxFont);
    SetExampleFont(4, o.LegendFont);
    MainTitle->setText(QString::fromStdString(o.MainTitle));
    ShowMainTitle->setChecked(o.ShowMainTitle);
    ShowXTitle->setChecked(o.ShowXTitle);
    ShowYTitle->setChecked(o.ShowYTitle);
    ShowLegendTitle->setChecked(o.ShowLegendTitle);
    LegendTitle->setText(QString::fromStdString(o.LegendTitle));
    XAxisTitle->setText(QString::fromStdString(o.XAxisTitle));
    YAxisTitle->setText(QString::fromStdString(o.YAxisTitle));
    AppendSubgroup->setChecked(o.AppendSubgroup);
    // Guards against a chart holding an index the combo box doesn't have. With 4 entries, index 7
    // or -1 selects the fallback.
    auto setIndex = [](QComboBox *combo, int index, int fallback) {
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : fallback);
    };
    setIndex(LegendPos, o.LegendPos, 1);
    setIndex(LegendBox, o.LegendBox, 1);
    setIndex(TitleBox, o.TitleBox, 0);
    ChartBack->SetSelected(o.ChartBack);
    GridBack->SetSelected(o.GridBack);
    LegendBack->SetSelected(o.LegendBack);
    TitleBack->SetSelected(o.TitleBack);
    StatsColor->SetSelected(o.StatsColor);
    InaccStatsColor->SetSelected(o.InaccStatsColor);
    GridColor->SetSelected(o.GridColor);
    AxesColor->SetSelected(o.AxesColor);
    FillPlotSeries(o.PlotSeries);
    FillPatternSeries(o.PatternSeries);
    FillSymbolSeries(o.SymbolSeries);
    // Width before style: the pen coupling must not undo a loaded pair.
    AxesWidth->SetPenWidth(o.AxesWidth);
    // If a chart holds style 2 with width 3, the width is set first and this line then reduces it
    // to 1, so the style wins over the width.
    AxesStyle->SetPenStyle(o.AxesStyle);
    GridWidth->SetPenWidth(o.GridWidth);
    GridStyle->SetPenStyle(o.GridStyle);
    StatsWidth->SetPenWidth(o.StatsWidth);
    StatsStyle->SetPenStyle(o.StatsStyle);
    // Runs again here because the pen setters above may have left a combo box without a choice.
    RepairIndexes();
    MonoPlot->setChecked(o.MonoPlot);
    OutlineShapes->setChecked(o.OutlineShapes);
    OutlineSymbols->setChecked(o.OutlineSymbols);
    DrawGrid->setChecked(o.DrawGrid);
    AltHatchPrint->setChecked(o.AltHatchPrint);
    SymbSize->setValue(o.SymbSize);
    setIndex(RepreSubgroups, o.RepreSubgroups, 0);
}

// Reads what StoreOption doesn't cover: fonts, the three title check boxes and the series lists.
// Each series list is replaced as a whole, by the stored one or by defaults.
void TBaseNewGrDialog::LoadForNewGraph()
{
    const std::string section = SettingsSection(*this);
    for (size_t i = 0; i < FontKeys.size(); ++i) {
        // The slot's present font, set by the constructor, goes in as the starting value of the
        // read.
        TFont font = m_fonts[i];
        AppSettings->ReadFont(section, FontKeys[i], font);
        SetExampleFont(static_cast<int>(i), font);
    }
    for (QCheckBox *box : {ShowXTitle, ShowYTitle, ShowLegendTitle})
        box->setChecked(StoredTitleCheck(box));

    std::vector<TColor> colors;
    // The limits admit a 32-bit color written as a signed or as an unsigned number. One bad entry
    // discards the list, and the series colors of a fresh histogram chart are used instead.
    if (const auto stored = ParseNumberList(AppSettings->ReadString(section, "PlotColors", ""), INT32_MIN, UINT32_MAX))
        for (int64_t value : *stored)
            colors.push_back(static_cast<TColor>(value));
    else
        for (int32_t value : TZavHistChart().SeriesColors)
            colors.push_back(static_cast<TColor>(value));
    FillPlotSeries(colors);

    // Valid numbers run from 0 to count - 1. Without a usable list each series gets its own
    // number, so a count of 3 would give 0, 1, 2.
    auto numbers = [&](const char *key, int count) {
        std::vector<int> values;
        if (const auto stored = ParseNumberList(AppSettings->ReadString(section, key, ""), 0, count - 1))
            values.assign(stored->begin(), stored->end());
        else
            for (int i = 0; i < count; ++i)
                values.push_back(i);
        return values;
    };
    FillPatternSeries(numbers("PlotPatterns", PatternCount));
    FillSymbolSeries(numbers("PlotSymbols", SymbolCount));
}

// The key is built from the object name, for example "ShowXTitle_Checked", and must match the one
// FormClose writes. The present state of the box serves as default when nothing is stored.
bool TBaseNewGrDialog::StoredTitleCheck(const QCheckBox *box) const
{
    const std::string key = box->objectName().toStdString() + "_Checked";
    return AppSettings->ReadInteger(SettingsSection(*this), key, box->isChecked() ? 1 : 0) != 0;
}

// The base class is told of the close whatever the result, but a cancelled dialog writes none of
// the settings below.
void TBaseNewGrDialog::FormClose(int result)
{
    TBaseNewSelDialog::FormClose(result);
    if (result != QDialog::Accepted)
        return;
    const std::string section = SettingsSection(*this);
    for (size_t i = 0; i < FontKeys.size(); ++i)
        AppSettings->WriteFont(section, FontKeys[i], m_fonts[i]);
    // A disabled box doesn't show a choice of the user, so its state must not replace the stored
    // one.
    for (QCheckBox *box : {ShowXTitle, ShowYTitle, ShowLegendTitle})
        if (box->isEnabled())
            AppSettings->WriteInteger(section, box->objectName().toStdString() + "_Checked", box->isChecked() ? 1 : 0);
    // The lists are saved in series order, as LoadForNewGraph assigns them by position.
    AppSettings->WriteString(section, "PlotColors", JoinValues(ListValues<TColor>(*PlotSeries)));
    AppSettings->WriteString(section, "PlotPatterns", JoinValues(ListValues<int>(*PatternSeries)));
    AppSettings->WriteString(section, "PlotSymbols", JoinValues(ListValues<int>(*SymbolSeries)));
    AppSettings->WriteInteger(section, "PrevPage", AdvOfficePager1->currentIndex());
}

// Appending the subgroup makes sense with a visible main title and is offered for new graphs
// alone. While a chart is edited the check box stays disabled even when the title is switched on.
void TBaseNewGrDialog::ShowMainTitleClick()
{
    MainTitle->setEnabled(ShowMainTitle->isChecked());
    AppendSubgroup->setEnabled(ShowMainTitle->isChecked() && !EditChart);
}

// Hiding a title disables its field but keeps the text. CommonOptions returns both, so the title
// is still there when it is shown again.
void TBaseNewGrDialog::ShowXTitleClick()
{
    XAxisTitle->setEnabled(ShowXTitle->isChecked());
}

void TBaseNewGrDialog::ShowYTitleClick()
{
    YAxisTitle->setEnabled(ShowYTitle->isChecked());
}

void TBaseNewGrDialog::ShowLegendTitleClick()
{
    LegendTitle->setEnabled(ShowLegendTitle->isChecked());
}

// Searches all descendants of the dialog, at any depth, for tag 1. A widget without the property
// reads as 0 and is left alone, so a new color control takes part as soon as it is tagged.
void TBaseNewGrDialog::MonoPlotClick()
{
    const bool colors = !MonoPlot->isChecked();
    for (QWidget *widget : findChildren<QWidget *>())
        if (widget->property(TagProperty).toInt() == 1)
            widget->setEnabled(colors);
    // Leaving monochrome mode enables the group again, but the chooser inside must stay disabled
    // while no series is selected, the same rule CoupleSeriesList applies.
    if (colors)
        SeriesColor->setEnabled(PlotSeries->currentItem() != nullptr);
}

// Takes a snapshot of the controls without changing them. Disabled controls are read too, so the
// colors chosen earlier are still returned in monochrome mode, with MonoPlot telling which
// applies.
TGraphOptions TBaseNewGrDialog::CommonOptions() const
{
    TGraphOptions options;
    options.MainTitle = MainTitle->text().toStdString();
    options.XAxisTitle = XAxisTitle->text().toStdString();
    options.YAxisTitle = YAxisTitle->text().toStdString();
    options.LegendTitle = LegendTitle->text().toStdString();
    options.ShowMainTitle = ShowMainTitle->isChecked();
    options.ShowXTitle = ShowXTitle->isChecked();
    options.ShowYTitle = ShowYTitle->isChecked();
    options.ShowLegendTitle = ShowLegendTitle->isChecked();
    options.AppendSubgroup = AppendSubgroup->isChecked();
    options.TitleBox = TitleBox->currentIndex();
    options.LegendBox = LegendBox->currentIndex();
    options.LegendPos = LegendPos->currentIndex();
    // The slot numbers must agree with those in LoadCommonOptions, or fonts would trade places on
    // each edit.
    options.TitleFont = m_fonts[0];
    options.AxesFont = m_fonts[1];
    options.LargeAxFont = m_fonts[2];
    options.SmallAxFont = m_fonts[3];
    options.LegendFont = m_fonts[4];
    options.ChartBack = ChartBack->Selected();
    options.GridBack = GridBack->Selected();
    options.TitleBack = TitleBack->Selected();
    options.LegendBack = LegendBack->Selected();
    options.AxesColor = AxesColor->Selected();
    options.GridColor = GridColor->Selected();
    options.StatsColor = StatsColor->Selected();
    options.InaccStatsColor = InaccStatsColor->Selected();
    options.MonoPlot = MonoPlot->isChecked();
    options.AltHatchPrint = AltHatchPrint->isChecked();
    options.DrawGrid = DrawGrid->isChecked();
    options.OutlineShapes = OutlineShapes->isChecked();
    options.OutlineSymbols = OutlineSymbols->isChecked();
    options.AxesStyle = AxesStyle->GetPenStyle();
    options.AxesWidth = AxesWidth->GetPenWidth();
    options.GridStyle = GridStyle->GetPenStyle();
    options.GridWidth = GridWidth->GetPenWidth();
    options.StatsStyle = StatsStyle->GetPenStyle();
    options.StatsWidth = StatsWidth->GetPenWidth();
    options.RepreSubgroups = RepreSubgroups->currentIndex();
    options.SymbSize = SymbSize->value();
    // The values come from the item data in row order, so position 0 belongs to the first series.
    options.PlotSeries = ListValues<TColor>(*PlotSeries);
    options.PatternSeries = ListValues<int>(*PatternSeries);
    options.SymbolSeries = ListValues<int>(*SymbolSeries);
    return options;
}

} // namespace zav
