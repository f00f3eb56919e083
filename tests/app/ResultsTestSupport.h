#pragma once

// A results window in a main window, with a recording status bar and
// scripted message answers, as the program holds it.

#include "app/ResultsWin.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ui/MainForm.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "tests/editor/SpreadTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QMainWindow>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavtest {

class ResultsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        zav::CreateAppSettings(dir.file("settings.ini"));
        frame.setCentralWidget(area);
        frame.resize(1000, 700);
        frame.show();
        zav::SetMainForm(&frame);
        zav::StatusCtrls = std::make_unique<zav::TStatusCtrls>(status);
    }
    void TearDown() override
    {
        for (QMdiSubWindow *window : area->subWindowList())
            delete window;
        zav::StatusCtrls.reset();
        zav::SetMainForm(nullptr);
        zav::ResetHourGlass();
        zav::DesktopLoading = false;
        zav::FreeAppSettings();
    }

    zav::TResultsWin *open(zav::TResultKind kind = zav::TResultKind::Statistics, const std::string &suffix = "")
    {
        auto *win = new zav::TResultsWin(nullptr, 0, kind, suffix);
        return win;
    }

    // Column col of the active page from row first to the last filled row.
    static std::vector<std::string> column(zav::TResultsWin &win, int col, int first = 1)
    {
        std::vector<std::string> texts;
        zav::TPlxSpreadDLL *grid = win.GetActiveSheet();
        const int last = grid->Store().DataExtent().Row;
        for (int row = first; row <= last; ++row)
            texts.push_back(grid->GetData(col, row));
        return texts;
    }

    // The first row whose column col shows text, or 0.
    static int rowOf(zav::TResultsWin &win, const std::string &text, int col = 1)
    {
        zav::TPlxSpreadDLL *grid = win.GetActiveSheet();
        for (int row = 1; row <= grid->Store().DataExtent().Row; ++row)
            if (grid->GetData(col, row) == text)
                return row;
        return 0;
    }

    TempDir dir;
    RecordingStatusBar status;
    zav::ScriptedMessageSink messages;
    zav::ScopedMessageSink messageScope{messages};
    QMainWindow frame;
    QMdiArea *area = new QMdiArea;
};

} // namespace zavtest
