#pragma once

#include <minizip/ioapi.h>

#include <algorithm>
#include <cstdint>

namespace zav {

// minizip's tell and seek over a zip held in memory, for a file type with
// the read or write Position and the Size() of its bytes. A place past
// the end is refused.
template <typename TFile>
ZPOS64_T ZCALLBACK TellInMemory(voidpf, voidpf stream)
{
    return static_cast<TFile *>(stream)->Position;
}

template <typename TFile>
long ZCALLBACK SeekInMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *file = static_cast<TFile *>(stream);
    const uint64_t size = file->Size();
    const uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? file->Position
                          : origin == ZLIB_FILEFUNC_SEEK_END ? size
                                                             : 0;
    if (offset > size - std::min(base, size))
        return -1;
    file->Position = base + offset;
    return 0;
}

} // namespace zav
