#pragma once

#include "graphs/HistDialog.h"

class QListWidgetItem;

namespace zav {

class TZavFloat;

// The options of two-variable histograms: a circular variable whose bars
// are stacked by segments of a second, numeric variable. The segments are
// equal parts of the second variable's range (optionally on a log
// scale), bounds typed by the user, or one per distinct value.
class THist2Dialog : public THistDialog {
    Q_OBJECT
public:
    explicit THist2Dialog(QWidget *parent = nullptr);

    // The variable checked in Var2, resolved in CurrentData at the time of
    // the call (so a filtered run gets the filtered copy's variable); none
    // when nothing is checked.
    TZavFloat *GetSecondVar() const;

    QGroupBox *Type2Group;
    QRadioButton *StackRose2;
    QRadioButton *StackCirc2;
    QRadioButton *StepCirc2;
    QRadioButton *StackLinear2;
    QCheckBox *ExcludeZeros;

    QGroupBox *SegmentsGroup;
    QSpinBox *NumSegs;
    QRadioButton *AutoSeg;
    QRadioButton *ManualSeg;
    QRadioButton *UniqueSegments;
    QCheckBox *LogSegments;
    QDoubleSpinBox *NewBound;
    QPushButton *AddBound;
    QPushButton *RemoveBound;
    QListWidget *SegBoundListbox;

    QLabel *Var2Label;
    QListWidget *Var2;

protected:
    THist2Dialog(const QString &formName, const QString &caption, QWidget *parent);

    void FormShow() override;
    void FormClose(int result) override;
    void UpdateControls() override;
    void UpdateTitleChecks() override;
    void LoadHistOptions(const THistOptions &options) override;
    TGraphDialogClass HistDialogClass() const override { return TGraphDialogClass::Hist2; }
    void FillHistOptions(THistOptions &options) const override;

private:
    void BuildTypeGroup();
    void BuildSegmentsGroup();
    void BuildSecondVarList();
    void ChooseFirstVariable();
    void FillVar2();
    void SegmentClick();
    void AddBoundClick();
    void RemoveBoundClick();
    void ShowBounds();
    void LoadBounds();
    void StoreBounds() const;

    void Var2ItemChanged(QListWidgetItem *item);
    void VarSelectItemChanged(QListWidgetItem *item);
    void GroupingChanged();
    // Checks the row of list, and only that row, without the list's own
    // handling running.
    void CheckOnly(QListWidget *list, int row);
    // Passes the check of list on to the next enabled row (in a round from
    // the checked one) whose variable is not avoid; stays put when a whole
    // round finds none.
    void MoveCheckOn(QListWidget *list, int32_t avoid);

    // The manual bounds, ascending.
    std::vector<double> m_bounds;
    // The second variable the user chose last (data-set index), given its
    // check back when its row is enabled again.
    int32_t m_var2Choice = 0;
    // The first variable as last seen checked (data-set index).
    int32_t m_firstChoice = 0;
    bool m_syncing = false;
};

// The data-set index behind a row of a variable list (0 for none), and the
// row of a data-set variable (-1 for none).
int32_t ListRowVar(const QListWidget &list, int row);
int ListVarRow(const QListWidget &list, int32_t varIndex);
// The data-set index of the checked row, 0 when none is checked.
int32_t CheckedListVar(const QListWidget &list);

} // namespace zav
