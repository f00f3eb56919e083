/*
 * Offers four lists of the numeric variables, for the X and Y of a start and an end point, and
 * asks before closing when one variable serves twice. The lists carry variable indexes as item
 * data, and ChosenVariable turns a selection back into such an index. Pressing OK goes through
 * accept, which closes the dialog only if RepeatsAccepted agrees.
 */
#include "editor/ConvertXYDialog.h"

#include "base/StrFormat.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/MessageSink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <utility>

namespace zav {

namespace {

QComboBox *makeNumericList(const QString &name, const TZav2Dat &data, int preselect, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    // Non-numeric variables are skipped, so positions and indexes differ: if only variables 1 and
    // 4 are numeric, position 1 stands for variable 4.
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        if (IsXYNumericType(data.GetVariable(i)->VarType))
            list->addItem(QString::fromStdString(data.GetVarName(i)), i);
    // With fewer numeric variables than lists the last one is repeated: two variables give the
    // positions 0, 1, 1, 1. An empty list gives -1, which means no selection.
    list->setCurrentIndex(std::min(preselect, list->count() - 1));
    return list;
}

QGroupBox *makePoint(const QString &caption, QComboBox *x, QComboBox *y, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QGridLayout(box);
    layout->addWidget(new QLabel(QStringLiteral("X"), box), 0, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Y"), box), 0, 1, Qt::AlignHCenter);
    // Adding the lists to this layout makes the box their parent in place of the one they were
    // created with.
    layout->addWidget(x, 1, 0);
    layout->addWidget(y, 1, 1);
    return box;
}

} // namespace

TConvertXYDialog::TConvertXYDialog(const TZav2Dat &data, QWidget *parent)
    : TBaseBBDialog(QStringLiteral("ConvertXYDialog"), parent)
{
    setWindowTitle(tr("Convert X/Y Coordinates to Circular Vector"));
    SetHelpContext(291000);
    BeginX = makeNumericList(QStringLiteral("BeginX"), data, 0, ClientArea());
    BeginY = makeNumericList(QStringLiteral("BeginY"), data, 1, ClientArea());
    EndX = makeNumericList(QStringLiteral("EndX"), data, 2, ClientArea());
    EndY = makeNumericList(QStringLiteral("EndY"), data, 3, ClientArea());
    auto *layout = new QGridLayout(ClientArea());
    layout->addWidget(makePoint(tr("Start point (origin)"), BeginX, BeginY, ClientArea()), 0, 0);
    layout->addWidget(makePoint(tr("End point"), EndX, EndY, ClientArea()), 0, 1);
}

int32_t TConvertXYDialog::ChosenVariable(const QComboBox *list)
{
    // Variable indexes start at 1, which leaves 0 free to mean none.
    return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
}

bool TConvertXYDialog::RepeatsAccepted() const
{
    struct TBox {
        const QComboBox *list;
        const char *name;
    };
    const TBox startX{BeginX, "Start X"}, startY{BeginY, "Start Y"}, endX{EndX, "End X"}, endY{EndY, "End Y"};
    // The order decides which repeat is named in the question: the same axis at both ends comes
    // first, then X against Y within a point, then the crossed pairs.
    const std::pair<TBox, TBox> pairs[] = {{startX, endX}, {startY, endY}, {startX, startY},
                                           {endX, endY},   {startX, endY}, {endX, startY}};
    for (const auto &[first, second] : pairs) {
        // Positions can be compared because the four lists hold the same items in the same order.
        // The test for -1 keeps two empty lists from counting as a repeat.
        if (first.list->currentIndex() < 0 || first.list->currentIndex() != second.list->currentIndex())
            continue;
        const std::string message = Format("The variable %s has been selected for both %s and %s. Is this OK?",
                                           first.list->currentText().toStdString(), first.name, second.name);
        // The first repeat found asks the only question, and its answer settles the matter, so one
        // variable chosen in all four lists does not bring up six messages.
        return TaskMessageDlg(message, mtWarning, mbYesNo) == mrYes;
    }
    return true;
}

void TConvertXYDialog::accept()
{
    // Declining leaves the dialog open with the choices as they were.
    if (RepeatsAccepted())
        TBaseBBDialog::accept();
}

} // namespace zav
