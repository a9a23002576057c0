#pragma once
// The runtime's exception classes. What the system does not test for (an object used
// while missing, an index out of range) surfaces as one of these and ends the engine
// message that was running; the player catches and logs it.

#include <exception>
#include <stdexcept>
#include <string>

namespace engine::rt {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  // The runtime's class name of the exception, used in log texts ("NullReferenceException").
  virtual const char* typeName() const noexcept { return "Exception"; }
};

#define LUDOMAT_RT_EXCEPTION(Name, Base)                                   \
  class Name : public Base {                                               \
   public:                                                                 \
    explicit Name(const std::string& message) : Base(message) {}          \
    const char* typeName() const noexcept override { return #Name; }       \
  };

LUDOMAT_RT_EXCEPTION(SystemException, Exception)
LUDOMAT_RT_EXCEPTION(NullReferenceException, SystemException)
LUDOMAT_RT_EXCEPTION(ArgumentException, SystemException)
LUDOMAT_RT_EXCEPTION(ArgumentNullException, ArgumentException)
LUDOMAT_RT_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
LUDOMAT_RT_EXCEPTION(InvalidCastException, SystemException)
LUDOMAT_RT_EXCEPTION(InvalidOperationException, SystemException)
LUDOMAT_RT_EXCEPTION(IndexOutOfRangeException, SystemException)
LUDOMAT_RT_EXCEPTION(FormatException, SystemException)
LUDOMAT_RT_EXCEPTION(OverflowException, SystemException)
LUDOMAT_RT_EXCEPTION(NotSupportedException, SystemException)
LUDOMAT_RT_EXCEPTION(NotImplementedException, SystemException)
LUDOMAT_RT_EXCEPTION(TargetException, SystemException)
LUDOMAT_RT_EXCEPTION(TargetParameterCountException, SystemException)
LUDOMAT_RT_EXCEPTION(MissingMethodException, SystemException)
LUDOMAT_RT_EXCEPTION(IOException, SystemException)
// The engine's missing-object errors.
LUDOMAT_RT_EXCEPTION(MissingReferenceException, SystemException)
LUDOMAT_RT_EXCEPTION(UnassignedReferenceException, SystemException)
LUDOMAT_RT_EXCEPTION(MissingComponentException, SystemException)

#undef LUDOMAT_RT_EXCEPTION

// An argument error that names the parameter at fault and may carry the error that caused
// it (the runtime's ArgumentException with ParamName and InnerException).
class ParamArgumentException : public ArgumentException {
 public:
  ParamArgumentException(const std::string& message, std::string paramName, std::exception_ptr inner = nullptr)
      : ArgumentException(message), paramName_(std::move(paramName)), inner_(std::move(inner)) {}
  const std::string& paramName() const noexcept { return paramName_; }
  const std::exception_ptr& innerException() const noexcept { return inner_; }
  const char* typeName() const noexcept override { return "ArgumentException"; }

 private:
  std::string paramName_;
  std::exception_ptr inner_;
};

}  // namespace engine::rt
