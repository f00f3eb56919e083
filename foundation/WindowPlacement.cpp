/*
 * Converts a window placement to and from comma-separated text for the settings and a run of
 * integers for streams. Both loaders end in the same usability check and return an empty placement
 * when it fails, so callers need only test IsStored.
 */
#include "foundation/WindowPlacement.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"
#include "foundation/PlxIniFile.h"
#include "foundation/StrToInt.h"
#include "foundation/Stream.h"

#include <array>

namespace zav {

namespace {

// The order here is the stored order for streams and for reading text; PlacementToText lists its
// fields separately and must match. The pointers lead into p and last only as long as it does.
std::array<int32_t *, 10> fieldsAfterLength(TWindowPlacement &p)
{
    return {&p.Flags, &p.ShowCmd, &p.MinX, &p.MinY, &p.MaxX, &p.MaxY, &p.Left, &p.Top, &p.Right, &p.Bottom};
}

// Largest show command a window can be asked to take.
constexpr int32_t maxShowCmd = 11;

} // namespace

std::string PlacementToText(const TWindowPlacement &p)
{
    return Format("%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i", TWindowPlacement::StoredLength, p.Flags, p.ShowCmd, p.MinX,
                  p.MinY, p.MaxX, p.MaxY, p.Left, p.Top, p.Right, p.Bottom);
}

TWindowPlacement PlacementFromText(const std::string &text)
{
    TWindowPlacement p;
    if (text.empty())
        return p;
    std::string rest = text;
    auto take = [&rest]() {
        const auto comma = rest.find(',');
        std::string field = rest.substr(0, comma);
        // After the last field the rest is empty, so a further take converts an empty text and
        // raises. Fields beyond the eleventh are ignored.
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        return StrToInt(field);
    };
    take(); // the stored length is not trusted
    for (int32_t *field : fieldsAfterLength(p))
        *field = take();
    p.Length = TWindowPlacement::StoredLength;
    return p;
}

bool IsUsablePlacement(const TWindowPlacement &p)
{
    // Equal edges are refused too, as such a rectangle has no room.
    return p.Flags >= 0 && p.ShowCmd >= 0 && p.ShowCmd <= maxShowCmd && int64_t(p.Right) > int64_t(p.Left) &&
           int64_t(p.Bottom) > int64_t(p.Top);
}

void SavePlacementToIni(const TWindowPlacement &placement, TPlxIniFile *settings, const std::string &Section,
                        const std::string &Ident)
{
    if (!settings)
        return;
    settings->WriteString(Section, Ident, PlacementToText(placement));
}

TWindowPlacement LoadPlacementFromIni(const TPlxIniFile &settings, const std::string &Section,
                                      const std::string &Ident)
{
    // Only conversion errors count as a damaged text; other exceptions pass on.
    try {
        const TWindowPlacement p = PlacementFromText(settings.ReadString(Section, Ident, ""));
        if (p.IsStored() && IsUsablePlacement(p))
            return p;
    } catch (const EConvertError &) {
    }
    return {};
}

void WritePlacementToStream(const TWindowPlacement &placement, TStream *stream)
{
    if (!stream)
        return;
    // Copied because fieldsAfterLength hands out pointers to non-const fields.
    TWindowPlacement p = placement;
    for (int32_t *field : fieldsAfterLength(p))
        stream->WriteInt32(*field);
}

TWindowPlacement ReadPlacementFromStream(TStream *stream)
{
    TWindowPlacement p;
    if (!stream)
        return p;
    for (int32_t *field : fieldsAfterLength(p))
        *field = stream->ReadInt32();
    p.Length = TWindowPlacement::StoredLength;
    // Checked after all ten reads, so the stream stands behind the placement even when it is
    // rejected.
    return IsUsablePlacement(p) ? p : TWindowPlacement{};
}

} // namespace zav
