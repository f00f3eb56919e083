#pragma once

#include "graphs/BaseNewGrDialog.h"

class QDoubleSpinBox;

namespace zav {

// The options of two-sample plots: a scatterplot of two variables case by
// case, or a Q-Q plot of two samples' quantiles.
class TScatter2Dialog : public TBaseNewGrDialog {
    Q_OBJECT
public:
    // Shows the options, as a chart being edited has them.
    void LoadScatterOptions(const TScatterOptions &options);
    explicit TScatter2Dialog(QWidget *parent = nullptr);

    TScatterOptions ScatterOptions() const;

    TRadioGroup *GraphType;
    QCheckBox *SubgrSinglePlot;
    QCheckBox *ReverseXY;
    QCheckBox *Scale360;

    QComboBox *DeciPlacesX;
    QComboBox *NumGridLinesX;
    QSpinBox *XLabRot;
    QDoubleSpinBox *MinX;
    QDoubleSpinBox *MaxX;
    QCheckBox *LogScaleX;
    QCheckBox *ManScaleX;

    QComboBox *DeciPlacesY;
    QComboBox *NumGridLinesY;
    QSpinBox *YLabRot;
    QDoubleSpinBox *MinY;
    QDoubleSpinBox *MaxY;
    QCheckBox *LogScaleY;
    QCheckBox *ManScaleY;

    void done(int result) override;

protected:
    void FormShow() override;

private:
    void BuildMainPage();
    void BuildAxesPage();
    void GraphTypeClick();
    void ScaleClick();
    // Lists the linear variables too for the scatterplot, keeping the
    // checks of the variables still listed.
    void ListVariables(bool includeLinear);

    bool m_showing = false;
};

} // namespace zav
