#pragma once

#include "datamodel/ZavCircular.h"

namespace zav {

// Compass directions: the angle of one of the 16 points, shown by its
// abbreviation (CompassObj).
class TZavCompass : public TZavCircular {
public:
    TZavCompass(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavCompass"; }

    std::string GetAsString(int32_t i) const override;
    std::string GetEditorText(int32_t i) const override { return GetAsString(i); }
    // The point's position in the sorted abbreviation list (the grid's
    // drop-down cell).
    std::string GetCellData(int32_t i) const override;
    // An abbreviation in any case, else a number 0..360 rounded to the
    // nearest point, else a missing case.
    void SetAsString(int32_t i, const std::string &text) override;
    // The point 1..16.
    int32_t GetAsInteger(int32_t i) const override;
    void SetAsInteger(int32_t i, int32_t value) override;
    std::string GetFilterText() const override;
    // 22.5 when a point between the eight main ones is in use, else 45
    // when a point between the cardinal ones is, else 90; also stored.
    double GetGroupWidth() override;
    void Assign(const TZavVariable &source) override;

private:
    void ConvertFrom(const TZavVariable &source);
};

} // namespace zav
