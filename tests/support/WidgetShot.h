#pragma once

// Screenshots the window tests leave in test-artifacts/, for a person to
// look at: what a user would see of a window, not a value to compare.

#include <QImage>
#include <QString>
#include <QWidget>

#include <filesystem>

#include <gtest/gtest.h>

namespace zavtest {

inline void SaveWidgetShot(QWidget &widget, const QString &name)
{
    std::filesystem::create_directories("test-artifacts");
    EXPECT_TRUE(widget.grab().toImage().save(QStringLiteral("test-artifacts/%1.png").arg(name)));
}

} // namespace zavtest
