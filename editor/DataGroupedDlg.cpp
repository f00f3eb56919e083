/*
 * Asks the user to confirm that a variable's data are grouped and how wide the groups are, and
 * hands the answer to the data preparation through a callback. InstallGroupedDataDialog registers
 * that callback. Each call builds a fresh dialog, sets the variable name and suggested width, and
 * runs it modally. The explanatory text is filled in when the dialog is shown, because the name is
 * not known at construction.
 */
#include "editor/DataGroupedDlg.h"

#include "base/StrFormat.h"
#include "datamodel/DataPreparation.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

namespace zav {

TDataGroupedDlg::TDataGroupedDlg(QWidget *parent) : TBaseBBDialog(QStringLiteral("DataGroupedDlg"), parent)
{
    setWindowTitle(tr("Confirm Grouped Data"));
    SetHelpContext(46000);
    Label1 = new QLabel(ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(380);
    GrpWidth = new QDoubleSpinBox(ClientArea());
    GrpWidth->setObjectName(QStringLiteral("GrpWidth"));
    GrpWidth->setDecimals(1);
    GrpWidth->setRange(10, 90);
    GrpWidth->setValue(10);
    GrpWidth->setProperty("HelpContext", 238000);
    auto *widthLabel = new QLabel(tr("Group &Width (degrees)"), ClientArea());
    widthLabel->setBuddy(GrpWidth);
    Grouped = new QCheckBox(tr("Data Are &Grouped"), ClientArea());
    Grouped->setObjectName(QStringLiteral("Grouped"));
    Grouped->setChecked(true);
    Grouped->setProperty("HelpContext", 236000);
    auto *layout = new QGridLayout(ClientArea());
    layout->addWidget(Label1, 0, 0, 1, 3);
    layout->addWidget(Grouped, 1, 0);
    layout->addWidget(widthLabel, 1, 1, Qt::AlignRight);
    layout->addWidget(GrpWidth, 1, 2);
}

// Builds the message here because VarName is assigned between construction and exec().
void TDataGroupedDlg::FormShow()
{
    Label1->setText(QString::fromStdString(Format(
        "The data in variable \"%s\" appear to be grouped (i.e. only certain values are recorded, such as 45°, "
        "90° etc., not all possible angles). Please use the options below to confirm if the data are grouped and "
        "the group width.\r\n\r\n(NB: for time variables, one hour equals 15 degrees)",
        VarName)));
    GrpWidth->setMinimum(10);
    // The explanation arrives only now: the dialog grows to show it whole.
    Label1->setMinimumHeight(Label1->heightForWidth(Label1->minimumWidth()));
    // Both layouts are recalculated first, so that sizeHint() below already counts the label's new
    // height. expandedTo then lets the dialog grow but never shrink.
    ClientArea()->layout()->activate();
    layout()->activate();
    resize(sizeHint().expandedTo(size()));
}

void InstallGroupedDataDialog()
{
    // width goes in as the suggestion and comes out as the answer. On Cancel neither reference is
    // written.
    SetGroupedDataDialog([](const std::string &variableName, double &width, bool &grouped) {
        TDataGroupedDlg dialog;
        dialog.VarName = variableName;
        // The spin box holds 10 to 90 with one decimal, so a suggested width of 5 shows, and on OK
        // returns, as 10.
        dialog.GrpWidth->setValue(width);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        width = dialog.GrpWidth->value();
        grouped = dialog.Grouped->isChecked();
        return true;
    });
}

} // namespace zav
