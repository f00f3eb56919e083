// The checkers the print tests lean on: a checker that runs and fails is a
// failure in its own words, never taken for a missing one, and a missing
// checker fails under every value CI may be set to.
#include "tests/support/Checkers.h"
#include "tests/support/PdfImages.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// CI set for the life of the object, and put back after.
class CiValue {
public:
    explicit CiValue(const char *value)
    {
        if (const char *old = std::getenv("CI"))
            m_old = old;
        setenv("CI", value, 1);
    }
    ~CiValue()
    {
        if (m_old)
            setenv("CI", m_old->c_str(), 1);
        else
            unsetenv("CI");
    }
    CiValue(const CiValue &) = delete;
    CiValue &operator=(const CiValue &) = delete;

private:
    std::optional<std::string> m_old;
};

} // namespace

TEST(Checkers, AFileThatPdftoppmCannotRenderFailsTheTest)
{
    ZAV_NEED_CHECKER(zavtest::HavePoppler(), "poppler-utils");
    const zavtest::TempDir dir;
    static std::filesystem::path broken;
    broken = dir.path() / "broken.pdf";
    zavtest::writeFileBytes(broken, "%PDF-1.4 not a document\n");
    EXPECT_NONFATAL_FAILURE(zavtest::pdfImages(broken, 30), "pdftoppm could not render");
}

TEST(Checkers, AMissingCheckerFailsUnderEveryCiValue)
{
    for (const char *value : {"true", "1", "yes"}) {
        SCOPED_TRACE(value);
        const CiValue ci(value);
        EXPECT_NONFATAL_FAILURE(zavtest::NeedChecker(false, "poppler-utils"), "poppler-utils is missing");
    }
}
