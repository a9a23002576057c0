/*
 * Accounts for the bytes of a C++ class by its registered instance fields. The fields are gathered
 * in registration order, the only moment that order can be checked, then sorted by offset so that
 * one cursor can sweep from the end of the bases to the end of the class. Bytes that alignment
 * cannot explain add up to an excess, which is compared with the caller's figure.
 */
#include "engine/runtime/TypeLayoutCheck.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"

namespace engine::rt {

namespace {

struct Slot {
  const FieldInfo* field;
  std::size_t offset;
  std::size_t size;
  std::size_t align;
};

// Rounds up to a multiple of `align`: 13 with 8 gives 20 / 8 * 8 = 16.
std::size_t AlignUp(std::size_t n, std::size_t align) { return align == 0 ? n : (n + align - 1) / align * align; }

bool HasCppClass(const Type& type) {
  return type.CppType() != std::type_index(typeid(void)) && type.CppSize() > 0 && !type.IsPrimitive() &&
         !type.IsEnum() && !type.IsInterface();
}

}  // namespace

bool CanCheckLayout(const Type& type) { return HasCppClass(type); }

std::string DescribeLayoutGaps(const Type& type, std::size_t unreflectedBytes, bool checkOrder) {
  if (!CanCheckLayout(type)) return type.FullName() + ": no C++ class to measure";

  std::vector<Slot> slots;
  std::string problems;
  for (const auto& member : type.DeclaredMembers()) {
    // Static fields must stay out: their Offset() is -1, which the cast below would turn into a
    // huge offset.
    if (member->Kind() != MemberKind::Field || member->IsStatic()) continue;
    const auto* field = static_cast<const FieldInfo*>(member.get());
    const FieldAccess& access = field->Access();
    const auto offset = static_cast<std::size_t>(access.Offset());
    if (checkOrder && !slots.empty() && offset <= slots.back().offset)
      problems += type.FullName() + "." + field->Name() + " is registered after " + slots.back().field->Name() +
                  " but declared before it; ";
    slots.push_back({field, offset, access.Size(), access.Align()});
  }
  std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.offset < b.offset; });

  // Bytes that neither a registered field nor alignment padding explains.
  // The own fields follow the base class and the interfaces' subobjects.
  const Type* base = type.BaseType();
  std::size_t cursor = base != nullptr ? base->CppSize() : 0;
  for (const Type* i : type.DeclaredInterfaces()) cursor += i->CppSize();
  std::size_t excess = 0;
  for (const Slot& s : slots) {
    if (s.offset > cursor) {
      // With the cursor at 12, an 8-aligned field at 24 has padding 4 and gap 12, so 8 bytes count
      // as excess.
      const std::size_t padding = AlignUp(cursor, s.align) - cursor;
      const std::size_t gap = s.offset - cursor;
      if (gap > padding) excess += gap - padding;
    }
    // The maximum keeps the cursor from moving back when a field sits in the base's tail padding.
    cursor = std::max(cursor, s.offset + s.size);
  }
  const std::size_t end = type.CppSize();
  if (end > cursor) {
    const std::size_t padding = AlignUp(cursor, type.CppAlign()) - cursor;
    const std::size_t gap = end - cursor;
    if (gap > padding) excess += gap - padding;
  }
  // Too few uncovered bytes are reported as well as too many.
  if (excess != unreflectedBytes)
    problems += type.FullName() + ": " + std::to_string(excess) + " bytes are not covered by registered fields (" +
                std::to_string(unreflectedBytes) + " expected); ";
  // Each message ends in "; ", so the last two characters are dropped.
  if (!problems.empty()) problems.resize(problems.size() - 2);
  return problems;
}

}  // namespace engine::rt
