#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testutil {

// Files whose names are bytes that are not UTF-8, as old archives hold them. Qt knows names only
// as text, so it can neither make nor remove such a file: they are made with the system's own
// calls here, and removed with them when the holder goes, so that a temporary folder can go too.
class RawNamedFiles {
public:
    RawNamedFiles() = default;
    RawNamedFiles(const RawNamedFiles&) = delete;
    RawNamedFiles& operator=(const RawNamedFiles&) = delete;
    ~RawNamedFiles() {
        for (const auto& path : paths_) {
            unlink(path.c_str());
        }
    }

    // An empty file at the path; whether it was made.
    bool Make(const std::string& path) {
        Remember(path);
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        return fd >= 0 && close(fd) == 0;
    }
    // A file made elsewhere and moved to the path; whether it was moved.
    bool MoveTo(const std::string& from, const std::string& path) {
        Remember(path);
        return rename(from.c_str(), path.c_str()) == 0;
    }
    // A file that something else makes at the path.
    void Remember(const std::string& path) { paths_.push_back(path); }

private:
    std::vector<std::string> paths_;
};

}  // namespace testutil
