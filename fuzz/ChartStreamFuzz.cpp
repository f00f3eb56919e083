// Charts kept in desktop files and undo steps: the class name and the
// chart stream with data. The first byte picks the layout version, the
// rest is the stream. A chart that loads is drawn on a recording canvas
// and shown on another; it then saves in the current layout to bytes that
// load, show and save again to the same bytes.

#include "FuzzSupport.h"

#include "PlxChart/ChartStream.h"
#include "PlxChart/PlxUniformChart.h"
#include "base/Exceptions.h"
#include "foundation/Stream.h"

namespace {

std::string Saved(const zav::TPlxBaseChart &chart)
{
    zav::TMemoryStream stream;
    zav::WriteChartToStream(stream, chart);
    return stream.Bytes();
}

// What the graphics window does with a loaded chart: quantile points
// recomputed, then valid (drawn) at the window's size, then shown.
void Show(zav::TPlxBaseChart &chart)
{
    if (auto *uniform = dynamic_cast<zav::TPlxUniformChart *>(&chart))
        uniform->CalcQuantiles();
    chart.SetSize(320, 240);
    chart.SetValid(true);
    zav::TRecordingCanvas window;
    chart.Paint(window);
}

// A chart is saved as the window has shown it: drawing a manual area
// scale takes the maximum back to the square root that loading squared.
std::string ShownAndSaved(zav::TPlxBaseChart &chart)
{
    try {
        Show(chart);
    } catch (const zav::Exception &) {
    }
    return Saved(chart);
}

void Chart(std::uint16_t version, const std::string &bytes)
{
    zav::TMemoryStream in(bytes);
    std::unique_ptr<zav::TPlxBaseChart> chart = zav::ReadChartFromStream(in, version);
    const std::string saved = ShownAndSaved(*chart);
    zav::TMemoryStream again(saved);
    std::unique_ptr<zav::TPlxBaseChart> copy;
    try {
        copy = zav::ReadChartFromStream(again, zav::ChartStreamVersion);
    } catch (const zav::Exception &) {
        FUZZ_CHECK(!"a chart the program saved loads again");
    }
    // Shown again, the copy saves the bytes the chart saved: nothing the
    // window shows is lost or changed by saving and loading.
    FUZZ_CHECK(ShownAndSaved(*copy) == saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    if (size == 0)
        return 0;
    const auto version = static_cast<std::uint16_t>(data[0] % (zav::ChartStreamVersion + 1));
    try {
        Chart(version, zavfuzz::Bytes(data + 1, size - 1));
    } catch (const zav::Exception &) {
    }
    return 0;
}
