#pragma once

#include "base/Exceptions.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

static_assert(std::endian::native == std::endian::little,
              "binary files are little-endian and written from memory as they stand");

// A read that finds fewer bytes than it needs, or a count or length in a
// file that cannot be right.
class EReadError : public EInOutError {
public:
    explicit EReadError(const std::string &message = "Stream read error") : EInOutError(message, 0) {}
};

// A write that could not put all its bytes (disk full, read-only file).
class EWriteError : public EInOutError {
public:
    explicit EWriteError(const std::string &message = "Stream write error", int code = 0)
        : EInOutError(message, code)
    {
    }
};

// A file that cannot be opened or created; code is the errno value, or
// EWOULDBLOCK when another holder denies the sharing asked for.
class EFOpenError : public EInOutError {
public:
    using EInOutError::EInOutError;
};

enum class TSeekOrigin { Begin, Current, End };

// Byte stream with a position, the base of the file and memory streams.
// Read and Write move as many bytes as they can and say how many;
// ReadBuffer and WriteBuffer insist on all of them.
class TStream {
public:
    virtual ~TStream() = default;

    virtual int64_t Read(void *buffer, int64_t count) = 0;
    virtual int64_t Write(const void *buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t Size() = 0;
    virtual void SetSize(int64_t newSize) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::Current); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::Begin); }
    // Bytes between the position and the end; readers test counts
    // against it before they allocate.
    int64_t Remaining();

    void ReadBuffer(void *buffer, int64_t count);
    void WriteBuffer(const void *buffer, int64_t count);

    uint8_t ReadByte();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    double ReadDouble();
    void WriteByte(uint8_t value) { WriteBuffer(&value, 1); }
    void WriteUInt16(uint16_t value) { WriteBuffer(&value, 2); }
    void WriteInt32(int32_t value) { WriteBuffer(&value, 4); }
    void WriteDouble(double value) { WriteBuffer(&value, 8); }

    // Reads a count or a byte length and checks that it is not negative
    // and that count * unitSize bytes are still there.
    int32_t ReadCheckedCount(int64_t unitSize);
};

// How a file stream opens its file. The sharing flags keep a lock (flock)
// for the stream's lifetime: with fmShareDenyWrite other streams may read
// the file but not open it for writing; with fmShareExclusive they may not
// open it at all.
enum TFileMode : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmCreate = 0xFF00, // create or truncate, then read and write
    fmShareDenyNone = 0x0000,
    fmShareDenyWrite = 0x0020,
    fmShareExclusive = 0x0010,
};

// Buffered stream over a file descriptor.
class TFileStream : public TStream {
public:
    TFileStream(const std::string &fileName, unsigned mode);
    // A stream over a file its owner opened and keeps locked (the write
    // road's temporary file): a second descriptor of it, from its start,
    // taking no lock of its own.
    struct TAdopted {
        int Handle;
    };
    TFileStream(const std::string &fileName, TAdopted file);
    ~TFileStream() override;
    TFileStream(const TFileStream &) = delete;
    TFileStream &operator=(const TFileStream &) = delete;

    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    void SetSize(int64_t newSize) override;

    // Writes what is buffered; the destructor does it too but cannot
    // report a failure.
    void Flush();
    const std::string &FileName() const { return m_fileName; }
    int Handle() const { return m_fd; }

protected:
    // Next byte (0..255), or -1 at the end of the file; the fast path for
    // readers that go byte by byte.
    int NextByte()
    {
        if (m_state == BufferState::Reading && m_bufferPos < m_bufferLength)
            return static_cast<unsigned char>(m_buffer[static_cast<size_t>(m_bufferPos++)]);
        return nextByteSlow();
    }
    // The bytes read ahead and not yet taken, for readers that scan runs
    // of them; Take moves past n of them.
    std::string_view Buffered() const
    {
        if (m_state != BufferState::Reading)
            return {};
        return {m_buffer.data() + m_bufferPos, static_cast<size_t>(m_bufferLength - m_bufferPos)};
    }
    void Take(size_t n) { m_bufferPos += static_cast<int64_t>(n); }

private:
    enum class BufferState { Empty, Reading, Writing };
    int nextByteSlow();
    void dropBuffer();
    int64_t rawRead(void *buffer, int64_t count, int64_t offset);

    std::string m_fileName;
    int m_fd = -1;
    std::vector<char> m_buffer;
    BufferState m_state = BufferState::Empty;
    int64_t m_bufferStart = 0; // file offset of m_buffer[0]
    int64_t m_bufferLength = 0; // valid (Reading) or pending (Writing) bytes
    int64_t m_bufferPos = 0; // read position inside the buffer
    int64_t m_position = 0; // position while the buffer is empty
    int64_t m_fileSize = 0;
};

// Stream over a growable block of memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes);

    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(m_data.size()); }
    void SetSize(int64_t newSize) override;

    const std::string &Bytes() const { return m_data; }

private:
    std::string m_data;
    int64_t m_position = 0;
};

} // namespace zav
