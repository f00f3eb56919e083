#pragma once

#include "datamodel/ZavCircular.h"

#include <optional>

namespace zav {

// Times of day, stored as angles (15 degrees per hour).
class TZavTime : public TZavCircular {
public:
    TZavTime(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavTime"; }

    // The data editor shows seconds only when this is on.
    static bool EditorShowsSeconds;

    // In the locale's long time format.
    std::string GetAsString(int32_t i) const override;
    std::string GetEditorText(int32_t i) const override;
    // "hhmmss".
    std::string GetCellData(int32_t i) const override;
    // Lenient time text; anything else gives a missing case.
    void SetAsString(int32_t i, const std::string &text) override;
    std::string GetFilterText() const override;
    // "hh:mm:ss".
    std::string GetFileText(int32_t i) const override;
    void SetFileText(int32_t i, const std::string &token) override;
    void Assign(const TZavVariable &source) override;
};

// Common ground of the day-of-week and month variables: a cycle of named
// units 1..Units, each stored as the centre angle of its sector, shown by
// the locale's name and filed by its number.
class TZavNamedCycle : public TZavCircular {
public:
    // The locale's long name of the unit.
    std::string GetAsString(int32_t i) const override;
    // The unit number.
    std::string GetCellData(int32_t i) const override;
    std::string GetEditorText(int32_t i) const override { return GetAsString(i); }
    // A unit number or the start of a unit's name; else a missing case.
    void SetAsString(int32_t i, const std::string &text) override;
    int32_t GetAsInteger(int32_t i) const override;
    void SetAsInteger(int32_t i, int32_t value) override;
    std::string GetFilterText() const override;
    std::string GetFileText(int32_t i) const override;
    void SetFileText(int32_t i, const std::string &token) override;
    void Assign(const TZavVariable &source) override;
    // The unit a text names: a unit number or the start of a unit's name,
    // the first name that matches winning (T is Tuesday, M March).
    std::optional<int> UnitOfText(const std::string &text) const { return UnitFromText(text); }

protected:
    TZavNamedCycle(TZavVarOwner *owner, int32_t capacity, const std::string &name, TZavVarType type,
                   int32_t units);

    virtual int UnitOfAngle(double angle) const = 0;
    virtual double AngleOfUnit(int unit) const = 0;
    virtual std::string UnitName(int unit) const = 0;
    virtual std::optional<int> UnitFromText(const std::string &text) const = 0;
    // Fills the cases from a variable of another kind, with its warnings.
    virtual void ConvertFrom(const TZavVariable &source) = 0;

    const int32_t Units;
};

// Days of the week, 1 = Monday .. 7 = Sunday.
class TZavDOW : public TZavNamedCycle {
public:
    TZavDOW(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavDOW"; }

private:
    int UnitOfAngle(double angle) const override;
    double AngleOfUnit(int unit) const override;
    std::string UnitName(int unit) const override;
    std::optional<int> UnitFromText(const std::string &text) const override;
    void ConvertFrom(const TZavVariable &source) override;
};

// Months, 1 = January .. 12.
class TZavMOY : public TZavNamedCycle {
public:
    TZavMOY(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavMOY"; }

private:
    int UnitOfAngle(double angle) const override;
    double AngleOfUnit(int unit) const override;
    std::string UnitName(int unit) const override;
    std::optional<int> UnitFromText(const std::string &text) const override;
    void ConvertFrom(const TZavVariable &source) override;
};

// Common ground of the week and day-of-year variables: they store the
// number itself (0..Limit) and turn it into an angle on a circle of
// Short or Long units, Long when some case holds exactly Long.
class TZavCalendarNumber : public TZavCircular {
public:
    double GetDat(int32_t i) const override;
    // Rejects a value that is no marker and lies outside 0..Limit.
    void SetDat(int32_t i, double value) override;
    double GetAngle(int32_t i) const override;
    void SetAngle(int32_t i, double angle) override;
    // The stored number, rounded.
    std::string GetAsString(int32_t i) const override;
    std::string GetCellData(int32_t i) const override { return GetAsString(i); }
    std::string GetEditorText(int32_t i) const override { return GetAsString(i); }
    // A whole number in 1..Limit, or empty text for a missing case; any
    // other whole number gives a missing case with a warning, and text that
    // is no whole number raises EConvertError.
    void SetAsString(int32_t i, const std::string &text) override;
    int32_t GetAsInteger(int32_t i) const override;
    void SetAsInteger(int32_t i, int32_t value) override;
    std::string GetFilterText() const override;
    std::string GetFileText(int32_t i) const override;
    void SetFileText(int32_t i, const std::string &token) override;
    void LoadFromStream(TStream &stream) override;
    void Assign(const TZavVariable &source) override;

protected:
    TZavCalendarNumber(TZavVarOwner *owner, int32_t capacity, const std::string &name, TZavVarType type,
                       int32_t shortUnits, const char *rangeError, const char *warning);
    // Short or Long units.
    int32_t UnitCount() const;
    // Forgets the cached unit count after the cells were replaced whole.
    void ForgetUnitCount() { m_units = 0; }
    // The value when it names a unit 1..Limit once rounded; a week or day
    // 0 has no place on the circle, so it is no value from outside.
    std::optional<double> UnitInRange(double value) const;

    const int32_t Short;
    const int32_t Limit;
    const char *const RangeError;
    const char *const Warning;

private:
    // Short or Long as last found, valid while Count is m_unitsCount; 0
    // when unknown. GetAngle asks for it per case.
    mutable int32_t m_units = 0;
    mutable int32_t m_unitsCount = -1;
};

// Weeks of the year 1..53 (ISO weeks where dates are involved).
class TZavWOY : public TZavCalendarNumber {
public:
    TZavWOY(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavWOY"; }

    // 53 when some case holds exactly 53, else 52.
    int32_t GetWeekCount() const { return UnitCount(); }
    void Assign(const TZavVariable &source) override;

private:
    void ConvertFrom(const TZavVariable &source);
};

// Days of the year 1..366.
class TZavDOY : public TZavCalendarNumber {
public:
    TZavDOY(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavDOY"; }

    // 366 when some case holds exactly 366, else 365.
    int32_t GetDayCount() const { return UnitCount(); }
    void Assign(const TZavVariable &source) override;

private:
    void ConvertFrom(const TZavVariable &source);
};

} // namespace zav
