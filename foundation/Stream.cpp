/*
 * Implements the typed reads and all-or-nothing transfers of the stream base, and the file and
 * memory streams under them. A file stream has one buffer that is empty, holds bytes read ahead,
 * or holds bytes waiting to be written, and it passes through the empty state when changing
 * between the last two. The true position is m_position only while the buffer is empty; otherwise
 * it follows from the buffer's start and fill. File access uses pread and pwrite with explicit
 * offsets, so the descriptor's own offset plays no part.
 */
#include "foundation/Stream.h"

#include "base/StrFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav {

namespace {

constexpr int64_t FileBufferSize = 64 * 1024;

// The result may be negative or lie past the end; callers reject the negative case and accept the
// other.
int64_t seekTarget(int64_t offset, TSeekOrigin origin, int64_t position, int64_t size)
{
    switch (origin) {
    case TSeekOrigin::Begin:
        return offset;
    case TSeekOrigin::Current:
        return position + offset;
    case TSeekOrigin::End:
        return size + offset;
    }
    return position;
}

} // namespace

// ---- TStream ----

int64_t TStream::Remaining()
{
    const int64_t position = Position();
    return std::max<int64_t>(0, Size() - position);
}

void TStream::ReadBuffer(void *buffer, int64_t count)
{
    // On a short read the bytes that were found are already consumed when the exception leaves.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError();
}

void TStream::WriteBuffer(const void *buffer, int64_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError();
}

uint8_t TStream::ReadByte()
{
    uint8_t value;
    ReadBuffer(&value, 1);
    return value;
}

uint16_t TStream::ReadUInt16()
{
    // The bytes are taken in memory order, so 34 12 (hex) in the file gives 0x1234 on the
    // little-endian machines the header insists on.
    uint16_t value;
    ReadBuffer(&value, 2);
    return value;
}

int32_t TStream::ReadInt32()
{
    int32_t value;
    ReadBuffer(&value, 4);
    return value;
}

double TStream::ReadDouble()
{
    double value;
    ReadBuffer(&value, 8);
    return value;
}

int32_t TStream::ReadCheckedCount(int64_t unitSize)
{
    const int32_t count = ReadInt32();
    // The product is formed in 64 bits so that a large count cannot wrap round. A count of 1000
    // with unitSize 8 needs 8000 bytes still ahead; with 7999 it is refused before the caller
    // allocates for it.
    if (count < 0 || static_cast<int64_t>(count) * unitSize > Remaining())
        throw EReadError();
    return count;
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string &fileName, unsigned mode) : m_fileName(fileName)
{
    // Creation is tested first because the low bits of fmCreate are zero and would otherwise read
    // as fmOpenRead. Sharing flags lie below the mask, so they can be combined with it.
    const bool create = (mode & 0xFF00) == fmCreate;
    const unsigned access = create ? unsigned{fmOpenReadWrite} : (mode & 3);
    int flags = O_CLOEXEC;
    if (create)
        flags |= O_RDWR | O_CREAT; // truncated only once no other holder objects
    else if (access == fmOpenWrite)
        flags |= O_WRONLY;
    else if (access == fmOpenReadWrite)
        flags |= O_RDWR;
    else
        flags |= O_RDONLY;

    m_fd = ::open(fileName.c_str(), flags, 0666);
    if (m_fd < 0) {
        // Saved at once, since building the message may change errno.
        const int code = errno;
        throw EFOpenError(Format(create ? "Cannot create file \"%s\". %s" : "Cannot open file \"%s\". %s",
                                 fileName, std::strerror(code)),
                          code);
    }
    struct stat info {};
    // Opening a directory for reading succeeds on POSIX systems, so it has to be turned away here.
    if (::fstat(m_fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName, std::strerror(EISDIR)), EISDIR);
    }
    m_fileSize = info.st_size;

    // Sharing as flock locks: a holder that denies writing keeps a shared
    // lock, an exclusive holder an exclusive one. A writer must be able to
    // take the exclusive lock for a moment, a reader the shared one.
    const bool writer = access != fmOpenRead;
    const unsigned share = mode & 0x00F0;
    // LOCK_NB makes a conflict fail immediately instead of waiting for the other holder.
    if (::flock(m_fd, (writer ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int code = errno;
        ::close(m_fd);
        m_fd = -1;
        throw EFOpenError(Format("Cannot open file \"%s\". The file is in use by another process.", fileName),
                          code);
    }
    // The lock taken above was a test; it is now changed to the one the sharing flag asks for, or
    // given up so that later openers are not held back.
    if (share == fmShareExclusive)
        ::flock(m_fd, LOCK_EX | LOCK_NB);
    else if (share == fmShareDenyWrite)
        ::flock(m_fd, LOCK_SH | LOCK_NB);
    else
        ::flock(m_fd, LOCK_UN);

    // Emptying the file waits until the lock test has passed, so a refused creation leaves the
    // other holder's contents intact.
    if (create && ::ftruncate(m_fd, 0) != 0) {
        const int code = errno;
        ::close(m_fd);
        m_fd = -1;
        throw EFOpenError(Format("Cannot create file \"%s\". %s", fileName, std::strerror(code)), code);
    }
    if (create)
        m_fileSize = 0;
}

TFileStream::TFileStream(const std::string &fileName, TAdopted file) : m_fileName(fileName)
{
    // The duplicate shares the owner's open file and its flock lock, so closing it does not
    // release that lock while the owner's descriptor stays open.
    m_fd = ::fcntl(file.Handle, F_DUPFD_CLOEXEC, 0);
    if (m_fd < 0) {
        const int code = errno;
        throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName, std::strerror(code)), code);
    }
    struct stat info {};
    m_fileSize = ::fstat(m_fd, &info) == 0 ? info.st_size : 0;
}

TFileStream::~TFileStream()
{
    if (m_fd < 0)
        return;
    try {
        Flush();
    } catch (const EWriteError &) {
        // Nobody is left to tell; callers who care call Flush first.
    }
    ::close(m_fd);
}

void TFileStream::Flush()
{
    // Bytes read ahead need no writing, so a reading buffer is left as it is.
    if (m_state != BufferState::Writing)
        return;
    const char *data = m_buffer.data();
    int64_t left = m_bufferLength;
    int64_t offset = m_bufferStart;
    while (left > 0) {
        const ssize_t done = ::pwrite(m_fd, data, static_cast<size_t>(left), offset);
        // A call interrupted by a signal wrote nothing and is simply repeated.
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            const int code = errno;
            // The position stops after the last byte that reached the file and the rest of the
            // buffer is discarded, so a later Flush, including the destructor's, does not try it
            // again.
            m_position = offset;
            m_state = BufferState::Empty;
            m_bufferLength = 0;
            throw EWriteError(Format("Stream write error (%s)", std::strerror(code)), code);
        }
        data += done;
        left -= done;
        offset += done;
    }
    m_fileSize = std::max(m_fileSize, offset);
    m_position = offset;
    m_state = BufferState::Empty;
    m_bufferLength = 0;
}

void TFileStream::dropBuffer()
{
    if (m_state == BufferState::Writing) {
        Flush();
    } else if (m_state == BufferState::Reading) {
        // The file was read further than the caller has got: with a buffer from offset 0 and 10
        // bytes taken, the position becomes 10, not the buffer's end.
        m_position = m_bufferStart + m_bufferPos;
        m_state = BufferState::Empty;
        m_bufferLength = 0;
    }
}

int64_t TFileStream::rawRead(void *buffer, int64_t count, int64_t offset)
{
    char *out = static_cast<char *>(buffer);
    int64_t total = 0;
    // pread may return less than asked, so it is repeated until count is reached, the file ends or
    // an error occurs; the last two both give a short total.
    while (total < count) {
        const ssize_t done = ::pread(m_fd, out + total, static_cast<size_t>(count - total), offset + total);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            break;
        total += done;
    }
    return total;
}

int64_t TFileStream::Read(void *buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    char *out = static_cast<char *>(buffer);
    int64_t total = 0;
    if (m_state == BufferState::Reading) {
        const int64_t available = std::min(count, m_bufferLength - m_bufferPos);
        std::memcpy(out, m_buffer.data() + m_bufferPos, static_cast<size_t>(available));
        m_bufferPos += available;
        total = available;
        if (total == count)
            return total;
    }
    // Pending writes reach the file here, so the read below sees them.
    dropBuffer();
    const int64_t left = count - total;
    // A large remainder skips the buffer. With 100 bytes buffered and 70000 wanted, the 69900 left
    // go straight to the caller; with 1000 left, a full block is read and 1000 copied from it.
    if (left >= FileBufferSize) {
        const int64_t done = rawRead(out + total, left, m_position);
        m_position += done;
        return total + done;
    }
    m_buffer.resize(FileBufferSize);
    const int64_t filled = rawRead(m_buffer.data(), FileBufferSize, m_position);
    m_state = BufferState::Reading;
    m_bufferStart = m_position;
    m_bufferLength = filled;
    m_bufferPos = std::min(left, filled);
    std::memcpy(out + total, m_buffer.data(), static_cast<size_t>(m_bufferPos));
    return total + m_bufferPos;
}

int TFileStream::nextByteSlow()
{
    unsigned char c;
    // Going through Read refills the buffer, so the following NextByte calls take the fast path
    // again.
    return Read(&c, 1) == 1 ? c : -1;
}

int64_t TFileStream::Write(const void *buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    if (m_state == BufferState::Reading)
        dropBuffer();
    if (count >= FileBufferSize) {
        // Large blocks go straight to the file after what is pending.
        Flush();
        const char *data = static_cast<const char *>(buffer);
        int64_t done = 0;
        while (done < count) {
            const ssize_t n = ::pwrite(m_fd, data + done, static_cast<size_t>(count - done), m_position + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        // Flush left m_position at the end of the pending bytes, which is where this block began.
        // A partial write advances it only by what was written.
        m_position += done;
        m_fileSize = std::max(m_fileSize, m_position);
        return done;
    }
    // A small block is not split: with 65000 bytes pending, another 1000 would pass 65536, so the
    // pending ones go out first.
    if (m_state == BufferState::Writing && m_bufferLength + count > FileBufferSize)
        Flush();
    if (m_state == BufferState::Empty) {
        m_state = BufferState::Writing;
        m_bufferStart = m_position;
        m_bufferLength = 0;
        m_buffer.resize(FileBufferSize);
    }
    std::memcpy(m_buffer.data() + m_bufferLength, buffer, static_cast<size_t>(count));
    m_bufferLength += count;
    return count;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t position = m_position;
    if (m_state == BufferState::Reading)
        position = m_bufferStart + m_bufferPos;
    else if (m_state == BufferState::Writing)
        position = m_bufferStart + m_bufferLength;
    // Position() comes through here, and answering early keeps it from flushing or discarding the
    // buffer.
    if (origin == TSeekOrigin::Current && offset == 0)
        return position;
    const int64_t target = seekTarget(offset, origin, position, Size());
    if (target < 0)
        throw EReadError("Stream seek error");
    // A target inside the bytes read ahead only moves the index. The end itself is allowed, as the
    // next Read finds nothing left there and refills.
    if (m_state == BufferState::Reading && target >= m_bufferStart && target <= m_bufferStart + m_bufferLength) {
        m_bufferPos = target - m_bufferStart;
        return target;
    }
    dropBuffer();
    m_position = target;
    return target;
}

int64_t TFileStream::Size()
{
    // Pending bytes count towards the size even before they are in the file, but overwriting the
    // middle does not shrink it.
    if (m_state == BufferState::Writing)
        return std::max(m_fileSize, m_bufferStart + m_bufferLength);
    return m_fileSize;
}

void TFileStream::SetSize(int64_t newSize)
{
    // Taken before the buffer is dropped, then limited to the new size. Dropping comes first so
    // that pending bytes are not written back after the cut and stale ones are not read.
    const int64_t position = Position();
    dropBuffer();
    if (::ftruncate(m_fd, newSize) != 0) {
        const int code = errno;
        throw EWriteError(Format("Stream write error (%s)", std::strerror(code)), code);
    }
    m_fileSize = newSize;
    m_position = std::min(position, newSize);
}

// ---- TMemoryStream ----

TMemoryStream::TMemoryStream(std::string bytes) : m_data(std::move(bytes)) {}

int64_t TMemoryStream::Read(void *buffer, int64_t count)
{
    // After a seek past the end the difference is negative; raising it to 0 keeps the clamp bounds
    // in order and gives an empty read.
    const int64_t available = std::max<int64_t>(0, Size() - m_position);
    const int64_t done = std::clamp<int64_t>(count, 0, available);
    if (done == 0)
        return 0;
    std::memcpy(buffer, m_data.data() + m_position, static_cast<size_t>(done));
    m_position += done;
    return done;
}

int64_t TMemoryStream::Write(const void *buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const int64_t end = m_position + count;
    // Writing past the end fills the gap with zero bytes: size 10, position 15 and count 5 give
    // size 20, with bytes 10 to 14 zero.
    if (end > Size())
        m_data.resize(static_cast<size_t>(end));
    std::memcpy(m_data.data() + m_position, buffer, static_cast<size_t>(count));
    m_position = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    const int64_t target = seekTarget(offset, origin, m_position, Size());
    if (target < 0)
        throw EReadError("Stream seek error");
    m_position = target;
    return target;
}

void TMemoryStream::SetSize(int64_t newSize)
{
    // Growth adds zero bytes and leaves the position alone; shrinking pulls a position beyond the
    // new end back to it.
    m_data.resize(static_cast<size_t>(newSize));
    m_position = std::min(m_position, newSize);
}

} // namespace zav
