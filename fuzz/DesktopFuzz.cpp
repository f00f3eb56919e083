// The desktop file as far as it is read without windows: the header, the
// data file's name, the notes, the window order and the data file's time,
// in the order the desktop reader takes them. Window sections carry no
// length and are read by the windows themselves (placement, printer and
// font through the stream helpers of the HugeArray target, results pages
// as sheets of the GridSheet target, graph pages as charts of the
// ChartStream target), so a file whose header names any section is read
// up to the data file's name only. A header that reads writes as bytes
// that read as the same header.

#include "FuzzSupport.h"

#include "app/DesktopHeader.h"
#include "foundation/Exceptions.h"
#include "foundation/Stream.h"
#include "foundation/StreamHelpers.h"

#include <algorithm>

namespace {

bool SameHeader(const zav::TDesktopHeader &a, const zav::TDesktopHeader &b)
{
    return a.Sections == b.Sections && a.ResultsPages == b.ResultsPages &&
           a.GraphPagesMinusOne == b.GraphPagesMinusOne && a.SectionCount == b.SectionCount && a.Version == b.Version;
}

void CheckHeaderBytes(const zav::TDesktopHeader &header)
{
    const std::string bytes = header.ToBytes();
    FUZZ_CHECK(bytes.size() == zav::TDesktopHeader::Size);
    zav::TMemoryStream stream(bytes);
    zav::TDesktopHeader again;
    FUZZ_CHECK(again.Read(stream) && SameHeader(again, header));
}

void Body(zav::TStream &stream, const zav::TDesktopHeader &header)
{
    const std::string dataFile = zav::ReadStrFromStream(stream);
    if (std::ranges::any_of(header.Sections, [](bool section) { return section; }))
        return;
    std::vector<std::string> notes;
    zav::ReadStringsFromStream(stream, notes);
    // The window order has no count: keys up to the data file's time.
    while (stream.Size() - stream.Position() > 8)
        zav::ReadStrFromStream(stream);
    if (!dataFile.empty())
        stream.ReadDouble();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    zav::TMemoryStream stream(zavfuzz::Bytes(data, size));
    try {
        zav::TDesktopHeader header;
        if (!header.Read(stream))
            return 0;
        CheckHeaderBytes(header);
        Body(stream, header);
    } catch (const zav::Exception &) {
    }
    return 0;
}
