#pragma once

#include <string>

#include "framework/Core.h"

namespace fw {

// A file opened for playing. Whether it holds anything playable shows only when a player tries.
class Movie : public Object {
public:
    explicit Movie(std::string path);
    ~Movie() override;

    const std::string& Path() const { return path_; }
    // The path that a player is to open, as text. A name that is not UTF-8 has no such text, so
    // the file is held open here and reached through its descriptor for as long as the movie
    // lives.
    const std::string& PlayablePath() const { return playable_; }

private:
    std::string path_;
    std::string playable_;
    int descriptor_ = -1;
};

}  // namespace fw
