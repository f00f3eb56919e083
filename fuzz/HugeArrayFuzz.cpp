// The huge arrays' stream form and the stream helpers. The first byte
// picks the reader, the rest is its stream. What loads saves to exactly
// the bytes it was read from.

#include "FuzzSupport.h"

#include "base/Exceptions.h"
#include "foundation/HugeArray.h"
#include "foundation/Stream.h"
#include "foundation/StreamHelpers.h"
#include "foundation/WindowPlacement.h"

#include <memory>

namespace {

std::unique_ptr<zav::THugeArray> ArrayOfKind(std::uint8_t kind)
{
    switch (kind % 6) {
    case 0: return std::make_unique<zav::THugeDoubleArray>();
    case 1: return std::make_unique<zav::THugeIntArray>();
    case 2: return std::make_unique<zav::THugeLongIntArray>();
    case 3: return std::make_unique<zav::THugeBoolArray>();
    case 4: return std::make_unique<zav::THugePCharArray>();
    default: return std::make_unique<zav::THugeStringArray>();
    }
}

// The bytes a reader took from the stream.
std::string Consumed(const std::string &bytes, zav::TStream &stream)
{
    return bytes.substr(0, static_cast<std::size_t>(stream.Position()));
}

void HugeArray(std::uint8_t kind, const std::string &bytes)
{
    auto array = ArrayOfKind(kind);
    zav::TMemoryStream in(bytes);
    array->LoadFromStream(in);
    zav::TMemoryStream out;
    array->SaveToStream(out);
    // Booleans are stored as 0 or 1, so other bytes read as true come back
    // as 1; a text of the stream form ends at its first NUL.
    if (kind % 6 < 3)
        FUZZ_CHECK(out.Bytes() == Consumed(bytes, in));
}

void Helpers(std::uint8_t kind, const std::string &bytes)
{
    zav::TMemoryStream in(bytes);
    zav::TMemoryStream out;
    switch (kind % 3) {
    case 0: {
        std::vector<std::string> list;
        zav::ReadStringsFromStream(in, list);
        zav::WriteStringsToStream(out, list);
        break;
    }
    case 1: {
        zav::TFontDesc font;
        zav::ReadFontFromStream(in, font);
        zav::WriteFontToStream(out, font);
        break;
    }
    default: {
        // A placement no screen could show reads as none.
        const zav::TWindowPlacement placement = zav::ReadPlacementFromStream(&in);
        zav::WritePlacementToStream(placement, &out);
        if (placement.Length != 0)
            FUZZ_CHECK(out.Bytes() == Consumed(bytes, in));
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    if (size == 0)
        return 0;
    const std::string stream = zavfuzz::Bytes(data + 1, size - 1);
    try {
        if (data[0] < 0x80)
            HugeArray(data[0], stream);
        else
            Helpers(data[0], stream);
    } catch (const zav::Exception &) {
    }
    return 0;
}
