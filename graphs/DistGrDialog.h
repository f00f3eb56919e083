#pragma once

#include "graphs/BaseNewGrDialog.h"

namespace zav {

// What the distribution plot options hand to their builder, beside the
// common options.
struct TDistOptions : TGraphOptions {
    bool SubgrSinglePlot = false;
    int DistType = 0; // 0 uniform, 1 von Mises
    int NumGridLines = 0;
    int ExtAxesBox = 0; // 1 extended uniform axes
    int DeciPlacesX = 0;
    int DeciPlacesY = 0;
    int XLabRot = 0;
    int YLabRot = 0;
};

// The options of probability plots against the uniform or von Mises
// distribution.
class TDistGrDialog : public TBaseNewGrDialog {
    Q_OBJECT
public:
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
