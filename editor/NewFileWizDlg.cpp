/*
 * Leads the user through a branching set of pages and gathers the answers into one plain structure
 * for building a data set. The constructor creates all the pages at once; nextId() then picks the
 * route from the current answers, and validateCurrentPage() checks the total variable count on the
 * last page. The counts are restored from the settings on first show and stored after a successful
 * Finish. Radio button positions serve as codes throughout, so the item lists, the lookup tables
 * and the switches must keep the same order.
 */
#include "editor/NewFileWizDlg.h"

#include "base/Exceptions.h"
#include "datamodel/DataSetLimits.h"
#include "datamodel/ZavVarType.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/SettingsFallback.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace zav {

namespace {

// Settings section that RestoreCounts() reads and StoreCounts() writes; changing it loses the
// counts kept so far.
constexpr const char *Section = "NewFileWizDlg";
constexpr int MaxCount = 2000000000;
// Position of "Dates" in the PrimaryDataType list. Both nextId() and DataTypeCode() depend on it,
// so it must move with that item.
constexpr int DatesItem = 4;

// Made without a parent: adding the label to a page's layout hands it to the page. The same holds
// for the widgets from Count() and Memo().
QLabel *Text(const char *name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

// The object name is also the stem of the settings key: "NumCols" is kept as "NumCols_Value".
// Renaming a box therefore drops its stored value.
QSpinBox *Count(const char *name, int value)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setRange(1, MaxCount);
    spin->setValue(value);
    return spin;
}

QPlainTextEdit *Memo(const char *name)
{
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(QLatin1String(name));
    return memo;
}

// A count with its label, then the memo of labels under its own label.
void AddCountAndLabels(QVBoxLayout *layout, const QString &countCaption, QSpinBox *count,
                       const QString &labelsCaption, QPlainTextEdit *memo)
{
    auto *form = new QFormLayout;
    auto *countLabel = new QLabel(countCaption);
    countLabel->setBuddy(count);
    form->addRow(countLabel, count);
    layout->addLayout(form);
    auto *memoLabel = new QLabel(labelsCaption);
    memoLabel->setBuddy(memo);
    layout->addWidget(memoLabel);
    layout->addWidget(memo);
}

// Blank lines count, so that a label keeps its line position: "A", an empty line and "B" give
// three entries, the middle one empty. A line break at the very end adds one more empty entry.
std::vector<std::string> Lines(const QPlainTextEdit *memo)
{
    std::vector<std::string> lines;
    const QString text = memo->toPlainText();
    // Splitting an empty text would give one empty string; an untouched memo must give no labels
    // at all.
    if (text.isEmpty())
        return lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    return lines;
}

// The circular type of a primary data type position and a date entry position.
int DataTypeCode(int primary, int dateType)
{
    // Follows the item order of PrimaryDataType. The 0 at position 4 only fills the place of
    // "Dates", which is handled before this table is read.
    static constexpr int Primary[] = {vtAngles, vtAxial, vtCompass, vtTime, 0, vtCircProport, vtCircPercent};
    static constexpr int Dates[] = {vtDate, vtDayOfWeek, vtMonthOfYear, vtWeekOfYear, vtDayOfYear};
    // Only dates look at the second position: primary 4 with dateType 1 gives vtDayOfWeek, and
    // with -1 (none chosen) falls back to vtDate. Primary 2 gives vtCompass whatever dateType
    // holds.
    if (primary == DatesItem)
        return dateType >= 0 && dateType < 5 ? Dates[dateType] : vtDate;
    return primary >= 0 && primary < 7 ? Primary[primary] : vtAngles;
}

// Shared by the two closing pages, which each have a title box of their own; tr() is applied where
// the text is shown.
const char *const TitleText =
    "You can give the entire file a title to identify the source of the data. The title can be entered in the "
    "box below.";

} // namespace

// Draws the picture afresh on each call, and AddPage() calls it for each page. A QPixmap needs a
// running GUI application, so this cannot serve a static initializer.
QPixmap WizardPicture()
{
    QPixmap picture(140, 320);
    picture.fill(QColor(0x1F, 0x4E, 0x79));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(70, 110);
    painter.setPen(QPen(QColor(0xDD, 0xE8, 0xF3), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 55, 55);
    painter.drawEllipse(centre, 30, 30);
    // Petals of a rose diagram: one per class, lengths of a small sample.
    static constexpr double Lengths[] = {50, 28, 18, 34, 46, 22, 14, 30};
    painter.setBrush(QColor(0xF2, 0xA9, 0x3B));
    painter.setPen(QPen(QColor(0x7A, 0x4A, 0x10), 1));
    for (int i = 0; i < 8; ++i) {
        QPainterPath petal;
        petal.moveTo(centre);
        // A square around the centre with a side of twice the length, so that the arc's radius is
        // the petal's length: 50 gives a box of 100 by 100.
        const QRectF box(centre.x() - Lengths[i], centre.y() - Lengths[i], 2 * Lengths[i], 2 * Lengths[i]);
        // Qt measures angles counterclockwise from three o'clock, so 90 points up and subtracting
        // 45 per petal goes clockwise. Petal 0 spans 70 to 110 degrees, petal 2 spans -20 to 20
        // and points right. A width of 40 in steps of 45 leaves gaps of 5 degrees.
        petal.arcTo(box, 90 - i * 45 - 20, 40);
        petal.closeSubpath();
        painter.drawPath(petal);
    }
    painter.setPen(QColor(0xDD, 0xE8, 0xF3));
    // The painter hands out its font as a read-only reference; the copy takes effect only through
    // setFont() below.
    QFont font = painter.font();
    font.setPointSize(11);
    font.setBold(true);
    painter.setFont(font);
    // The outer ring ends at 110 + 55 = 165, so the text, from 200 down, stays clear of it.
    painter.drawText(QRectF(0, 200, 140, 40), Qt::AlignCenter, QStringLiteral("Zavina"));
    return picture;
}

// Only the counts on the chosen route enter the sum, as the structure also carries those of
// skipped pages. With vectors, 1 linear variable, 2 circular ones and 3 subgrouping variables give
// 6; with AddSubgroups off the same counts give 3.
int64_t TNewFileWizardChoice::VariableCount() const
{
    const int64_t groups = AddSubgroups ? NumGroupVar : 0;
    switch (DataOrg) {
    // Widened before adding: two counts of 2000000000 make 4000000000, which would overflow 32
    // bits.
    case 0: return int64_t{NumCols} + groups;
    case 1: return int64_t{NumLinVar} + NumDataColsLin + groups;
    default: return int64_t{NumVars} + groups;
    }
}

// Each page is built here even if the route may skip it, because Choice(), RestoreCounts() and
// StoreCounts() read widgets from all of them without null checks.
TNewFileWizDlg::TNewFileWizDlg(QWidget *parent) : QWizard(parent)
{
    setObjectName(QStringLiteral("NewFileWizDlg"));
    setWindowTitle(tr("New File Wizard"));
    SetUpButtons();
    AddStartPage();
    AddDatePage();
    AddSubgroupsPage();
    AddNameGroupsPage();
    AddCircVectPage();
    AddNameCircPage();
    AddNameCircVectPage();
    AddFinishComplexPage();
    AddFinishPage();
    // The route starts here and goes on by nextId(), so the order of the Add calls above does not
    // decide the order of the pages.
    setStartId(StartPage);
    resize(620, 420);
}

// Classic pages with the expert-mode button at the left of the row.
void TNewFileWizDlg::SetUpButtons()
{
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveCustomButton1, true);
    // Back stays in the row on the first page, disabled, so the buttons do not shift when the user
    // moves on.
    setOption(QWizard::NoBackButtonOnStartPage, false);
    setButtonText(QWizard::BackButton, tr("< &Back"));
    setButtonText(QWizard::NextButton, tr("&Next >"));
    setButtonText(QWizard::FinishButton, tr("&Finish"));
    setButtonText(QWizard::CancelButton, tr("Cancel"));
    setButtonText(QWizard::CustomButton1, tr("Switch to expert mode"));
    button(QWizard::CustomButton1)->setObjectName(QStringLiteral("ExpertButton"));
    // The stretch after the custom button pushes the others to the right. A button left out of
    // this list is not shown.
    setButtonLayout({QWizard::CustomButton1, QWizard::Stretch, QWizard::BackButton, QWizard::NextButton,
                     QWizard::FinishButton, QWizard::CancelButton});
    // The signal passes the button's number, ignored here because CustomButton1 is the only custom
    // button switched on.
    connect(this, &QWizard::customButtonClicked, this, [this] { done(SwitchToExpert); });
}

// A page with the wizard's picture, its layout for the caller to fill.
QVBoxLayout *TNewFileWizDlg::AddPage(TPage id, const char *name)
{
    auto *p = new QWizardPage;
    p->setObjectName(QLatin1String(name));
    p->setPixmap(QWizard::WatermarkPixmap, WizardPicture());
    // The wizard takes ownership of the page and files it under the id, which is what nextId()
    // returns.
    setPage(id, p);
    // Built on the page, the layout installs itself there, and widgets added to it later become
    // the page's children.
    return new QVBoxLayout(p);
}

// The welcome and the primary data type.
void TNewFileWizDlg::AddStartPage()
{
    QVBoxLayout *start = AddPage(StartPage, "StartPage");
    start->addWidget(Text("Label3", tr("Welcome to the Zavina file creation wizard. This will guide you through the "
                                       "steps of setting up a new  data file. Answer each question and press the "
                                       "\"Next\" button. You can press the \"Back\" button to go back to the "
                                       "previous question.\r\n \r\nFirst we need to know the main type of circular "
                                       "data you are analyzing. You can later choose to have other types of data "
                                       "included as well.")));
    // The order must match the Primary table in DataTypeCode() and the DatesItem position; a new
    // item in the middle would shift the type codes.
    PrimaryDataType = NamedRadioGroup(QStringLiteral("PrimaryDataType"), tr("What is your primary data type?"),
                                      {tr("&Angles (uni-directional, 0-360°)"), tr("A&xial (bi-directional angles)"),
                                       tr("&Compass directions"), tr("&Time "), tr("&Dates"),
                                       tr("&Proportion of circle (0-1)"), tr("P&ercentage of circle (0-100)")});
    PrimaryDataType->SetItemIndex(0);
    start->addWidget(PrimaryDataType);
}

// How dates will be entered.
void TNewFileWizDlg::AddDatePage()
{
    QVBoxLayout *date = AddPage(DatePage, "DatePage");
    date->addWidget(Text("Label4", tr("How will the dates be entered? You can enter them as full dates (e.g. "
                                      "06/05/2001); these can later be summarized into circular data (e.g. day of "
                                      "week) for circular analysis. \r\n \r\nAlternatively, you can directly enter "
                                      "the circular date data (such as day of week or month of year).")));
    // These positions index the Dates table in DataTypeCode(). They count only while "Dates" is
    // the primary type, even though a choice made here survives going back and changing that type.
    DateType = NamedRadioGroup(QStringLiteral("DateType"), tr("How will dates be entered?"),
                               {tr("Full dates "), tr("Day of the week"), tr("Month of the year"),
                                tr("Week of the year"), tr("Day of the year")});
    DateType->SetItemIndex(0);
    date->addWidget(DateType);
    date->addStretch();
}

// Whether subgrouping variables are added.
void TNewFileWizDlg::AddSubgroupsPage()
{
    QVBoxLayout *subgroups = AddPage(SubgroupsPage, "SubgroupsPage");
    subgroups->addWidget(Text(
        "Label10",
        tr("How are your data organized? You can have one or more columns of circular data, each from different "
           "groups. Statistics and graphs are then calculated separately for each. (Zavina ver. 1 method).\r\n "
           "\r\nOr you can have one or more subgrouping variables associated with your circular data. You can then "
           "choose to analyze all data together or subgrouped in different ways.\r\n \r\nDo you wish to add "
           "subgrouping variables?")));
    // Left unchecked, nextId() passes over the page with the number and labels, and
    // VariableCount() adds nothing for them.
    AddSubgroups = new QCheckBox(tr("Add subgrouping variables"));
    AddSubgroups->setObjectName(QStringLiteral("AddSubgroups"));
    subgroups->addWidget(AddSubgroups);
    subgroups->addStretch();
}

// The number and labels of the subgrouping variables.
void TNewFileWizDlg::AddNameGroupsPage()
{
    QVBoxLayout *nameGroups = AddPage(NameGroupsPage, "NameGroupsPage");
    nameGroups->addWidget(Text("Label7", tr("Now please tell me how many subgrouping variables you have. Once you "
                                            "have set the number you can use the box below to type in the labels "
                                            "for each variable.")));
    // Holds at least 1 even when its page is never visited, so a reader must look at AddSubgroups,
    // not at this count, to know whether there are subgrouping variables.
    NumGroupVar = Count("NumGroupVar", 1);
    GroupLabels = Memo("GroupLabels");
    AddCountAndLabels(nameGroups, tr("Number of sub&grouping variables:"), NumGroupVar,
                      tr("&Labels (one per line):"), GroupLabels);
}

// Circular data, vectors or a more complex structure.
void TNewFileWizDlg::AddCircVectPage()
{
    QVBoxLayout *circVect = AddPage(CircVectPage, "CircVectPage");
    circVect->addWidget(Text(
        "Label11",
        tr("Are your data vectors? Many studies just record circular data (e.g. the angle or compass direction of "
           "something, the time of day, or the date).\r\n \r\nOther data will include a second length element. "
           "This might be distance something has travelled in a direction, or the speed (such as wind speed as "
           "well as direction).\r\n \r\nIf your data are just circular choose the first option below. If they are "
           "vectors choose the second.")));
    // The positions 0, 1 and 2 become DataOrg in the result, and nextId() and VariableCount()
    // branch on the same numbers.
    DataOrg = NamedRadioGroup(QStringLiteral("DataOrg"), tr("Data"),
                              {tr("&Circular data only"), tr("&Vector data (angle and length/distance)"),
                               tr("More comple&x structure")});
    DataOrg->SetItemIndex(0);
    circVect->addWidget(DataOrg);
    circVect->addStretch();
}

// The number and labels of the circular columns.
void TNewFileWizDlg::AddNameCircPage()
{
    QVBoxLayout *nameCirc = AddPage(NameCircPage, "NameCircPage");
    nameCirc->addWidget(Text(
        "Label16",
        tr("Now please tell me how many separate columns of circular data you wish to have. Remember that "
           "statistics and graphs will be calculated separately for each column. Also, you can statistically "
           "compare the different columns to each other.\r\n \r\nOnce you have set the number of columns you can "
           "use the box below to type in the labels that are to be associated with each column.")));
    // Used only for circular data; the vector route has its own count of circular columns,
    // NumDataColsLin.
    NumCols = Count("NumCols", 1);
    ColLabels = Memo("ColLabels");
    AddCountAndLabels(nameCirc, tr("&Number of columns:"), NumCols, tr("&Labels (one per line):"), ColLabels);
}

// The linear and circular variables of vector data.
void TNewFileWizDlg::AddNameCircVectPage()
{
    QVBoxLayout *nameVect = AddPage(NameCircVectPage, "NameCircVectPage");
    nameVect->addWidget(Text("Label17", tr("Now please tell me how many variables you have that are measured on a "
                                           "linear scale (the vector lengths). You can also specify the labels for "
                                           "each.")));
    // This count and NumDataColsLin below are added together, so the starting values of 1 and 1
    // make two variables.
    NumLinVar = Count("NumLinVar", 1);
    LinLabels = Memo("LinLabels");
    AddCountAndLabels(nameVect, tr("Number of &linear variables:"), NumLinVar, tr("&Labels (one per line):"),
                      LinLabels);
    nameVect->addWidget(Text("Label20", tr("Please enter the number of circular variables. Once you have set the "
                                           "number you can use the box below to type in the labels for each "
                                           "variable.")));
    NumDataColsLin = Count("NumDataColsLin", 1);
    DataColLabelsLin = Memo("DataColLabelsLin");
    AddCountAndLabels(nameVect, tr("Number of &data columns:"), NumDataColsLin, tr("L&abels (one per line):"),
                      DataColLabelsLin);
}

// The number of variables of a structure set up in the editor, and the title.
void TNewFileWizDlg::AddFinishComplexPage()
{
    QVBoxLayout *complex = AddPage(FinishComplexPage, "FinishComplexPage");
    complex->addWidget(Text("Label12", tr("More complex structures can be defined directly in the data editing "
                                          "spreadsheet.\r\n \r\nFirst, please choose the number of columns "
                                          "(variables) you wish to have in the spreadsheet. You can easily add "
                                          "more while editing.\r\n ")));
    // Subgrouping variables come on top of this number: 3 here and 2 subgrouping variables make 5
    // in VariableCount().
    NumVars = Count("NumVars", 3);
    auto *varsForm = new QFormLayout;
    auto *varsLabel = new QLabel(tr("&Number of variables:"));
    varsLabel->setBuddy(NumVars);
    varsForm->addRow(varsLabel, NumVars);
    complex->addLayout(varsForm);
    complex->addWidget(Text("Label13", tr("Once you have done this press \"Finish\" below. The data spreadsheet will "
                                          "open. You may then type the name of each variable in the first row of "
                                          "each column. The second row shows the current variable type for each "
                                          "column. To set each variable to the type required simply click on the "
                                          "down arrow next to each cell and choose the variable type from the "
                                          "displayed list.")));
    complex->addWidget(Text("Label1", tr(TitleText)));
    // This route ends on this page and never reaches the one with Title, so it needs its own title
    // box. Choice() picks between the two by DataOrg.
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    complex->addWidget(Edit1);
    complex->addStretch();
}

// The title, and Finish.
void TNewFileWizDlg::AddFinishPage()
{
    QVBoxLayout *finish = AddPage(FinishPage, "FinishPage");
    finish->addWidget(Text("Label23", tr(TitleText)));
    // Read for circular and vector data; text typed here is ignored if the user goes back and
    // chooses the complex structure.
    Title = new QLineEdit;
    Title->setObjectName(QStringLiteral("Title"));
    finish->addWidget(Title);
    finish->addWidget(Text("Label15", tr("Finally, to create your new data file press the \"Finish\" button "
                                         "below.")));
    finish->addStretch();
}

// Worked out from the widgets on each call, so an answer changed after Back takes effect at once.
// Dates as vectors without subgroups go StartPage, DatePage, SubgroupsPage, CircVectPage,
// NameCircVectPage, FinishPage.
int TNewFileWizDlg::nextId() const
{
    switch (currentId()) {
    case StartPage: return PrimaryDataType->ItemIndex() == DatesItem ? DatePage : SubgroupsPage;
    case DatePage: return SubgroupsPage;
    case SubgroupsPage: return AddSubgroups->isChecked() ? NameGroupsPage : CircVectPage;
    case NameGroupsPage: return CircVectPage;
    case CircVectPage:
        switch (DataOrg->ItemIndex()) {
        case 0: return NameCircPage;
        case 1: return NameCircVectPage;
        default: return FinishComplexPage;
        }
    case NameCircPage:
    case NameCircVectPage: return FinishPage;
    // No next page: QWizard then offers Finish instead of Next. Both closing pages end up here,
    // and so does the state before the wizard has started, when currentId() is -1.
    default: return -1;
    }
}

// QWizard calls this for Next and for Finish, and stays on the page if it returns false.
bool TNewFileWizDlg::validateCurrentPage()
{
    // The total is known only at the end of the route, so earlier pages pass unchecked.
    if (nextId() != -1)
        return true;
    try {
        // The spin boxes limit each count by itself; this tests their sum. The exception is turned
        // into a message here, as it must not escape into Qt's event handling.
        CheckDataSetSize(0, Choice().VariableCount());
    } catch (const Exception &error) {
        ErrorMsg(error.what());
        return false;
    }
    return true;
}

// Copies the answers of every page, visited or not. DataOrg and AddSubgroups tell the caller which
// counts and labels apply. The label lists are not matched to the counts: 3 columns may come with
// 1 label or with 5.
TNewFileWizardChoice TNewFileWizDlg::Choice() const
{
    TNewFileWizardChoice choice;
    choice.DataType = DataTypeCode(PrimaryDataType->ItemIndex(), DateType->ItemIndex());
    // ItemIndex() gives -1 when nothing is chosen; that becomes 0, circular data only.
    choice.DataOrg = std::max(DataOrg->ItemIndex(), 0);
    choice.AddSubgroups = AddSubgroups->isChecked();
    choice.NumGroupVar = NumGroupVar->value();
    choice.GroupLabels = Lines(GroupLabels);
    choice.NumCols = NumCols->value();
    choice.ColLabels = Lines(ColLabels);
    choice.NumLinVar = NumLinVar->value();
    choice.LinLabels = Lines(LinLabels);
    choice.NumDataColsLin = NumDataColsLin->value();
    choice.DataColLabelsLin = Lines(DataColLabelsLin);
    choice.NumVars = NumVars->value();
    choice.Title = (choice.DataOrg == 2 ? Edit1 : Title)->text().toStdString();
    return choice;
}

void TNewFileWizDlg::showEvent(QShowEvent *event)
{
    // A window can be shown more than once. Without the flag a later show would put the stored
    // counts over those the user has typed.
    if (!m_restored) {
        m_restored = true;
        // Comes before the base call, so the stored counts are in place when the wizard appears.
        RestoreCounts();
    }
    QWizard::showEvent(event);
}

void TNewFileWizDlg::RestoreCounts()
{
    for (QSpinBox *spin : {NumCols, NumGroupVar, NumVars, NumLinVar, NumDataColsLin}) {
        const std::string name = spin->objectName().toStdString() + "_Value";
        // The current value is the fallback, so a count without a stored entry keeps its starting
        // value, such as 3 for NumVars. setValue() clamps to the range: a stored 0 becomes 1.
        spin->setValue(ReadIntegerOrDefault(Section, name, spin->value()));
    }
}

void TNewFileWizDlg::StoreCounts() const
{
    // Without a settings store the counts are simply not kept; the wizard's result is unaffected.
    if (!AppSettings)
        return;
    // The same boxes and key names as in RestoreCounts(); a count added to one list must be added
    // to the other. Labels, titles and radio choices are not stored.
    for (const QSpinBox *spin : {NumCols, NumGroupVar, NumVars, NumLinVar, NumDataColsLin})
        AppSettings->WriteInteger(Section, spin->objectName().toStdString() + "_Value", spin->value());
}

void TNewFileWizDlg::done(int result)
{
    // The switch leaves whatever the pages hold unchecked.
    if (result == SwitchToExpert)
        return QDialog::done(result);
    // For Accepted, QWizard runs validateCurrentPage() first and returns without closing if that
    // fails. The call alone thus proves nothing, and result() is asked below.
    QWizard::done(result);
    // Kept only once Finish went through the checks.
    if (result == QDialog::Accepted && this->result() == QDialog::Accepted)
        StoreCounts();
}

} // namespace zav
