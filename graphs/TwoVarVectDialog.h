#pragma once

#include "graphs/Hist2Dialog.h"

namespace zav {

// The options of circular-linear plots: each case drawn at its angle with
// its linear value as the length of an arrow, bar or wedge, or as the
// radius of a symbol.
class TTwoVarVectDialog : public THist2Dialog {
    Q_OBJECT
public:
    explicit TTwoVarVectDialog(QWidget *parent = nullptr);

    QGroupBox *PlotGroup;
    QRadioButton *ArrowBtn;
    QRadioButton *BarBtn;
    QRadioButton *WedgeBtn;
    QRadioButton *ScatterBtn;
    QCheckBox *SubgrSinglePlot;

protected:
    void FormShow() override;
    void UpdateControls() override;
    void LoadHistOptions(const THistOptions &options) override;
    TGraphDialogClass HistDialogClass() const override { return TGraphDialogClass::TwoVarVect; }
    void FillHistOptions(THistOptions &options) const override;

private:
    void SubgroupingClick();
};

} // namespace zav
