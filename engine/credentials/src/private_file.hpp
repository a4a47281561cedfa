#pragma once
// Files readable and writable by the user alone: read without following links (permissions
// tightened to 0600 when found wider), written atomically, and set aside when unreadable.

#include <filesystem>
#include <string>

#include "engine/codec/bytes.hpp"

namespace eng::credentials_detail {

struct PrivateFileRead {
    enum class State { Missing, Read, Unusable } state = State::Missing;
    Bytes bytes;
    std::string error;  // why it is unusable
};

/// Reads `path` whole (at most `maxSize` bytes). Symbolic links, non-regular files and files of
/// another user are unusable.
PrivateFileRead ReadPrivateFile(const std::filesystem::path& path, size_t maxSize);

/// Replaces `path` with `data`: temporary file with mode 0600 beside it, fsync, rename, fsync
/// of the folder. False with `error` set on failure (the old file is then untouched).
bool WritePrivateFileAtomically(const std::filesystem::path& path, ByteView data, std::string& error);

/// Removes the temporary files that writes of `path` killed before their rename left beside it
/// ("<name>.tmp-" and six letters or digits); links are removed, never what they point to.
/// Returns how many were removed.
size_t RemoveTemporaryFiles(const std::filesystem::path& path);

/// Renames `path` to "<path>.unreadable-<UTC time>" and logs why; the new path, or empty when
/// the rename failed (also logged).
std::filesystem::path KeepAside(const std::filesystem::path& path, const std::string& reason);

}  // namespace eng::credentials_detail
