/*
 * Builds the option dialogs for statistics, multisample tests and correlations on top of a common
 * selection dialog. The constructors create the controls, register them with StoreOption under
 * their storage names and connect the handlers that enable dependent controls. When a dialog is
 * shown, the base class goes first, and the dialog then adjusts its controls to the current data
 * and runs those handlers once. Choices() finally copies the controls into a plain structure that
 * does not refer to the widgets.
 */
#include "app/AnalysisDialogs.h"

#include "datamodel/ui/RadioGroup.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavConsts.h"
#include "foundation/PlxIniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

namespace {

// The state is set before the caller connects any signal, so creating a button does not run its
// handler.
template <typename Button>
Button *MakeButton(const QString &name, const QString &caption, bool checked, QWidget *parent)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(name);
    button->setChecked(checked);
    return button;
}

QCheckBox *MakeCheck(const QString &name, const QString &caption, bool checked, QWidget *parent)
{
    return MakeButton<QCheckBox>(name, caption, checked, parent);
}

// Decimals and range come before the value because Qt rounds and clamps a value as it is set.
// Under the default maximum of 99.99, a start value of 200 would become 99.99.
QDoubleSpinBox *MakeSpin(const QString &name, int decimals, double step, double low, double high, double value,
                         QWidget *parent)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    spin->setDecimals(decimals);
    spin->setSingleStep(step);
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

// Reads the buddy's parent and object name, so the buddy must have both by now; ExpMean, for
// example, yields ExpMeanLabel. The buddy link makes the caption's & shortcut move the focus to
// the control.
QLabel *MakeLabel(const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, buddy->parentWidget());
    label->setObjectName(buddy->objectName() + QStringLiteral("Label"));
    label->setBuddy(buddy);
    return label;
}

// Variables are numbered from 1. The dynamic_cast passes over those that are not circular.
bool HasGroupedCircularData(const TZav2Dat &data)
{
    for (int32_t v = 1; v <= data.GetVariableCount(); ++v)
        if (auto *circular = dynamic_cast<TZavCircular *>(data.GetVariable(v)); circular && circular->IsGrouped())
            return true;
    return false;
}

// The class width of the first grouped variable that may be grouped; 0
// when there is none.
double FirstGroupWidth(const TZav2Dat &data)
{
    for (int32_t v = 1; v <= data.GetVariableCount(); ++v)
        if (auto *circular = dynamic_cast<TZavCircular *>(data.GetVariable(v));
            circular && IsGroupableType(circular->VarType) && circular->IsGrouped())
            return circular->GetGroupWidth();
    return 0;
}

// The page is hidden, not removed, and is looked up by its widget so that the tab order does not
// matter.
void HideOptionsPage(TBaseNewSelDialog &dialog)
{
    dialog.AdvOfficePager1->setTabVisible(dialog.AdvOfficePager1->indexOf(dialog.OptPage), false);
}

} // namespace

// --- TStatDialog

TStatDialog::TStatDialog(QWidget *parent) : TBaseNewSelDialog(QStringLiteral("StatDialog"), tr("Statistics"), parent)
{
    QWidget *page = MainPage;
    MeanAng = MakeCheck(QStringLiteral("MeanAng"), tr("&Mean Angle"), true, page);
    LenVect = MakeCheck(QStringLiteral("LenVect"), tr("&Length of Vector (r)"), true, page);
    Conc = MakeCheck(QStringLiteral("Conc"), tr("&Concentration"), true, page);
    Variance = MakeCheck(QStringLiteral("Variance"), tr("V&ariance"), true, page);
    StdDev = MakeCheck(QStringLiteral("StdDev"), tr("Standard &Deviation"), true, page);
    StdErr = MakeCheck(QStringLiteral("StdErr"), tr("Standard &Error"), false, page);
    ConfInt = MakeCheck(QStringLiteral("ConfInt"), tr("Confidence &Intervals"), false, page);
    MedianAng = MakeCheck(QStringLiteral("MedianAng"), tr("Media&n Angle"), false, page);
    Rayl = MakeCheck(QStringLiteral("Rayl"), tr("&Rayleigh Uniformity Test"), true, page);
    RaoSpace = MakeCheck(QStringLiteral("RaoSpace"), tr("Rao's &Spacing"), true, page);
    WatsonsU2 = MakeCheck(QStringLiteral("WatsonsU2"), tr("&Watson's U²"), false, page);
    Kuipers = MakeCheck(QStringLiteral("Kuipers"), tr("&Kuiper's"), false, page);
    ChiSq = MakeCheck(QStringLiteral("ChiSq"), tr("Chi S&quared"), false, page);
    VTest = MakeCheck(QStringLiteral("VTest"), tr("&V Test"), false, page);
    ExpMean = MakeSpin(QStringLiteral("ExpMean"), 2, 0.1, 0, 360, 0, page);
    ExpMeanLabel = MakeLabel(tr("E&xpected Mean"), ExpMean);
    WatsonDist = new QComboBox(page);
    WatsonDist->setObjectName(QStringLiteral("WatsonDist"));
    // The items must follow the numeric order of the distribution constants, because Choices()
    // compares the current index with tdVonMises directly.
    WatsonDist->addItem(QString::fromUtf8(DistributionNames[tdUniform]));
    WatsonDist->addItem(QString::fromUtf8(DistributionNames[tdVonMises]));
    WatsonDist->setCurrentIndex(0);
    WatsonDistLabel = MakeLabel(tr("&Test distribution"), WatsonDist);

    auto *layout = new QGridLayout(page);
    // The order of these arrays is the order on screen. VTest is last so that the expected mean,
    // its parameter, stands directly below it.
    const QCheckBox *statistics[] = {MeanAng, LenVect, Conc, Variance, StdDev, StdErr, ConfInt, MedianAng};
    const QCheckBox *tests[] = {Rayl, RaoSpace, WatsonsU2, Kuipers, ChiSq, VTest};
    int row = 0;
    for (const QCheckBox *box : statistics)
        layout->addWidget(const_cast<QCheckBox *>(box), row++, 0);
    row = 0;
    for (const QCheckBox *box : tests)
        layout->addWidget(const_cast<QCheckBox *>(box), row++, 1, 1, 2);
    layout->addWidget(ExpMeanLabel, row, 1);
    layout->addWidget(ExpMean, row++, 2);
    layout->addWidget(WatsonDistLabel, row, 1);
    layout->addWidget(WatsonDist, row++, 2);
    // Both columns end at row 7: eight statistics on the left, six tests and two parameter rows on
    // the right. The stretch goes to row 8 and takes the spare height below them.
    layout->setRowStretch(std::max(row, 8), 1);
    SetPageHelpContext(MainPage, 601);
    HideOptionsPage(*this);

    // Each option has a storage name and the Qt property that holds its value, here Checked and
    // checked.
    for (QCheckBox *box : {MeanAng, MedianAng, LenVect, Conc, Variance, StdDev, StdErr, ConfInt, Rayl, VTest,
                           RaoSpace, WatsonsU2, Kuipers, ChiSq})
        StoreOption(box, QStringLiteral("Checked"), "checked");
    StoreOption(WatsonDist, QStringLiteral("ItemIndex"), "currentIndex");
    StoreOption(ExpMean, QStringLiteral("FloatValue"), "value");

    connect(VTest, &QCheckBox::toggled, this, &TStatDialog::VTestClick);
    connect(WatsonsU2, &QCheckBox::toggled, this, &TStatDialog::WatsonsU2Click);
    // Shares the handler with Watson's U² because either test makes use of the distribution.
    connect(Kuipers, &QCheckBox::toggled, this, &TStatDialog::WatsonsU2Click);
}

void TStatDialog::FormShow()
{
    TBaseNewSelDialog::FormShow();
    // Remembered before the box may be cleared below, so that FormClose can save the user's
    // setting instead of the forced one.
    ChiSqWasChecked = ChiSq->isChecked();
    // Without current data this is false too, and the chi-squared box is switched off.
    HasGroupedData = CurrentData && HasGroupedCircularData(*CurrentData);
    if (!HasGroupedData) {
        ChiSq->setChecked(false);
        ChiSq->setEnabled(false);
    }
    // Called directly because toggled is emitted only when a box changes; a state equal to the
    // initial one would leave the dependent controls unadjusted.
    VTestClick();
    WatsonsU2Click();
}

// The write follows the base class call so that it has the last word on this key. If the box was
// ticked on opening and then cleared for want of grouped data, accepting saves 1. Cancelling
// writes nothing here. The key joins the box's object name and its storage name, so renaming
// either must be matched here.
void TStatDialog::FormClose(int result)
{
    TBaseNewSelDialog::FormClose(result);
    // The box was only switched off for want of grouped data: keep the
    // user's own choice for the next time.
    if (result == QDialog::Accepted && !HasGroupedData && AppSettings)
        AppSettings->WriteInteger(StorageSection().toStdString(), "ChiSq_Checked", ChiSqWasChecked ? 1 : 0);
}

void TStatDialog::VTestClick()
{
    ExpMean->setEnabled(VTest->isChecked());
    ExpMeanLabel->setEnabled(VTest->isChecked());
}

void TStatDialog::WatsonsU2Click()
{
    const bool enabled = WatsonsU2->isChecked() || Kuipers->isChecked();
    WatsonDist->setEnabled(enabled);
    WatsonDistLabel->setEnabled(enabled);
}

// Copies the controls as they stand. A chi-squared box switched off by FormShow is also unchecked,
// so it comes out as false.
TStatChoices TStatDialog::Choices() const
{
    TStatChoices choices;
    choices.Sel = SelChoices();
    TStatPageOptions &boxes = choices.Page;
    boxes.MeanAng = MeanAng->isChecked();
    boxes.LenVect = LenVect->isChecked();
    boxes.Conc = Conc->isChecked();
    boxes.Variance = Variance->isChecked();
    boxes.StdDev = StdDev->isChecked();
    boxes.StdErr = StdErr->isChecked();
    boxes.ConfInt = ConfInt->isChecked();
    boxes.MedianAng = MedianAng->isChecked();
    boxes.Rayl = Rayl->isChecked();
    boxes.RaoSpace = RaoSpace->isChecked();
    boxes.WatsonsU2 = WatsonsU2->isChecked();
    boxes.Kuipers = Kuipers->isChecked();
    boxes.ChiSq = ChiSq->isChecked();
    boxes.VTest = VTest->isChecked();
    // The expected mean is passed on twice: as text, just as the control displays it, and below as
    // a number for the calculation.
    boxes.ExpMean = ExpMean->text().toStdString();
    // Filled by position, so this order must match the field order of the options structure. A
    // swapped pair of flags would still compile.
    choices.Options = {boxes.MedianAng, boxes.Rayl,    boxes.VTest, boxes.RaoSpace,
                       boxes.WatsonsU2, boxes.Kuipers, boxes.ChiSq};
    choices.ExpMean = ExpMean->value();
    // Any other index, including -1 for no selection, gives the uniform distribution.
    choices.TestDist = WatsonDist->currentIndex() == tdVonMises ? tdVonMises : tdUniform;
    return choices;
}

// --- TPairTestDialog

TPairTestDialog::TPairTestDialog(QWidget *parent)
    : TBaseNewSelDialog(QStringLiteral("PairTestDialog"), tr("Multisample Tests"), parent)
{
    auto *testBox = new QGroupBox(tr("Choose test type"), MainPage);
    testBox->setObjectName(QStringLiteral("TestGroup"));
    FTest = MakeButton<QRadioButton>(QStringLiteral("FTest"), tr("Watson-Williams &F-Test"), true, testBox);
    ChiSq = MakeButton<QRadioButton>(QStringLiteral("ChiSq"), tr("&Chi-Squared Test"), false, testBox);
    MWWTest = MakeButton<QRadioButton>(QStringLiteral("MWWTest"), tr("&Mardia-Watson-Wheeler Test"), false, testBox);
    WatsonU2 = MakeButton<QRadioButton>(QStringLiteral("WatsonU2"), tr("Watson &U²"), false, testBox);
    auto *testLayout = new QVBoxLayout(testBox);
    // The buttons share a parent, which makes them mutually exclusive in Qt. A change therefore
    // emits toggled twice, once for the button going off and once for the one going on; testing
    // checked reacts to the second alone. While options are loading the handler is skipped, and
    // FormShow calls it afterwards.
    for (QRadioButton *button : {FTest, ChiSq, MWWTest, WatsonU2}) {
        testLayout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked && !IsLoading())
                FTestClick();
        });
    }
    // The captions must stay in the order of ttPairwise and ttMultisample, since the item index is
    // compared with those constants.
    TestType = NamedRadioGroup(QStringLiteral("TestType"), tr("Calculate tests as:"),
                               {tr("&Pairwise"), tr("Mul&tisample")}, 1, MainPage);
    TestType->SetItemIndex(ttPairwise);
    // Remembers the user's selection so that FTestClick can bring it back after Watson U² has
    // forced pairwise.
    connect(TestType, &TRadioGroup::Clicked, this, [this](int index) { LastTestType = index; });
    auto *mainLayout = new QVBoxLayout(MainPage);
    mainLayout->addWidget(testBox);
    mainLayout->addWidget(TestType);
    mainLayout->addStretch();

    auto *chiBox = new QGroupBox(tr("Chi-squared options"), OptPage);
    chiBox->setObjectName(QStringLiteral("ChiOptionsGroup"));
    CWidth = MakeSpin(QStringLiteral("CWidth"), 1, 0.5, 1, 90, 10, chiBox);
    CWidthLabel = MakeLabel(tr("&Class Width (degrees)"), CWidth);
    DropZero = MakeCheck(QStringLiteral("DropZero"), tr("&Drop Classes with 0 Observations"), false, chiBox);
    auto *chiLayout = new QGridLayout(chiBox);
    chiLayout->addWidget(CWidthLabel, 0, 0);
    chiLayout->addWidget(CWidth, 0, 1);
    chiLayout->addWidget(DropZero, 1, 0, 1, 2);
    auto *optLayout = new QVBoxLayout(OptPage);
    optLayout->addWidget(chiBox);
    optLayout->addStretch();
    SetPageHelpContext(MainPage, 57000);
    SetPageHelpContext(OptPage, 57001);

    StoreOption(FTest, QStringLiteral("Checked"), "checked");
    StoreOption(ChiSq, QStringLiteral("Checked"), "checked");
    StoreOption(DropZero, QStringLiteral("Checked"), "checked");
    StoreOption(MWWTest, QStringLiteral("Checked"), "checked");
    StoreOption(TestType, QStringLiteral("ItemIndex"), "ItemIndex");
    StoreOption(WatsonU2, QStringLiteral("Checked"), "checked");
    StoreOption(CWidth, QStringLiteral("FloatValue"), "value");
}

void TPairTestDialog::FormShow()
{
    TBaseNewSelDialog::FormShow();
    // Must come after the base class call and before FTestClick, which copies LastTestType back
    // into the group and would otherwise overwrite the selection with an old value.
    LastTestType = TestType->ItemIndex();
    if (CurrentData)
        if (const double width = FirstGroupWidth(*CurrentData); width > 0)
            CWidth->setValue(width);
    FTestClick();
}

// Adjusts the controls to the selected test: the chi-squared options follow their button, and
// Watson U² is held to pairwise. With multisample selected, choosing Watson U² stores that
// selection and shows pairwise; choosing the F test then restores multisample.
void TPairTestDialog::FTestClick()
{
    const bool chiSquared = ChiSq->isChecked();
    for (QWidget *widget : std::initializer_list<QWidget *>{CWidth, CWidthLabel, DropZero})
        widget->setEnabled(chiSquared);
    if (WatsonU2->isChecked()) {
        // While the group is disabled it shows the forced pairwise setting, so a repeated call
        // must not store that as the user's choice.
        if (TestType->isEnabled())
            LastTestType = TestType->ItemIndex();
        TestType->setEnabled(false);
        TestType->SetItemIndex(ttPairwise);
    } else {
        TestType->SetItemIndex(LastTestType);
        TestType->setEnabled(true);
    }
}

// The F test has no branch of its own: Kind then keeps the value that TPairTestChoices starts
// with. The class width and DropZero are copied for any test, even while their controls are
// disabled.
TPairTestChoices TPairTestDialog::Choices() const
{
    TPairTestChoices choices;
    choices.Sel = SelChoices();
    if (ChiSq->isChecked())
        choices.Kind = ptkChiSquare;
    else if (MWWTest->isChecked())
        choices.Kind = ptkMardiaWatsonWheeler;
    else if (WatsonU2->isChecked())
        choices.Kind = ptkWatsonU2;
    choices.TestType = TestType->ItemIndex() == ttMultisample ? ttMultisample : ttPairwise;
    choices.ClassWidth = CWidth->value();
    choices.DropZero = DropZero->isChecked();
    return choices;
}

// --- TCorrDialog

TCorrDialog::TCorrDialog(QWidget *parent) : TBaseNewSelDialog(QStringLiteral("CorrDialog"), tr("Correlations"), parent)
{
    CircCircCorrel =
        MakeButton<QRadioButton>(QStringLiteral("CircCircCorrel"), tr("&Circular-Circular Correlation"), true, MainPage);
    CircLinCorrel =
        MakeButton<QRadioButton>(QStringLiteral("CircLinCorrel"), tr("Circular-&Linear Correlation"), false, MainPage);
    CalcProb = MakeCheck(QStringLiteral("CalcProb"), tr("Calc. jackknifed &probabilities"), false, MainPage);
    auto *layout = new QVBoxLayout(MainPage);
    layout->addWidget(CircCircCorrel);
    layout->addWidget(CircLinCorrel);
    layout->addWidget(CalcProb);
    layout->addStretch();
    // Reacts to the button being switched on, so one change refills the variable list once.
    for (QRadioButton *button : {CircCircCorrel, CircLinCorrel})
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked && !IsLoading())
                CircCircCorrelClick();
        });
    SetPageHelpContext(MainPage, 58000);
    HideOptionsPage(*this);

    StoreOption(CircCircCorrel, QStringLiteral("Checked"), "checked");
    StoreOption(CircLinCorrel, QStringLiteral("Checked"), "checked");
    StoreOption(CalcProb, QStringLiteral("Checked"), "checked");
}

// Runs the handler directly so that the variable list fits the selected correlation even if no
// button has changed.
void TCorrDialog::FormShow()
{
    TBaseNewSelDialog::FormShow();
    CircCircCorrelClick();
}

void TCorrDialog::CircCircCorrelClick()
{
    // Set before FillVarList so that the list is refilled under the new setting; the group
    // variable check then works on the new list.
    SetIncludeLinear(CircLinCorrel->isChecked());
    // Disabling leaves the tick in place, so it is still there when the user returns to
    // circular-circular.
    CalcProb->setEnabled(CircCircCorrel->isChecked());
    FillVarList();
    UpdateGroupVarCheck();
}

TCorrChoices TCorrDialog::Choices() const
{
    TCorrChoices choices;
    choices.Sel = SelChoices();
    choices.Kind = CircLinCorrel->isChecked() ? ptkCircLinCorrelation : ptkCircCircCorrelation;
    choices.CalcProb = CalcProb->isChecked();
    return choices;
}

} // namespace zav
