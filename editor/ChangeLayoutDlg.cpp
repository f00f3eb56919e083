/*
 * Offers the two directions of converting a data set's layout and advises which one fits. The
 * constructor builds the controls, and ShowOptions then enables, checks and explains the choices
 * from what the data set reports about its types and subgroups. No data is converted here.
 */
#include "editor/ChangeLayoutDlg.h"

#include "datamodel/Zav2Dat.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zav {

namespace {

// Turns Windows line ends into single line feeds, so that a label breaks each line once.
QString lines(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

constexpr int LabelWidth = 420;

// A wrapped label as tall as its text at the fixed width (the dialog's
// layout does not ask labels for their height at a width).
void FitHeight(QLabel *label)
{
    label->setFixedHeight(label->heightForWidth(LabelWidth));
}

// Radio buttons of one group refuse to be unchecked one by one.
void setChecked(QRadioButton *button, bool checked)
{
    // The order matters: the button can be cleared only while it is not auto-exclusive, and it
    // must rejoin the group afterwards so that the user can still choose just one.
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(true);
}

} // namespace

TChangeLayoutDlg::TChangeLayoutDlg(const TZav2Dat &data, QWidget *parent)
    : TBaseRBDialog(QStringLiteral("ChangeLayoutDlg"), parent), m_data(data)
{
    setWindowTitle(tr("Change data layout"));
    SetHelpContext(272000);
    Label1 = new QLabel(lines("This converts data between the old Zavina ver. 1 format (with sets of observations in "
                              "separate columns) and the new format (with one column of data, plus a subgrouping "
                              "variable to distiguish between the sets of observations). The later format is more "
                              "flexible for most purposes."),
                        ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Consol = new QRadioButton(tr("&Consolidate several columns into one (with subgrouping)"), ClientArea());
    Consol->setObjectName(QStringLiteral("Consol"));
    Unconsol = new QRadioButton(tr("&Separate out subgroups into separate columns"), ClientArea());
    Unconsol->setObjectName(QStringLiteral("Unconsol"));
    Label2 = new QLabel(ClientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    for (QLabel *label : {Label1, Label2}) {
        // Wrapping must be on before ShowOptions measures the labels, or the height found would
        // not allow for the wrapped lines.
        label->setWordWrap(true);
        label->setFixedWidth(LabelWidth);
    }

    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(Label1);
    layout->addWidget(Consol);
    layout->addWidget(Unconsol);
    layout->addWidget(Label2);
    layout->addStretch();
    // Comes last because it sets the state of both buttons and measures both labels, which must
    // already exist.
    ShowOptions();
}

// The options and the advice depend only on the data set, so they are
// settled before the dialog first takes its size.
void TChangeLayoutDlg::ShowOptions()
{
    const bool sameType = m_data.AllSameType();
    const bool subgroups = m_data.HasSubgroupVar();
    // Both buttons can be enabled at once. With variables of one type and a subgroup variable,
    // Separate is the one checked; Consolidate is checked only when there is no subgroup variable.
    // With neither condition met, both are disabled and unchecked, and the last text below says
    // why.
    Consol->setEnabled(sameType);
    Unconsol->setEnabled(subgroups);
    setChecked(Consol, sameType && !subgroups);
    setChecked(Unconsol, subgroups);

    bool bold = false;
    // The cases are tested in this order because subgroups decide the advice before the types do.
    // Bold marks the two texts that carry a warning: separation that cannot be undone for mixed
    // types, and data that cannot be consolidated.
    if (subgroups && m_data.IsSubgroupLayout()) {
        Label2->setText(lines("To separate out the subgroups into separate columns ensure the Separate option is "
                              "selected below and press OK"));
    } else if (subgroups) {
        bold = true;
        Label2->setText(lines("This file has several different types of data, along with a subgrouping variable. "
                              "Zavina can separate all of these out into separate columns, based on the subgroupings, "
                              "but will not be able to reconsolidate the different data types. If this is OK then "
                              "ensure the Separate option is selected below and press OK."));
    } else if (sameType) {
        Label2->setText(lines("To consolidate the data into subgrouping format ensure the Consolidate option is "
                              "selected below and press OK"));
    } else {
        bold = true;
        Label2->setText(lines("Problem consolidating data\r\n\r\nTo consolidate the data into subgrouping format all "
                              "variables must be of the same type. This file has different types of data. Please "
                              "convert all circular variables to the same type and remove all non-circular ones"));
    }
    // The font is settled before the heights are fitted, since bold text is wider and may wrap
    // onto more lines than the plain text would.
    QFont font = Label2->font();
    font.setBold(bold);
    Label2->setFont(font);
    FitHeight(Label1);
    FitHeight(Label2);
}

} // namespace zav
