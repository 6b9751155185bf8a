#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace fw {

// Which file a path reaches, as the file system tells it: its device and inode, through any
// links. Two paths reach one file exactly when their identities are equal, however their texts
// differ (a folder reached through a link, a file system that ignores letter case, a hard link).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file the path reaches now, or nullopt where it reaches none. Asked with
// the path's own bytes, so a name that is not UTF-8 is found too.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Whether two paths reach files that look the same from outside now: both exist, on one device,
// of one type, size and last modification. A file system in user space may give each name of
// a file an inode of its own (exFAT through FUSE does, for names that differ in letter case),
// so identities miss that; two distinct files look alike only by rare chance.
bool LookAlike(const std::string& a, const std::string& b);

}  // namespace fw

template <>
struct std::hash<fw::FileIdentity> {
    std::size_t operator()(const fw::FileIdentity& f) const noexcept {
        // Inodes of one device differ in their low bits; the device mixes in for the rest.
        return std::hash<std::uint64_t>()(f.inode ^ (f.device * 0x9E3779B97F4A7C15ull));
    }
};
