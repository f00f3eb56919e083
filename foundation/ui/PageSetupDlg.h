#pragma once

#include "foundation/ui/BaseDialog.h"

class QCheckBox;
class QDoubleSpinBox;
class QRadioButton;

namespace zav {

// Page margins (kept in inches) and the print-border choice of a document
// window, shown and entered in inches or centimetres; the unit is
// remembered program-wide ("UseCent" in "WindowsInfo").
class TPageSetupDlg : public TBaseDialog {
    Q_OBJECT
public:
    explicit TPageSetupDlg(QWidget *parent = nullptr);

    struct Margins {
        double Left = 1, Right = 1, Top = 1, Bottom = 1;
    };
    void SetMargins(const Margins &margins) { m_margins = margins; }
    Margins GetMargins() const { return m_margins; }
    // The printable page in inches; it limits each margin to a 2.2th of it.
    void SetPageSize(double width, double height);

    bool UseCentimetres() const { return m_centimetres; }

    QDoubleSpinBox *LeftMarg = nullptr;
    QDoubleSpinBox *RightMarg = nullptr;
    QDoubleSpinBox *TopMarg = nullptr;
    QDoubleSpinBox *BottMarg = nullptr;
    QRadioButton *Inches = nullptr;
    QRadioButton *Centimeters = nullptr;
    QCheckBox *PrintBorderChoice = nullptr;

protected:
    void FormShow() override;
    void FormClose(int result) override;

private:
    double factor() const { return m_centimetres ? 2.54 : 1.0; }
    void UpdateMarginEdits();
    void InchesClick();
    void MargChange(QDoubleSpinBox *edit, double &margin);

    bool m_centimetres = false;
    Margins m_margins, m_savedMargins;
    double m_pageWidth = 0, m_pageHeight = 0, m_savedPageWidth = 0, m_savedPageHeight = 0;
    bool m_updating = false;
};

} // namespace zav
