/*
 * Shows the status, title and page number of a running print job in a small window that the line
 * printer creates through its factory and drives by calling Update.
 */
#include "foundation/ui/PrntProgDlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace zav {

// The customised flags leave a title bar without a close button, and the window stays above the
// others.
TPrntProgDlg::TPrntProgDlg(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("PrntProgDlg");
    setWindowTitle("Print Progress");

    auto *bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_status = new QLabel(bevel);
    m_status->setObjectName("lblStatus");
    m_title = new QLabel(bevel);
    m_title->setObjectName("lblTitle");
    auto *pageNumDesc = new QLabel("Page Number:", bevel);
    pageNumDesc->setObjectName("lblPageNumDesc");
    m_pageNumber = new QLabel(bevel);
    m_pageNumber->setObjectName("lblPageNumber");

    auto *grid = new QGridLayout(bevel);
    grid->addWidget(m_status, 0, 0, 1, 2);
    grid->addWidget(m_title, 1, 0, 1, 2);
    grid->addWidget(pageNumDesc, 2, 0);
    grid->addWidget(m_pageNumber, 2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bevel);
    // The window follows its contents' size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TPrntProgDlg::Update(const std::string *status, const std::string &title, int pageNumber)
{
    // A null status keeps the text shown before.
    if (status)
        m_status->setText(QString::fromStdString(*status));
    m_title->setText(QString::fromStdString(title));
    m_pageNumber->setText(QString::number(pageNumber));
    // The printer runs no event loop between pages, so the window takes
    // the size of its new texts now rather than on a later layout event.
    layout()->activate();
    // Only the call that shows the window centres it, after show(), when the frame can be
    // measured; later calls leave it where the user moved it.
    if (!isVisible()) {
        show();
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // Paints at once, since an update() would wait for the event loop.
    repaint();
}

void UsePrintProgressDialog(TLinePrinter &printer)
{
    printer.ProgressWindowFactory = [] { return std::make_unique<TPrntProgDlg>(); };
}

} // namespace zav
