/*
 * Reports which file a path reaches by device and inode, and on a FUSE mount finds the spelling
 * under which the folder itself holds a name.
 */
#include "framework/FileIdentity.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include "framework/Strings.h"

namespace fw {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

std::string StoredName(const std::string& folder, const std::string& name) {
    // The magic number of every FUSE mount; other file systems give a file one inode.
    constexpr decltype(statfs::f_type) kFuse = 0x65735546;
    struct statfs system {};
    // If statfs fails, or the folder is not on FUSE, the name is returned unchanged.
    if (statfs(folder.c_str(), &system) != 0 || system.f_type != kFuse) {
        return name;
    }
    std::string stored = name;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir)) {
            // An exact match ends the scan and overrides any earlier case-insensitive match.
            if (e->d_name == name) {
                stored = name;
                break;
            }
            // Only the first case-insensitive match is kept. Later ones are ignored while stored
            // already differs from name.
            if (stored == name && EqualsIgnoringCase(e->d_name, name)) {
                stored = e->d_name;
            }
        }
        closedir(dir);
    }
    return stored;
}

}  // namespace fw
