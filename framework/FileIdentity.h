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

// The name under which the folder holds the file that the name reaches there. A file system in
// user space (exFAT through FUSE) finds a file by a name in any letter case but gives each name
// it is asked by an inode of its own, so there the folder's own name is what tells one file;
// elsewhere, and where the folder holds the name as it is, the name itself.
std::string StoredName(const std::string& folder, const std::string& name);

}  // namespace fw

template <>
struct std::hash<fw::FileIdentity> {
    std::size_t operator()(const fw::FileIdentity& f) const noexcept {
        // Inodes of one device differ in their low bits; the device mixes in for the rest.
        return std::hash<std::uint64_t>()(f.inode ^ (f.device * 0x9E3779B97F4A7C15ull));
    }
};
