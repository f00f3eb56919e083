/*
 * Declares a preferences dialog that keeps its widgets as public members and holds the theme state
 * needed to undo a live preview, from FormShow until done.
 */
#pragma once

#include "foundation/ui/BaseDialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace zav {

// Options > Preferences: the General, Warnings and Compass pages. A
// theme chosen here shows at once everywhere and is taken back on Cancel.
class TZavPreferences : public TBaseBBDialog {
    Q_OBJECT
public:
    explicit TZavPreferences(QWidget *parent = nullptr);

    // These pointers are set by the constructor's page builders. Qt's parent widgets own the
    // objects, so they must not be deleted through these members.
    QTabWidget *PageControl = nullptr;
    QCheckBox *AutoRestore = nullptr;
    QCheckBox *CreateBAKFiles = nullptr;
    QCheckBox *GroupVer1 = nullptr;
    QSpinBox *RecentFiles = nullptr;
    QGroupBox *GridGroup = nullptr;
    QCheckBox *GridDataEditor = nullptr;
    QCheckBox *GridResWin = nullptr;
    QComboBox *ThemeCombo = nullptr;
    QListWidget *OptWarnings = nullptr;
    QPushButton *EnableAllBtn = nullptr;
    QPushButton *DisableAllBtn = nullptr;
    QTableWidget *CompassGrid = nullptr;
    QPushButton *ResetEnglishBtn = nullptr;

    // Theme index and colour as FormShow found them; done reads them when the dialog is not
    // accepted.
    int SavedThemeIndex = 0;
    int32_t SavedColor = 0;

    void ThemeComboChange(int index);
    void SetAllWarnings(bool checked);
    void ResetToEnglish();

    void done(int result) override;

protected:
    void FormShow() override;

private:
    QWidget *buildGeneralPage();
    QWidget *buildWarningsPage();
    QWidget *buildCompassPage();
    void applyDialogColor();
    void storeAccepted();

    // True while a new combo index may be applied to the program.
    bool m_themeLive = false;
};

} // namespace zav
