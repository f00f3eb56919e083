/*
 * Checks how exceptions become messages for the user: which text is shown and whether it comes as
 * a plain message or with the full report. Exceptions are wrapped in exception pointers and passed
 * straight to the mapping functions, so no test has to throw and catch.
 */
#include "base/Exceptions.h"
#include "foundation/ErrorQueue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>

using namespace zav;

TEST(ErrorQueue, WriteFailuresTheUserCanMendBecomePlainMessages)
{
    // Several codes share one message, such as ENOSPC and EDQUOT for a full disk. The text given
    // to the exception, "write failed", must not appear, since the message is chosen by code
    // alone.
    const struct {
        int code;
        const char *message;
    } cases[] = {
        {ENOSPC, "Error writing file; disk is full"},
        {EDQUOT, "Error writing file; disk is full"},
        {EACCES, "Cannot write to file; it may be read-only, on a read-only network drive, or already in use."},
        {EPERM, "Cannot write to file; it may be read-only, on a read-only network drive, or already in use."},
        {EBUSY, "Cannot write to file; it may be read-only, on a read-only network drive, or already in use."},
        {EROFS, "Cannot write to disk; it is write-protected."},
        {ENOMEDIUM, "Cannot write to disk; there is no disk in the drive."},
    };
    for (const auto &c : cases) {
        const TMappedError mapped =
            MapUnexpectedException(std::make_exception_ptr(EInOutError("write failed", c.code)));
        EXPECT_EQ(mapped.Msg, c.message) << c.code;
        EXPECT_EQ(mapped.Kind, bkPlainMessage) << c.code;
    }
}

TEST(ErrorQueue, OtherFailuresGoWithTheFullReport)
{
    // ENOENT isn't one of the write failures above, so it keeps the full report.
    const TMappedError notFound = MapUnexpectedException(std::make_exception_ptr(EInOutError("open", ENOENT)));
    EXPECT_EQ(notFound.Msg, "File not found"); // the I/O error text of its code
    EXPECT_EQ(notFound.Kind, bkFullReport);

    // Running out of memory is the exception in this group: it gets a fixed text and a plain
    // message.
    const TMappedError memory = MapUnexpectedException(std::make_exception_ptr(std::bad_alloc()));
    EXPECT_EQ(memory.Msg, "There is not enough memory to complete this operation.");
    EXPECT_EQ(memory.Kind, bkPlainMessage);

    const TMappedError other = MapUnexpectedException(std::make_exception_ptr(ERangeError("Index 7 out of range")));
    EXPECT_EQ(other.Msg, "Index 7 out of range");
    EXPECT_EQ(other.Kind, bkFullReport);

    // Something thrown that isn't an exception class has no text of its own, so its type name is
    // reported.
    const TMappedError unknown = MapUnexpectedException(std::make_exception_ptr(42));
    EXPECT_EQ(unknown.Msg, "Unknown exception of type int");
}

TEST(ErrorQueue, OnlyTheSilentAbortIsSilent)
{
    EXPECT_TRUE(IsSilentAbort(std::make_exception_ptr(EAbort())));
    EXPECT_FALSE(IsSilentAbort(std::make_exception_ptr(Exception("x"))));
    // The class name comes with its namespace.
    EXPECT_EQ(ExceptionClassName(std::make_exception_ptr(ERangeError("x"))), "zav::ERangeError");
}
