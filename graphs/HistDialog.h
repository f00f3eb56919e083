#pragma once

#include "graphs/BaseNewGrDialog.h"

class QDoubleSpinBox;

namespace zav {

class TPlxHistChart;

// The options of the histogram and rose graphs: the kind of plot, the
// statistics lines, the angular and circular axes and the arrows.
class THistDialog : public TBaseNewGrDialog {
    Q_OBJECT
public:
    explicit THistDialog(QWidget *parent = nullptr);

    // The choices of every control, for the appliers and builders; each
    // descendant adds its own and names its class.
    THistOptions HistOptions() const;
    // Shows the options, as a chart being edited has them; descendants add
    // their own.
    virtual void LoadHistOptions(const THistOptions &options);

    QGroupBox *TypeGroup;
    QRadioButton *Circ;
    QRadioButton *Rose;
    QRadioButton *Linear;
    QRadioButton *Arrow;
    QRadioButton *StackCirc;
    QRadioButton *StackRose;
    QRadioButton *StepCirc;
    QRadioButton *StackLinear;
    TRadioGroup *RoseType;
    TRadioGroup *LinType;

    QRadioButton *Mean;
    QRadioButton *NoStats;
    QRadioButton *RVect;
    QCheckBox *ConfInt;
    QRadioButton *Conf95;
    QRadioButton *Conf99;
    QCheckBox *SubgroupMeans;
    QCheckBox *PlotCritical;
    QLabel *PLabel;
    QDoubleSpinBox *PValue;
    QCheckBox *WeightedMean;
    QCheckBox *PrintFreqTab;

    QComboBox *NPlacement;
    QComboBox *Rotation;
    QComboBox *MinorDiv;
    QComboBox *AngDeciPlaces;
    QSpinBox *XLabRot;
    QCheckBox *CenterBars;
    QCheckBox *CompassAlways;
    QCheckBox *LabelMinDiv;
    QDoubleSpinBox *MaxY;
    QComboBox *NumGridLinesY;
    QComboBox *CircleDiam;
    QComboBox *CircDeciPlaces;
    QSpinBox *NumBars;
    QLabel *WidthLabel;
    QSpinBox *YLabRot;
    QCheckBox *ManScale;
    QCheckBox *PercentScale;
    QCheckBox *LogScale;
    QComboBox *LabelYGrid;

    QSpinBox *ArrowSize;
    QCheckBox *VarArrowhead;
    QCheckBox *RotateSymb;

protected:
    THistDialog(const QString &formName, const QString &caption, QWidget *parent);

    void FormShow() override;
    virtual void UpdateControls();
    virtual void UpdateTitleChecks();
    // Shows the options of the chart being edited.
    virtual void LoadHistChart(const TPlxHistChart &chart);
    // Which of the histogram dialogs this is.
    virtual TGraphDialogClass HistDialogClass() const { return TGraphDialogClass::Hist; }
    virtual void FillHistOptions(THistOptions &options) const;
    // Enables a title box with its edit; a box that becomes enabled takes
    // its remembered check, a disabled one is unchecked.
    void SetTitleCheck(QCheckBox *box, QLineEdit *edit, bool enabled);
    // The class width follows the data (or the edited chart's).
    bool FixedClassWidth() const { return m_fixedWidth; }

    // True while the dialog fills its controls on showing.
    bool Showing() const { return m_showing; }
    // Whether the chosen type stacks the subgroups.
    virtual bool StackedTypeChosen() const;
    bool LinearTypeChosen() const;
    void TypeClick();
    void StatsClick();
    void ScaleClick();
    void GroupingClick();
    void NumBarsChange();
    void PercentScaleClick();

private:
    void BuildMainPage();
    void BuildOptionsPage();
    void BuildAxesPage();
    void StoreHistOptions();
    // The class width is fixed by the data (or the edited chart).
    bool m_fixedWidth = false;
    bool m_showing = false;
    // The classes are named days, months, weeks or days of the year.
    bool m_namedClasses = false;
    // The edited chart shows subgroups stacked.
    bool m_editStacked = false;
};

} // namespace zav
