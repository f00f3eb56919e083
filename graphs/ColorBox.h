#pragma once

// A drop-down of named colours with swatches and a last "Custom..." entry
// that asks for any colour. Its value is a chart colour.

#include "platform/Canvas.h"

#include <QComboBox>

#include <functional>
#include <optional>

namespace zav {

class TColorBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int selected READ SelectedValue WRITE SetSelectedValue)
public:
    explicit TColorBox(QWidget *parent = nullptr);

    TColor Selected() const;
    // A colour without a name is added as its own entry before "Custom...".
    void SetSelected(TColor color);

    void showPopup() override;

    // Asks for a custom colour; by default the platform's colour dialog.
    // Tests put a scripted answer here.
    std::function<std::optional<TColor>(TColor current)> ChooseColor;

signals:
    void colorChanged(TColor color);

private:
    int SelectedValue() const { return static_cast<int>(Selected()); }
    void SetSelectedValue(int value) { SetSelected(static_cast<TColor>(value)); }
    void AddColor(TColor color, int at);
    void Activated(int index);

    int m_lastIndex = 0;
};

} // namespace zav
