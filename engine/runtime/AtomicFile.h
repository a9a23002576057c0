#pragma once
// The one way the system writes a file: into a temporary file beside the target, flushed
// and synced, then renamed over it. A failed write leaves the old file as it was and no
// temporary behind.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::rt {

// Writes `bytes` to `path` atomically. On failure returns false and, when `error` is
// given, sets it to "<path>: <the system's reason>".
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* error = nullptr);

}  // namespace engine::rt
