#pragma once

#include "app/ResultsWin.h"
#include "datamodel/ui/BaseNewSelDialog.h"
#include "stats/BasicStats.h"
#include "stats/PairTestList.h"

#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;

namespace zav {

// The statistics command's choices: the samples, what each calculates,
// and what the page shows.
struct TStatChoices {
    TSelChoices Sel;
    TStatPageOptions Page;
    TStatOptions Options;
    // Expected mean of the V test, degrees.
    double ExpMean = 0;
    TTestDist TestDist = tdUniform;
};

// Calculate tests as: one test per pair of samples, or one over all.
enum TPairTestType : int { ttPairwise = 0, ttMultisample = 1 };

struct TPairTestChoices {
    TSelChoices Sel;
    TPairTestKind Kind = ptkWatsonWilliams;
    TPairTestType TestType = ttPairwise;
    double ClassWidth = 10;
    bool DropZero = false;
};

struct TCorrChoices {
    TSelChoices Sel;
    TPairTestKind Kind = ptkCircCircCorrelation;
    bool CalcProb = false;
};

// "Statistics": the descriptive statistics and one-sample tests to
// calculate. The one-sample chi-squared test needs grouped data: without
// any, its box is off and disabled, and the user's earlier choice is what
// stays stored.
class TStatDialog : public TBaseNewSelDialog {
    Q_OBJECT
public:
    explicit TStatDialog(QWidget *parent = nullptr);

    QCheckBox *MeanAng, *LenVect, *Conc, *Variance, *StdDev, *StdErr, *ConfInt, *MedianAng;
    QCheckBox *Rayl, *RaoSpace, *WatsonsU2, *Kuipers, *ChiSq, *VTest;
    QLabel *ExpMeanLabel;
    QDoubleSpinBox *ExpMean;
    QLabel *WatsonDistLabel;
    QComboBox *WatsonDist;

    bool ChiSqWasChecked = false;
    bool HasGroupedData = false;

    TStatChoices Choices() const;

protected:
    void FormShow() override;
    void FormClose(int result) override;

private:
    void VTestClick();
    void WatsonsU2Click();
};

// "Multisample Tests": which test, pairwise or over all samples, and the
// chi-squared classes. Watson's U² runs pairwise only; the choice made for
// the other tests comes back when one of them is chosen again.
class TPairTestDialog : public TBaseNewSelDialog {
    Q_OBJECT
public:
    explicit TPairTestDialog(QWidget *parent = nullptr);

    QRadioButton *FTest, *ChiSq, *MWWTest, *WatsonU2;
    TRadioGroup *TestType;
    QLabel *CWidthLabel;
    QDoubleSpinBox *CWidth;
    QCheckBox *DropZero;

    // The pairwise/multisample choice made for the tests that offer it.
    int LastTestType = 0;

    TPairTestChoices Choices() const;

protected:
    void FormShow() override;

private:
    void FTestClick();
};

// "Correlations": circular-circular, or circular-linear (the list then
// offers the linear variables too), with jackknifed probabilities.
class TCorrDialog : public TBaseNewSelDialog {
    Q_OBJECT
public:
    explicit TCorrDialog(QWidget *parent = nullptr);

    QRadioButton *CircCircCorrel, *CircLinCorrel;
    QCheckBox *CalcProb;

    TCorrChoices Choices() const;

protected:
    void FormShow() override;

private:
    void CircCircCorrelClick();
};

} // namespace zav
