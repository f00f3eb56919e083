#pragma once

#include <QPrintDialog>

#include <functional>

namespace zav {

// The print dialog of the graphics window: the print range offers all
// pages or the current page, and the current page comes chosen.
class TPlxPrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    explicit TPlxPrintDialog(QPrinter &printer, QWidget *parent = nullptr);

    // Shows the dialog modally and returns its result. Tests install a
    // runner that answers in place of the user (setPrintRange and the
    // printer's copy count) and returns the result; returns the runner it
    // replaces (none: the modal loop).
    using TRunner = std::function<int(TPlxPrintDialog &dialog)>;
    static TRunner SetRunner(TRunner runner);
    // True when the dialog closed with OK; the printer then holds the
    // choices.
    bool Execute();

    // After OK: whether only the current page is to be printed, and how
    // many copies.
    bool CurrentPageOnly() const;
    int Copies() const;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace zav
