#pragma once

#include "graphs/HistDialog.h"

namespace zav {

// The options of raw data plots: one symbol per case stacked around the
// circle, inward from the margin, outward to it or out from the centre.
class TRawDialog : public THistDialog {
    Q_OBJECT
public:
    explicit TRawDialog(QWidget *parent = nullptr);

    THistOptions RawOptions() const;

    QLabel *ArrangedLabel;
    QCheckBox *Stacked;
    QRadioButton *RawMarginIn;
    QRadioButton *RawMarginOut;
    QRadioButton *RawCenterOut;

protected:
    void FormShow() override;
    void UpdateControls() override;
    void LoadHistOptions(const THistOptions &options) override;
    void LoadHistChart(const TPlxHistChart &chart) override;
    // Raw data plots stack their subgroups by their own box.
    bool StackedTypeChosen() const override;
    TGraphDialogClass HistDialogClass() const override { return TGraphDialogClass::Raw; }
    void FillHistOptions(THistOptions &options) const override;

private:
    void SetCircleEntries(const QStringList &entries);
    // CircleDiam's own entries, given back when the plot no longer starts
    // from the margin.
    QStringList m_circleEntries;
};

} // namespace zav
