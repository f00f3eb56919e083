/*
 * Asks for the initial number of variables, or lets the user leave for the wizard instead.
 * Acceptance and the wizard button both run through done(), where an accepted count must pass the
 * data set size check before the dialog may close.
 */
#include "editor/NewFileDlg.h"

#include "base/Exceptions.h"
#include "datamodel/DataSetLimits.h"
#include "foundation/MessageSink.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

namespace zav {

TNewFileDlg::TNewFileDlg(QWidget *parent) : TBaseRBDialog(QStringLiteral("NewFileDlg"), parent)
{
    setWindowTitle(tr("New data file"));
    SetHelpContext(804);
    Label1 = new QLabel(tr("Please enter initial number of variables (more can be added later as you edit)"),
                        ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(260);
    NewVars = new QSpinBox(ClientArea());
    NewVars->setObjectName(QStringLiteral("NewVars"));
    NewVars->setRange(1, 2000000000);
    NewVars->setValue(10);
    NewVars->setProperty("HelpContext", 201000);
    SampLabel = new QLabel(tr("&Variables"), ClientArea());
    SampLabel->setObjectName(QStringLiteral("SampLabel"));
    SampLabel->setBuddy(NewVars);
    WizModeBtn = new QPushButton(tr("Switch to wizard mode"), ClientArea());
    WizModeBtn->setObjectName(QStringLiteral("WizModeBtn"));
    WizModeBtn->setProperty("HelpContext", 202000);
    // SwitchToWizard is 3, not Accepted (1), so done() closes without checking the count.
    connect(WizModeBtn, &QPushButton::clicked, this, [this] { done(SwitchToWizard); });
    StoreOption(NewVars, QStringLiteral("Value"), "value");

    auto *layout = new QGridLayout(ClientArea());
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(SampLabel, 1, 0);
    layout->addWidget(NewVars, 1, 1);
    layout->addWidget(WizModeBtn, 2, 0, 1, 2, Qt::AlignLeft);
    layout->setRowStretch(3, 1);
}

void TNewFileDlg::FormShow()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Works on the frame rectangle, title bar included, because move() takes the frame's
        // top-left corner. The available geometry leaves out areas such as a taskbar.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    NewVars->setFocus();
}

void TNewFileDlg::done(int result)
{
    if (result == QDialog::Accepted) {
        try {
            // The spin box admits up to 2000000000, so the data set limit is tested separately
            // here; an exception becomes a message.
            CheckDataSetSize(0, NewVars->value());
        } catch (const Exception &error) {
            ErrorMsg(error.what());
            NewVars->setFocus();
            // Returning before the base call keeps the dialog open, with the focus back on the
            // count.
            return;
        }
    }
    TBaseRBDialog::done(result);
}

} // namespace zav
