#pragma once
// A check that a registered type's instance fields (public and not public) cover its C++
// class, so a data member that was left out of the registration, or fields registered out
// of declaration order, are caught. The registered field list is stored data (the order
// and types of fields go into the action store and its layout hash), so it must match the
// class exactly.
//
// The type's own fields are measured by their offsets: each must follow the one registered
// before it, and the bytes between them, after the base class and at the end may only be
// alignment padding. A class that keeps data it does not reflect states how many bytes
// that data takes (with its padding), as `unreflectedBytes`; one whose registered order is
// deliberately not its C++ declaration order (the stored order is fixed, the C++ class
// arranged otherwise) passes `checkOrder` false.

#include <cstddef>
#include <string>

namespace engine::rt {

class Type;

// Empty when the fields cover the class; else what is wrong. A type with no C++ class of
// its own (primitives, enumerations, interfaces, arrays) is reported as not checkable.
std::string DescribeLayoutGaps(const Type& type, std::size_t unreflectedBytes = 0, bool checkOrder = true);

// Whether DescribeLayoutGaps can check the type (it has a C++ class with a layout).
bool CanCheckLayout(const Type& type);

}  // namespace engine::rt
