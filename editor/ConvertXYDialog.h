#pragma once

#include "foundation/ui/BaseDialog.h"

#include <cstdint>

class QComboBox;

namespace zav {

class TZav2Dat;

// "Convert X/Y Coordinates to Circular Vector": the X and Y variables of
// the start point (origin) and of the end point.
class TConvertXYDialog : public TBaseBBDialog {
    Q_OBJECT
public:
    explicit TConvertXYDialog(const TZav2Dat &data, QWidget *parent = nullptr);

    // The variable index a list names; 0 when none is chosen.
    static int32_t ChosenVariable(const QComboBox *list);

    QComboBox *BeginX;
    QComboBox *BeginY;
    QComboBox *EndX;
    QComboBox *EndY;

    void accept() override;

private:
    // False when a variable chosen twice was not accepted.
    bool RepeatsAccepted() const;
};

} // namespace zav
