#pragma once

#include <QList>

#include <functional>

class QAction;

namespace zav {

class TPlxHistChart;

// What the graphics window asks of the program around it, which is built
// above it: the main window fills these in when it is made. A part left
// empty stands for a program without that piece (the window alone, as in
// a test): no commands, no named desktop, no closing of everything, no
// results window.
struct TGraphicsWinHost {
    // The main window's commands on a page, for the page's context menu.
    std::function<QList<QAction *>()> PageActions;
    // True while a desktop with a file name is open.
    std::function<bool()> DesktopNamed;
    // True while every window is being closed: no window asks then.
    std::function<bool()> EverythingClosing;
    // Shows a histogram's frequency table on a results page.
    std::function<void(const TPlxHistChart &chart)> ShowFrequencyTable;
};

TGraphicsWinHost &GraphicsWinHost();

} // namespace zav
