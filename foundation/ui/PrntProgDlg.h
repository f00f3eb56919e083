#pragma once

// The small window that shows which page of a line-printer job is printing.

#include "foundation/LinePrinter.h"

#include <QDialog>

class QLabel;

namespace zav {

class TPrntProgDlg : public QDialog, public TPrintProgressWindow {
    Q_OBJECT
public:
    explicit TPrntProgDlg(QWidget *parent = nullptr);

    void Update(const std::string *status, const std::string &title, int pageNumber) override;

private:
    QLabel *m_status;
    QLabel *m_title;
    QLabel *m_pageNumber;
};

// Lets the printer show TPrntProgDlg while it prints with ShowProgress.
void UsePrintProgressDialog(TLinePrinter &printer);

} // namespace zav
