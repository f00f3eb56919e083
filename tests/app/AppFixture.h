#pragma once

// A main window on its own settings file, with scripted message answers
// and the program-wide objects start-up makes.

#include "app/GlobalPrefs.h"
#include "app/ZavFrame.h"
#include "base/Locale.h"
#include "datamodel/CompassObj.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        zav::CreateAppSettings(dir.file("settings.ini"));
        zav::GlobalPrefs = new zav::TGlobalPrefs;
        zav::CompassObj = new zav::TZavCompassObj;
        frame = std::make_unique<zav::TZavFrame>();
    }

    void TearDown() override
    {
        frame.reset();
        delete zav::CompassObj;
        zav::CompassObj = nullptr;
        delete zav::GlobalPrefs;
        zav::GlobalPrefs = nullptr;
        zav::FreeAppSettings();
    }

    // The first showing, with the given command line.
    void start(const QStringList &arguments = {})
    {
        frame->FormShow(arguments);
        QApplication::setActiveWindow(frame.get());
        QApplication::processEvents();
    }

    std::string write(const std::string &name, const std::string &text)
    {
        const std::string path = dir.file(name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A data file of angles a (and more columns when asked) with 20 cases.
    std::string writeTwentyCases(const std::string &name = "twenty.zav")
    {
        std::string text = "*ZAV2 2 20 Wind at the pier\r\n\"a\"\t\"b\"\r\n\"Angles\"\t\"Linear\"\r\n";
        for (int i = 0; i < 20; ++i)
            text += std::to_string(i * 15) + "\t" + std::to_string(i) + "\r\n";
        return write(name, text);
    }

    // A copy of the fixture with every type: a loaded data file stays locked,
    // and other test programs open the fixture at the same time.
    std::string everyType()
    {
        return write("every_type.zav", zavtest::readFileBytes(zavtest::fixturePath("every_type.zav")));
    }
    QStringList everyTypeArgument() { return {QString::fromStdString(everyType())}; }

    void open(const std::string &fileName)
    {
        zav::TZavFrame::RunCommand([&] { frame->OpenFileByName(fileName); });
        QApplication::processEvents();
    }

    bool enabled(zav::TZavActionId id)
    {
        frame->UpdateActions();
        return frame->Action(id)->isEnabled();
    }

    zavtest::TempDir dir;
    zav::ScriptedMessageSink sink;
    zav::ScopedMessageSink sinkScope{sink};
    zav::TScopedLocale locale{zav::EnglishLocale()};
    std::unique_ptr<zav::TZavFrame> frame;
};
