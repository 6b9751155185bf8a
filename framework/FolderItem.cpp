#include "framework/FolderItem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/FileType.h"
#include "framework/Movie.h"
#include "framework/Picture.h"
#include "framework/Strings.h"

namespace fw {

FolderItem::FolderItem(std::string path) : path_(std::move(path)) {
    // Keep the root as "/" but drop a trailing separator elsewhere, so Name and Parent agree.
    while (path_.size() > 1 && path_.back() == '/') {
        path_.pop_back();
    }
    // Kept, since a program asks for it several times for each entry of a folder.
    const auto slash = path_.rfind('/');
    name_ = path_ == "/" || slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::shared_ptr<FolderItem> FolderItem::Parent() const {
    if (path_ == "/" || path_.empty()) {
        return nullptr;
    }
    if (listedIn_) {
        return std::const_pointer_cast<FolderItem>(listedIn_);
    }
    const auto slash = path_.rfind('/');
    if (slash == std::string::npos) {
        return nullptr;
    }
    return std::make_shared<FolderItem>(slash == 0 ? "/" : path_.substr(0, slash));
}

std::string FolderItem::ShellPath() const {
    return ReplaceAll(path_, " ", "\\ ");
}

namespace {

// What the system says of the file at the path, through a link: asked with the path's own
// bytes, since a name need not be UTF-8 and a QString would hold another one.
std::optional<struct stat> StatOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

}  // namespace

bool FolderItem::Exists() const {
    return StatOf(path_).has_value();
}

std::int64_t FolderItem::Length() const {
    const auto info = StatOf(path_);
    return info && S_ISREG(info->st_mode) ? static_cast<std::int64_t>(info->st_size) : 0;
}

bool FolderItem::Directory() const {
    const auto info = StatOf(path_);
    return info && S_ISDIR(info->st_mode);
}

std::optional<FileIdentity> FolderItem::Identity() const {
    return listedIdentity_ ? listedIdentity_ : IdentityOf(path_);
}

std::shared_ptr<FolderItem> FolderItem::Child(const std::string& name) const {
    return std::make_shared<FolderItem>(path_ == "/" ? "/" + name : path_ + "/" + name);
}

namespace {

// The order of two names as QString's operator< gives it, which compares UTF-16 code units,
// read from their UTF-8 bytes. Byte order is code point order, and the two differ only where
// a character from U+E000 to U+FFFF meets one past U+FFFF, which UTF-16 writes with a
// surrogate below U+E000: lead bytes 0xEE and 0xEF then rank after 0xF0 to 0xF4. The bytes
// from 0xF0 up, which UTF-8 never uses past 0xF4, move down two places to make room, so that
// every byte keeps a rank of its own: a name that is not UTF-8 is ordered too, and two
// different names never rank as one.
unsigned Rank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0xEE || byte == 0xEF) {
        return byte + 0x10u;
    }
    return byte >= 0xF0 ? byte - 2u : static_cast<unsigned>(byte);
}

bool LessAsUtf16(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    const std::size_t at = CommonPrefixLength(a, b);
    if (at == n) {
        return a.size() < b.size();
    }
    return Rank(a[at]) < Rank(b[at]);
}

}  // namespace

void FolderItem::List() const {
    // Read with the system's own directory calls and put in name order here: a folder of
    // 100,000 files is listed in about the time the file system itself takes, with no file
    // record, conversion or allocation per entry. The names lie one after another in one
    // buffer. The order is QDir's by name: QString's, letter case kept.
    Listing listing;
    if (DIR* dir = opendir(path_.c_str())) {
        const int fd = dirfd(dir);
        // The inodes that a folder names are those its files have on most file systems, but
        // not on all (one in user space may name none): the first regular file tells, at the
        // cost of one look, and where they differ each item is asked afresh.
        struct stat folder {};
        bool inodesTold = fstat(fd, &folder) == 0;
        bool inodesChecked = false;
        while (const dirent* e = readdir(dir)) {
            const std::string_view name(e->d_name);
            if (name == "." || name == "..") {
                continue;
            }
            bool directory = e->d_type == DT_DIR;
            if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
                // Only a link, or a file system that does not say, costs a look at the target.
                struct stat info {};
                directory = fstatat(fd, e->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
            }
            const bool regular = e->d_type == DT_REG;
            if (regular && !inodesChecked) {
                struct stat info {};
                inodesTold = inodesTold &&
                             fstatat(fd, e->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                             info.st_dev == folder.st_dev && info.st_ino == e->d_ino;
                inodesChecked = true;
            }
            // The name's own bytes, whatever their encoding, so that its path opens the file.
            listing.entries.push_back({static_cast<std::uint32_t>(listing.names.size()),
                                       static_cast<std::uint32_t>(name.size()), directory,
                                       regular ? static_cast<std::uint64_t>(e->d_ino) : 0});
            listing.names.append(name);
        }
        closedir(dir);
        if (inodesTold) {
            listing.device = static_cast<std::uint64_t>(folder.st_dev);
        }
    }
    std::sort(listing.entries.begin(), listing.entries.end(),
              [&listing](const Entry& a, const Entry& b) {
                  return LessAsUtf16(listing.Name(a), listing.Name(b));
              });
    listing_ = std::move(listing);
}

Int32 FolderItem::Count() const {
    List();
    return static_cast<Int32>(listing_->entries.size());
}

std::shared_ptr<FolderItem> FolderItem::Item(Int32 index) const {
    if (!listing_) {
        List();
    }
    if (index < 1 || static_cast<std::size_t>(index) > listing_->entries.size()) {
        return nullptr;
    }
    const Entry& entry = listing_->entries[static_cast<std::size_t>(index - 1)];
    const std::string_view name = listing_->Name(entry);
    std::string path;
    path.reserve(path_.size() + 1 + name.size());
    path.append(path_ == "/" ? "" : path_).append("/").append(name);
    auto item = std::make_shared<FolderItem>(std::move(path));
    item->listedAsDirectory_ = entry.directory;
    if (listing_->device && entry.inode != 0) {
        item->listedIdentity_ = FileIdentity{*listing_->device, entry.inode};
    }
    // The entries of one folder share it as their parent, when it is held by reference.
    item->listedIn_ = std::static_pointer_cast<const FolderItem>(weak_from_this().lock());
    return item;
}

std::string FolderItem::Type() const {
    if (listedAsDirectory_ ? *listedAsDirectory_ : Directory()) {
        return {};
    }
    return TypeOfFileName(Name());
}

std::shared_ptr<Picture> FolderItem::OpenAsPicture() const {
    return Picture::Open(path_);
}

std::shared_ptr<Movie> FolderItem::OpenAsMovie() const {
    const auto info = StatOf(path_);
    if (!info || !S_ISREG(info->st_mode) || access(path_.c_str(), R_OK) != 0) {
        return nullptr;
    }
    return std::make_shared<Movie>(path_);
}

std::shared_ptr<FolderItem> GetFolderItem(const std::string& path, Int32 pathType) {
    const std::string plain = pathType == 1 ? ReplaceAll(path, "\\ ", " ") : path;
    if (plain.empty() || plain.front() != '/') {
        return nullptr;
    }
    return std::make_shared<FolderItem>(plain);
}

}  // namespace fw
