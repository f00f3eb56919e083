#include "app/SystemLocale.h"
#include "datamodel/DateTimeText.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

// Qt's long time formats end in a time-zone field that the program's time
// formatting would print as a stray letter after every group caption.
TEST(SystemLocale, TimeFormatsCarryNoTimeZoneField)
{
    for (const QLocale::Language language : {QLocale::English, QLocale::German, QLocale::French}) {
        const TLocale locale = SystemLocale(QLocale(language));
        for (const std::string &format : {locale.LongTimeFormat, locale.ShortTimeFormat}) {
            SCOPED_TRACE(format);
            EXPECT_EQ(format.find('t'), std::string::npos);
            EXPECT_FALSE(format.empty());
            EXPECT_NE(format.back(), ' ');
        }
    }
}

} // namespace
} // namespace zav
