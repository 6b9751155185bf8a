/*
 * Keeps a movie's path and the path a player should open. A name that is not valid UTF-8 is
 * reached through a descriptor under /proc/self/fd.
 */
#include "framework/Movie.h"

#include <fcntl.h>
#include <unistd.h>

#include "framework/Strings.h"

namespace fw {

Movie::Movie(std::string path) : path_(std::move(path)), playable_(path_) {
    if (ValidUtf8Length(path_) == path_.size()) {
        return;
    }
    descriptor_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    // If open fails, the player is given the raw path.
    if (descriptor_ >= 0) {
        playable_ = "/proc/self/fd/" + std::to_string(descriptor_);
    }
}

Movie::~Movie() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

}  // namespace fw
