#pragma once

#include "datamodel/ZavVariable.h"

#include <memory>
#include <string>

namespace zav {

// Makes a variable of one class: the virtual constructor.
using TZavVariableFactory = std::unique_ptr<TZavVariable> (*)(TZavVarOwner *owner, int32_t capacity,
                                                             const std::string &name);

// Registers a class under its class name and, for code 1..14, as the
// class of that type code.
void RegisterVariableClass(const std::string &className, TZavVarType code, TZavVariableFactory factory);

// A fresh variable of the registered class; EZavUnknownVariableType with
// the message given when there is none.
std::unique_ptr<TZavVariable> CreateVariableOfClass(const std::string &className, TZavVarOwner *owner,
                                                    int32_t capacity, const std::string &name);
std::unique_ptr<TZavVariable> CreateVariableOfType(int code, TZavVarOwner *owner, int32_t capacity,
                                                   const std::string &name,
                                                   const char *unknownMessage = UnknownTypeMsg);
// A fresh variable of the same class as the model (not a copy of it).
std::unique_ptr<TZavVariable> CreateVariableLike(const TZavVariable &model, TZavVarOwner *owner,
                                                 int32_t capacity, const std::string &name);
bool IsVariableClassRegistered(const std::string &className);

} // namespace zav
