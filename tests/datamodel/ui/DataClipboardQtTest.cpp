// The desktop clipboard carries copied cells as text with their column
// types beside them; text from another program comes without them.

#include "base/Locale.h"
#include "datamodel/DataClipboard.h"
#include "datamodel/ui/DataClipboardQt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace zav;

// Copies a time and a linear variable to the desktop clipboard, checks the text and the column
// types stored there, and pastes them into a second data set. Plain text then takes their place.
// The Qt clipboard is installed before the first copy and stays so to the end, as the copy, the
// paste and the later reads go through it.
TEST(DataClipboardQt, CopyAndPasteThroughTheDesktopClipboard)
{
    TScopedLocale locale(EnglishLocale());
    TScopedQtDataClipboard installed;
    TZav2Dat source;
    source.AddVariable(vtTime, "Clock")->SetAsString(1, "10:30");
    source.AddVariable(vtLinear, "Length")->SetAsString(1, "2.5");
    CopyToClipboard(source, 1, 2, 0, 1);

    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // A line of names comes first, then one line for the case. Values are copied as displayed:
    // 10:30 became 10:30:00 and 2.5 became 2.500.
    EXPECT_EQ(mime->text(), "Clock\tLength\r\n10:30:00\t2.500\r\n");
    const QByteArray block = mime->data(TQtDataClipboard::TypesMimeType);
    // The length is given because the block contains zero bytes, at the first of which a plain C
    // string would end.
    EXPECT_EQ(block, QByteArray("\x02\x00\x00\x00"
                                "\x01\x00\x00\x00\x05\x00\x00\x00"
                                "\x02\x00\x00\x00\x0c\x00\x00\x00",
                                20));

    TZav2Dat target;
    // The target starts with two empty angle variables; the paste gives them the names and types
    // of the copied columns.
    target.AddVariables(vtAngles, -1, 2);
    PasteText(target, SplitClipboardLines(DataClipboard().GetText()), 1, 2, 0);
    EXPECT_EQ(target.GetVarName(1), "Clock");
    EXPECT_EQ(target.GetVariable(1)->VarType, vtTime);
    EXPECT_EQ(target.GetVariable(2)->VarType, vtLinear);
    EXPECT_EQ(target.GetCaseCount(), 1);
    EXPECT_EQ(target.GetVariable(2)->GetAsString(1), "2.500");

    // Another program's text replaces both forms.
    QGuiApplication::clipboard()->setText("7\r\n");
    EXPECT_FALSE(DataClipboard().GetTypesBlock());
    EXPECT_EQ(DataClipboard().GetText(), "7\r\n");
}
