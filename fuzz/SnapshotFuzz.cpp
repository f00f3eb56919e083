// The data-set snapshot of the undo files. A snapshot that fails leaves
// the data set exactly as it was; one that loads saves to bytes that load
// again and save the same.

#include "FuzzSupport.h"

#include "base/Exceptions.h"
#include "datamodel/DataSnapshot.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/Stream.h"

namespace {

std::string Saved(const zav::TZav2Dat &data)
{
    zav::TMemoryStream stream;
    zav::SaveToStream(data, stream);
    return stream.Bytes();
}

std::unique_ptr<zav::TZav2Dat> DataBefore()
{
    auto data = zav::TZav2Dat::CreateWithVariable(zav::vtAngles, "Before", 3);
    data->GetVariable(1)->SetAsString(1, "10");
    data->GetVariable(1)->SetAsString(2, "20");
    data->AddVariable(zav::vtSubgroup, "G")->SetAsString(3, "x");
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    auto target = DataBefore();
    const std::string before = Saved(*target);
    zav::TMemoryStream stream(zavfuzz::Bytes(data, size));
    try {
        zav::LoadFromStream(*target, stream);
    } catch (const zav::Exception &) {
        FUZZ_CHECK(Saved(*target) == before);
        return 0;
    }
    const std::string loaded = Saved(*target);
    zav::TZav2Dat again;
    zav::TMemoryStream copy(loaded);
    zav::LoadFromStream(again, copy);
    FUZZ_CHECK(Saved(again) == loaded);
    // A value the snapshot kept but no cell can show is refused with the
    // program's range error when shown.
    try {
        for (int32_t v = 1; v <= again.GetVariableCount(); ++v)
            for (int32_t i = 1; i <= again.GetVariable(v)->Count; ++i)
                again.GetVariable(v)->GetCellData(i);
    } catch (const zav::Exception &) {
    }
    return 0;
}
