#pragma once

// What the window tests share: the screenshots they leave in
// test-artifacts/ for a person to look at, and the texts a list shows.

#include <QImage>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <filesystem>

#include <gtest/gtest.h>

namespace zavtest {

inline void SaveWidgetShot(QWidget &widget, const QString &name)
{
    std::filesystem::create_directories("test-artifacts");
    EXPECT_TRUE(widget.grab().toImage().save(QStringLiteral("test-artifacts/%1.png").arg(name)));
}

inline QStringList Texts(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

} // namespace zavtest
