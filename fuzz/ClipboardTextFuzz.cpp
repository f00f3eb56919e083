// Data cells pasted from the clipboard: the private block of column types
// beside the text. The input is the block's length (one byte), the block,
// then the text. Pasting never leaves the variables with unequal case
// counts, and the pasted block copies out again.

#include "FuzzSupport.h"

#include "base/Exceptions.h"
#include "datamodel/DataClipboard.h"
#include "datamodel/Zav2Dat.h"

namespace {

// Type guesses draw their sample lines from the start: the same input
// always takes the same road.
int32_t FirstLine(int32_t lo, int32_t) { return lo; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    static zav::TMemoryDataClipboard clipboard;
    static const bool installed = (zav::SetDataClipboard(&clipboard), zav::SetLineSampler(FirstLine), true);
    (void)installed;
    if (size == 0)
        return 0;
    const std::size_t blockSize = std::min<std::size_t>(data[0], size - 1);
    const std::string block = zavfuzz::Bytes(data + 1, blockSize);
    const std::string text = zavfuzz::Bytes(data + 1 + blockSize, size - 1 - blockSize);
    if (blockSize == 0)
        clipboard.SetTextOnly(text);
    else
        clipboard.SetContents(text, block);

    auto target = zav::TZav2Dat::CreateWithVariable(zav::vtAngles, "T", 1);
    target->AddVariable(zav::vtLinear, "L");
    target->AddVariable(zav::vtAngles, "A");
    try {
        const std::vector<std::string> lines = zav::SplitClipboardLines(clipboard.GetText());
        zav::PasteText(*target, lines, 1, 3, data[0] % 2);
    } catch (const zav::Exception &) {
    }
    const int32_t cases = target->GetCaseCount();
    for (int32_t v = 1; v <= target->GetVariableCount(); ++v)
        FUZZ_CHECK(target->GetVariable(v)->Count == cases);
    try {
        zav::BlockText(*target, 1, target->GetVariableCount(), 0, cases);
    } catch (const zav::Exception &) {
    }
    return 0;
}
