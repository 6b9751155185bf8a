#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testutil {

// Runs a program found on PATH to its end, its standard error discarded; whether it exited
// with 0. What it printed, less the last line break, goes to out.
inline bool RunProgram(const std::vector<std::string>& argv, std::string* out = nullptr) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return false;
    }
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    if (out != nullptr) {
        *out = text;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A small exFAT image mounted through FUSE from a loop device, as a USB stick is often
// formatted: a file system that ignores letter case and has no unnamed files. Mounting takes
// root, a loop device and FUSE; where one is missing, nothing is mounted and Reason says why.
class ExfatMount {
public:
    // Makes the image and the mount point inside `folder`, which the caller removes.
    explicit ExfatMount(const std::string& folder)
        : image_(folder + "/stick.img"), path_(folder + "/stick") {
        if (::geteuid() != 0) {
            reason_ = "mounting takes root";
            return;
        }
        if (!RunProgram({"truncate", "-s", "32M", image_}) || mkdir(path_.c_str(), 0755) != 0) {
            reason_ = "no room for an image";
            return;
        }
        if (!RunProgram({"mkfs.exfat", image_})) {
            reason_ = "mkfs.exfat (exfatprogs) failed or is missing";
            return;
        }
        if (!RunProgram({"losetup", "--find", "--show", image_}, &device_)) {
            reason_ = "no loop device";
            device_.clear();
            return;
        }
        // exFAT through FUSE, since this kernel may have no exFAT driver of its own.
        if (!RunProgram({"mount.exfat-fuse", device_, path_})) {
            reason_ = "mount.exfat-fuse (exfat-fuse) failed or is missing";
            return;
        }
        mounted_ = true;
    }
    ExfatMount(const ExfatMount&) = delete;
    ExfatMount& operator=(const ExfatMount&) = delete;
    ~ExfatMount() {
        // The last process of a run may still hold the mount for a moment.
        for (int k = 0; mounted_ && k < 50; ++k) {
            mounted_ = !RunProgram({"fusermount", "-u", path_});
            if (mounted_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        if (mounted_) {
            RunProgram({"fusermount", "-u", "-z", path_});
        }
        if (!device_.empty()) {
            RunProgram({"losetup", "-d", device_});
        }
    }
    bool Mounted() const { return mounted_; }
    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string image_;
    std::string path_;
    std::string device_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace testutil
