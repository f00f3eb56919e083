/*
 * Creates variables whose class is known only at run time, by class name or by type code. Both
 * lookups end in a plain function pointer, one template instance per class, that passes owner,
 * capacity and name on to the constructor. The two maps live in one table that is built once and
 * can be extended later through RegisterVariableClass. No lock guards the maps, so registering
 * must not overlap with lookups in other threads.
 */
#include "datamodel/VariableRegistry.h"

#include "datamodel/CalendarVariables.h"
#include "datamodel/CompassVariable.h"
#include "datamodel/DateVariable.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavLabel.h"

#include <map>

namespace zav {

namespace {

struct TRegistry {
    std::map<std::string, TZavVariableFactory> ByName;
    std::map<int, TZavVariableFactory> ByCode;
};

template <typename T>
std::unique_ptr<TZavVariable> Make(TZavVarOwner *owner, int32_t capacity, const std::string &name)
{
    return std::make_unique<T>(owner, capacity, name);
}

// A later entry replaces an earlier one under the same name or code. A class that loses its code
// this way can still be made by its name.
void Add(TRegistry &registry, const std::string &className, TZavVarType code, TZavVariableFactory factory)
{
    registry.ByName[className] = factory;
    // A class without a code of its own can be made by name only.
    if (code != vtUnknown)
        registry.ByCode[code] = factory;
}

// Every variable class registers here, on first use, so that a static
// library cannot drop one; the subgrouping of a data set is made directly
// and is not registered.
TRegistry &Registry()
{
    // The lambda runs once, at the first call; the language makes other threads wait until it has
    // finished.
    static TRegistry registry = [] {
        TRegistry r;
        Add(r, "TZavFloat", vtLinear, &Make<TZavFloat>);
        Add(r, "TZavAngles", vtAngles, &Make<TZavAngles>);
        Add(r, "TZavAxial", vtAxial, &Make<TZavAxial>);
        Add(r, "TZavCircProport", vtCircProport, &Make<TZavCircProport>);
        Add(r, "TZavCircPercent", vtCircPercent, &Make<TZavCircPercent>);
        Add(r, "TZavTime", vtTime, &Make<TZavTime>);
        Add(r, "TZavDOW", vtDayOfWeek, &Make<TZavDOW>);
        Add(r, "TZavMOY", vtMonthOfYear, &Make<TZavMOY>);
        Add(r, "TZavWOY", vtWeekOfYear, &Make<TZavWOY>);
        Add(r, "TZavDOY", vtDayOfYear, &Make<TZavDOY>);
        Add(r, "TZavCompass", vtCompass, &Make<TZavCompass>);
        Add(r, "TZavDate", vtDate, &Make<TZavDate>);
        Add(r, "TZavGroup", vtSubgroup, &Make<TZavGroup>);
        Add(r, "TZavLabel", vtLabel, &Make<TZavLabel>);
        return r;
    }();
    return registry;
}

} // namespace

void RegisterVariableClass(const std::string &className, TZavVarType code, TZavVariableFactory factory)
{
    // Registry() enters the built-in classes first, so an entry made here can override one of
    // them, however early the call comes.
    Add(Registry(), className, code, factory);
}

std::unique_ptr<TZavVariable> CreateVariableOfClass(const std::string &className, TZavVarOwner *owner,
                                                    int32_t capacity, const std::string &name)
{
    const auto &byName = Registry().ByName;
    const auto found = byName.find(className);
    // Unlike operator[], find adds nothing for an unknown name, so no null factory is stored or
    // called.
    if (found == byName.end())
        throw EZavUnknownVariableType(UnknownTypeMsg);
    return found->second(owner, capacity, name);
}

std::unique_ptr<TZavVariable> CreateVariableOfType(int code, TZavVarOwner *owner, int32_t capacity,
                                                   const std::string &name, const char *unknownMessage)
{
    const auto &byCode = Registry().ByCode;
    const auto found = byCode.find(code);
    // The code needs no range check beforehand: whatever is not in the table ends here, vtUnknown
    // included.
    if (found == byCode.end())
        throw EZavUnknownVariableType(unknownMessage);
    return found->second(owner, capacity, name);
}

std::unique_ptr<TZavVariable> CreateVariableLike(const TZavVariable &model, TZavVarOwner *owner,
                                                 int32_t capacity, const std::string &name)
{
    // Goes by the model's ClassName() and not its VarType, so a class registered without a code
    // works too.
    return CreateVariableOfClass(model.ClassName(), owner, capacity, name);
}

bool IsVariableClassRegistered(const std::string &className)
{
    return Registry().ByName.count(className) != 0;
}

} // namespace zav
