/*
 * Sorts caught exceptions into what the user gets to read and keeps the list of records waiting to
 * be shown. The functions rethrow the pointer they are given and let the catch clauses pick the
 * case, so it must not be null.
 */
#include "foundation/ErrorQueue.h"

#include "base/Exceptions.h"
#include "foundation/PlxDLib.h"
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cxxabi.h>
#include <new>
#include <typeinfo>

namespace zav {

const char *const OutOfMemoryMsg = "There is not enough memory to complete this operation.";

std::vector<std::unique_ptr<TBugRec>> &BugList()
{
    // Built on first use, so code running during static initialisation can already queue records.
    static std::vector<std::unique_ptr<TBugRec>> list;
    return list;
}

TMappedError MapUnexpectedException(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EFileNotWritten &e) {
        return {e.what(), bkPlainMessage};
    } catch (const EInOutError &e) {
        // An empty text means the code is not one of the plain write failures; the error then gets
        // the full report.
        const std::string plain = PlainWriteFailure(e.code());
        if (!plain.empty())
            return {plain, bkPlainMessage};
        return {IOErrorText(e), bkFullReport};
    } catch (const std::bad_alloc &) {
        return {OutOfMemoryMsg, bkPlainMessage};
    } catch (...) {
        return {ExceptionMessage(error), bkFullReport};
    }
}

bool IsSilentAbort(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string ExceptionClassName(const std::exception_ptr &error)
{
    const std::type_info *type = nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        // Caught by reference, so typeid gives the thrown class rather than std::exception.
        type = &typeid(e);
    } catch (...) {
        // Reached by types outside std::exception; a thrown int yields "int". The call gives the
        // type only while the exception is being handled.
        type = abi::__cxa_current_exception_type();
    }
    if (!type)
        return "unknown exception";
    int status = 0;
    char *readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    // The demangled text is a malloc buffer: it is copied first, then released with free, which
    // accepts null when demangling failed.
    std::string name = status == 0 && readable ? readable : type->name();
    std::free(readable);
    return name;
}

std::string ExceptionMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "Unknown exception of type " + ExceptionClassName(error);
    }
}

} // namespace zav
