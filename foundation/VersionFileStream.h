#pragma once

#include "foundation/Stream.h"

#include <cstdint>

namespace zav {

// File stream that carries the version of the file format being read or
// written, so that section readers can tell older layouts from newer
// ones. The stream itself never reads or checks it.
class TVersionFileStream : public TFileStream {
public:
    using TFileStream::TFileStream;

    uint16_t Version = 0;
};

} // namespace zav
