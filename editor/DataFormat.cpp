/*
 * A dialog for the number of decimal places and for seconds in times, with buttons that open the
 * desktop's own regional settings. RegionSettingsCommand looks for a GNOME or KDE settings
 * program; the constructor uses it to decide whether the button group is shown, and
 * OpenRegionSettings uses it again to start the program.
 */
#include "editor/DataFormat.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace zav {

namespace {

constexpr int DialogHelp = 52000;

// The button is made without a parent. Adding it to a layout already installed on a widget makes
// that widget its owner.
QPushButton *AddButton(QLayout *layout, const char *name, const QString &caption, int help)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setProperty("HelpContext", help);
    layout->addWidget(button);
    return button;
}

} // namespace

QStringList RegionSettingsCommand()
{
    // GNOME is tried first, so it wins when both programs are installed, whichever desktop is
    // running. The first entry is the program and the rest are its arguments; an empty list means
    // neither was found.
    if (const QString gnome = QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
        !gnome.isEmpty())
        return {gnome, QStringLiteral("region")};
    if (const QString kde = QStandardPaths::findExecutable(QStringLiteral("systemsettings"));
        !kde.isEmpty())
        return {kde, QStringLiteral("kcm_regionandlang")};
    return {};
}

TDataFormat::TDataFormat(QWidget *parent) : TBaseRBDialog(QStringLiteral("DataFormat"), parent)
{
    setWindowTitle(tr("Data Format"));
    SetHelpContext(DialogHelp);

    auto *layout = new QVBoxLayout(ClientArea());
    auto *decimals = new QHBoxLayout;
    DeciLabel = new QLabel(tr("De&cimal places"));
    DeciLabel->setObjectName(QStringLiteral("DeciLabel"));
    DecimalEdit = new QSpinBox;
    DecimalEdit->setObjectName(QStringLiteral("DecimalEdit"));
    DecimalEdit->setRange(0, 10);
    // The spin box clamps to its range, so setting 12 later would give 10.
    DecimalEdit->setValue(3);
    DecimalEdit->setProperty("HelpContext", 10900);
    DeciLabel->setBuddy(DecimalEdit);
    decimals->addWidget(DeciLabel);
    decimals->addWidget(DecimalEdit);
    decimals->addStretch();
    layout->addLayout(decimals);

    InclSeconds = new QCheckBox(tr("&Include seconds in time"));
    InclSeconds->setObjectName(QStringLiteral("InclSeconds"));
    InclSeconds->setProperty("HelpContext", 108000);
    layout->addWidget(InclSeconds);

    FormatGroup = new QGroupBox(tr("Windows format settings"));
    FormatGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto *buttons = new QHBoxLayout(FormatGroup);
    NumButton = AddButton(buttons, "NumButton", tr("&Numbers"), 110000);
    TimeButton = AddButton(buttons, "TimeButton", tr("&Time"), 111000);
    DateButton = AddButton(buttons, "DateButton", tr("&Date"), 112000);
    // All three buttons share one handler, since there is a single command for the regional
    // settings.
    for (QPushButton *button : {NumButton, TimeButton, DateButton})
        connect(button, &QPushButton::clicked, this, [this] { OpenRegionSettings(); });
    layout->addWidget(FormatGroup);
    layout->addStretch();
    // Without a regional-settings panel on this desktop the buttons would lead nowhere.
    FormatGroup->setVisible(!RegionSettingsCommand().isEmpty());
}

void TDataFormat::OpenRegionSettings()
{
    // Looked up again at each click, so if the program has gone since the dialog was built, the
    // click does nothing.
    QStringList command = RegionSettingsCommand();
    if (command.isEmpty())
        return;
    // Taking the program off the front leaves just the arguments in command. Started detached, it
    // keeps running after this application closes.
    const QString program = command.takeFirst();
    QProcess::startDetached(program, command);
}

} // namespace zav
