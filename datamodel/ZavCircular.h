#pragma once

#include "datamodel/ZavFloat.h"

namespace zav {

// Base of the circular kinds (type codes 1..10): every case is an angle in
// degrees, 0..360, and the data may have been recorded in classes of a
// fixed width (grouped).
class TZavCircular : public TZavFloat {
public:
    // Undirected data: the class count is taken over 180 degrees.
    uint8_t Axial = 0;
    // Width in degrees of the classes the data were recorded in; 0 = not grouped.
    double GroupWidth = 0;
    // Whether the data are grouped has been settled; no more detection.
    uint8_t GroupingAsked = 0;

    void SetDat(int32_t i, double value) override;
    double GetMean() const override;
    double GetStdDev() const override;
    // Text that is no number, or outside 0..360 before scaling, gives a
    // missing case.
    void SetAsString(int32_t i, const std::string &text) override;
    // The time of day of the angle.
    double GetAsDateTime(int32_t i) const override;
    void SetAsDateTime(int32_t i, double value) override;
    void SaveToStream(TStream &stream) const override;
    void LoadFromStream(TStream &stream) override;
    void Assign(const TZavVariable &source) override;

    virtual double GetAngle(int32_t i) const { return GetDat(i); }
    virtual void SetAngle(int32_t i, double angle) { SetDat(i, angle); }
    virtual double GetGroupWidth() { return GroupWidth; }
    bool IsGrouped() { return GetGroupWidth() != 0; }
    int32_t GetGroupCount();
    // Proposes a class width when the data look grouped and nothing was
    // settled yet; does not settle it.
    bool DetectGrouping();
    // The smallest gap between the distinct values when every gap is a
    // multiple of it and it is at least 10 degrees; else 0. Only kinds
    // 1..5, with at most GroupDetectMaxValues distinct values.
    double FindGroupWidth() const;

    // Outside 0..360 (NaN included) and none of the four markers.
    static bool IsInvalidAngle(double x);
    void SetGroupingAsked(bool value) { GroupingAsked = value ? 1 : 0; }
    // Some two consecutive cases with values differ by no multiple of the
    // width (-1: the variable's own).
    bool MisfitsGroupWidth(double width);

protected:
    TZavCircular(TZavVarOwner *owner, int32_t capacity, const std::string &name, TZavVarType type);
    // The conversion into a plain circular kind; lost values are counted.
    void ConvertToAngles(const TZavVariable &source);
    // ConvertToAngles of a plain linear source; true when values were lost.
    bool ConvertLinearToAngles(const TZavFloat &source);
    // Numbers of a linear, label or subgroup source in the user's unit,
    // 0..ValidMax, times Scale; the rest missing with the given warning.
    // False for any other source, which the circular conversion handles.
    bool ConvertUserUnits(const TZavVariable &source, const char *warning);
};

class TZavAngles : public TZavCircular {
public:
    TZavAngles(TZavVarOwner *owner, int32_t capacity, const std::string &name)
        : TZavAngles(owner, capacity, name, vtAngles)
    {
    }
    const char *ClassName() const override { return "TZavAngles"; }

protected:
    TZavAngles(TZavVarOwner *owner, int32_t capacity, const std::string &name, TZavVarType type)
        : TZavCircular(owner, capacity, name, type)
    {
    }
};

// Orientations: the angle as entered, analysed doubled.
class TZavAxial : public TZavAngles {
public:
    TZavAxial(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavAxial"; }
};

// Proportions 0..1 of the circle, stored as angles.
class TZavCircProport : public TZavAngles {
public:
    TZavCircProport(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavCircProport"; }
    void Assign(const TZavVariable &source) override;
};

// Percentages 0..100 of the circle, stored as angles.
class TZavCircPercent : public TZavAngles {
public:
    TZavCircPercent(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavCircPercent"; }
    void Assign(const TZavVariable &source) override;
};

} // namespace zav
