#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/Processes.h"

namespace testutil {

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
        if (!testproc::RunProgram({"truncate", "-s", "32M", image_}) ||
            mkdir(path_.c_str(), 0755) != 0) {
            reason_ = "no room for an image";
            return;
        }
        if (!testproc::RunProgram({"mkfs.exfat", image_})) {
            reason_ = "mkfs.exfat (exfatprogs) failed or is missing";
            return;
        }
        if (!testproc::RunProgram({"losetup", "--find", "--show", image_}, &device_)) {
            reason_ = "no loop device";
            device_.clear();
            return;
        }
        // exFAT through FUSE, since this kernel may have no exFAT driver of its own.
        if (!testproc::RunProgram({"mount.exfat-fuse", device_, path_})) {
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
            mounted_ = !testproc::RunProgram({"fusermount", "-u", path_});
            if (mounted_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        if (mounted_) {
            testproc::RunProgram({"fusermount", "-u", "-z", path_});
        }
        if (!device_.empty()) {
            testproc::RunProgram({"losetup", "-d", device_});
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
