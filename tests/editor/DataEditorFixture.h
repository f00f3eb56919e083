#pragma once

// Shared ground of the data-editor tests: settings in a temporary file, a
// status controller over a recording status bar, an English locale, a
// scripted message sink, the compass names and grid name lists, and an
// editor shown on a small data set.

#include "base/Locale.h"
#include "datamodel/CompassObj.h"
#include "datamodel/DataSnapshot.h"
#include "datamodel/Zav2Dat.h"
#include "editor/DataEditor.h"
#include "editor/GridNameLists.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/StatusCtrls.h"
#include "foundation/Stream.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "tests/editor/SpreadTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zavtest {

struct EditorColumn {
    int type;
    std::string name;
    // Typed texts; an empty text is a missing case.
    std::vector<std::string> cells;
};

inline std::unique_ptr<zav::TZav2Dat> MakeEditorData(const std::vector<EditorColumn> &columns)
{
    auto data = std::make_unique<zav::TZav2Dat>();
    for (const EditorColumn &column : columns) {
        zav::TZavVariable *variable = data->AddVariable(column.type, column.name);
        for (size_t i = 0; i < column.cells.size(); ++i)
            variable->SetAsString(static_cast<int32_t>(i + 1), column.cells[i]);
    }
    return data;
}

// The snapshot bytes of a data set: equal bytes, equal data.
inline std::string SnapshotBytes(const zav::TZav2Dat &data)
{
    zav::TMemoryStream stream;
    zav::SaveToStream(data, stream);
    return stream.Bytes();
}

class DataEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zav::CreateAppSettings(dir.file("settings.ini"));
        zav::StatusCtrls = std::make_unique<zav::TStatusCtrls>(status);
        compass = std::make_unique<zav::TZavCompassObj>();
        zav::CompassObj = compass.get();
        zav::BuildGridNameLists();
    }
    void TearDown() override
    {
        delete editor.data();
        zav::CurrentData = nullptr;
        zav::StatusCtrls.reset();
        zav::CompassObj = nullptr;
        zav::ResetHourGlass();
        zav::FreeAppSettings();
    }

    // Shows an editor on the data set (which becomes the current one).
    zav::TDataEditor &Open(std::unique_ptr<zav::TZav2Dat> dataSet)
    {
        data = std::move(dataSet);
        zav::CurrentData = data.get();
        editor = new zav::TDataEditor(data.get());
        editor->resize(640, 420);
        editor->show();
        QApplication::processEvents();
        return *editor;
    }

    zav::TPlxSpreadDLL &Sheet() { return *editor->Sheet; }
    std::vector<std::string> Messages() const { return sink.Texts(); }

    TempDir dir;
    RecordingStatusBar status;
    zav::TScopedLocale locale{zav::EnglishLocale()};
    zav::ScriptedMessageSink sink;
    zav::ScopedMessageSink scopedSink{sink};
    std::unique_ptr<zav::TZavCompassObj> compass;
    std::unique_ptr<zav::TZav2Dat> data;
    QPointer<zav::TDataEditor> editor;
};

} // namespace zavtest
