#pragma once

#include "datamodel/ui/BaseNewSelDialog.h"
#include "graphs/GraphOptions.h"

#include <QFont>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zav {

class TColorBox;
class TPlxBaseChart;
class TSymbolCombo;
class Tbrushstylecombo;
class Tpenstylecombo;
class Tpenwidthcombo;

// Base of every graph options dialog: on top of the variable selection it
// offers what all charts share (titles, fonts, box styles and legend,
// colours, lines, series colours, patterns and symbols). Shown for a new
// graph, or with SetEditChart for the chart being edited. The choices are
// remembered in the dialog's section, on OK only.
class TBaseNewGrDialog : public TBaseNewSelDialog {
    Q_OBJECT
public:
    TBaseNewGrDialog(const QString &formName, const QString &caption, QWidget *parent = nullptr);

    // The chart whose options the dialog shows, or none for a new graph.
    void SetEditChart(TPlxBaseChart *chart) { EditChart = chart; }
    // Opened through the Font command: the Fonts page comes first.
    void SetFontCommand(bool flag) { m_fontCommand = flag; }

    // The choices shared by every graph dialog, for ApplyCommonOptions.
    TGraphOptions CommonOptions() const;
    // Shows the shared options, as a chart being edited has them.
    void LoadCommonOptions(const TGraphOptions &options);

    // Asks for a font; by default the platform's font dialog. Tests put a
    // scripted answer here.
    std::function<std::optional<QFont>(const QFont &current)> FD;

    QWidget *AxesPage;
    QWidget *ColorsPage;
    QWidget *LinesPage;
    QWidget *SymbolsPage;
    QWidget *TitlesPage;
    QWidget *FontsPage;

    TColorBox *SeriesColor;
    QListWidget *PlotSeries;
    TColorBox *ChartBack;
    TColorBox *GridBack;
    TColorBox *TitleBack;
    TColorBox *LegendBack;
    TColorBox *AxesColor;
    TColorBox *GridColor;
    TColorBox *StatsColor;
    TColorBox *InaccStatsColor;
    QCheckBox *MonoPlot;

    Tpenstylecombo *AxesStyle;
    Tpenwidthcombo *AxesWidth;
    Tpenstylecombo *GridStyle;
    Tpenwidthcombo *GridWidth;
    Tpenstylecombo *StatsStyle;
    Tpenwidthcombo *StatsWidth;
    Tbrushstylecombo *SeriesPattern;
    QListWidget *PatternSeries;
    QCheckBox *AltHatchPrint;
    QCheckBox *DrawGrid;
    QCheckBox *OutlineShapes;

    QComboBox *RepreSubgroups;
    QLabel *RepreSubgroupsLabel;
    QSpinBox *SymbSize;
    QLabel *SymbSizeLabel;
    TSymbolCombo *SymbolType;
    QListWidget *SymbolSeries;
    QCheckBox *OutlineSymbols;

    QLineEdit *MainTitle;
    QLineEdit *XAxisTitle;
    QLineEdit *YAxisTitle;
    QLineEdit *LegendTitle;
    QCheckBox *ShowMainTitle;
    QCheckBox *ShowXTitle;
    QCheckBox *ShowYTitle;
    QCheckBox *ShowLegendTitle;
    QCheckBox *AppendSubgroup;

    QPushButton *TitleBtn;
    QPushButton *AxesBtn;
    QPushButton *LargeAxBtn;
    QPushButton *SmallAxBtn;
    QPushButton *LegendBtn;
    QLabel *TitleEx;
    QLabel *AxesEx;
    QLabel *LargeAxEx;
    QLabel *SmallAxEx;
    QLabel *LegendEx;
    QComboBox *TitleBox;
    QComboBox *LegendBox;
    QComboBox *LegendPos;

    // The checked state a title box takes when it becomes enabled: the one
    // remembered in the dialog's section, else its present state.
    bool StoredTitleCheck(const QCheckBox *box) const;

protected:
    void FormShow() override;
    void FormClose(int result) override;

    TPlxBaseChart *EditChart = nullptr;

    void ShowMainTitleClick();
    void ShowXTitleClick();
    void ShowYTitleClick();
    void ShowLegendTitleClick();
    void MonoPlotClick();

private:
    void BuildColorsPage();
    void BuildLinesPage();
    void BuildSymbolsPage();
    void BuildTitlesPage();
    void BuildFontsPage();
    void LoadForNewGraph();
    void RepairIndexes();
    void ChooseFirstPage();
    void FontBtnClick(int slot);
    void SetExampleFont(int slot, const TFont &font);
    void CouplePens(Tpenstylecombo *style, Tpenwidthcombo *width);
    void FillPlotSeries(const std::vector<TColor> &colors);
    void FillPatternSeries(const std::vector<int> &patterns);
    void FillSymbolSeries(const std::vector<int> &symbols);

    bool m_fontCommand = false;
    // The fonts of the five example labels, in the order of FontKeys.
    std::array<TFont, 5> m_fonts;
};

// The font a font dialog answer stands for, in chart form.
TFont ChartFontFromQFont(const QFont &font);

} // namespace zav
