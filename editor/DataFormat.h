#pragma once

#include "foundation/ui/BaseDialog.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zav {

// The command that opens the desktop's regional settings, or an empty list
// when this desktop offers none (GNOME's region panel, else KDE's).
QStringList RegionSettingsCommand();

// "Data Format": decimal places and seconds in times for the spreadsheet
// windows, with buttons that open the desktop's regional settings, where
// number, time and date formats are chosen.
class TDataFormat : public TBaseRBDialog {
    Q_OBJECT
public:
    explicit TDataFormat(QWidget *parent = nullptr);

    QLabel *DeciLabel;
    QSpinBox *DecimalEdit;
    QCheckBox *InclSeconds;
    QGroupBox *FormatGroup;
    QPushButton *NumButton;
    QPushButton *TimeButton;
    QPushButton *DateButton;

private:
    void OpenRegionSettings();
};

} // namespace zav
