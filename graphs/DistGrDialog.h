#pragma once

#include "graphs/BaseNewGrDialog.h"

namespace zav {

// The options of probability plots against the uniform or von Mises
// distribution.
class TDistGrDialog : public TBaseNewGrDialog {
    Q_OBJECT
public:
    // Shows the options, as a chart being edited has them.
    void LoadDistOptions(const TDistOptions &options);
    explicit TDistGrDialog(QWidget *parent = nullptr);

    TDistOptions DistOptions() const;

    QCheckBox *SubgrSinglePlot;
    TRadioGroup *DistType;
    QComboBox *NumGridLines;
    TRadioGroup *ExtAxesBox;
    QComboBox *DeciPlacesX;
    QSpinBox *XLabRot;
    QComboBox *DeciPlacesY;
    QSpinBox *YLabRot;

protected:
    void FormShow() override;

private:
    void DistTypeClick();
};

} // namespace zav
