#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Core.h"
#include "framework/FileIdentity.h"

namespace fw {

class Movie;
class Picture;

// A file or folder by its absolute path. A folder's entries are numbered from 1 in name order.
class FolderItem : public SelfSharing {
public:
    explicit FolderItem(std::string path);

    const std::string& NativePath() const { return path_; }
    const std::string& Name() const { return name_; }
    // The folder that holds the item, or null for the root.
    std::shared_ptr<FolderItem> Parent() const;
    // The path as the system shell spells it here: each space written as a backslash and a space.
    std::string ShellPath() const;
    bool Exists() const;
    // The size of the file in bytes; 0 for a folder or an item that does not exist.
    std::int64_t Length() const;
    bool Directory() const;
    // The file the item reaches: as the folder's listing found it, where the item came from
    // one, else asked afresh.
    std::optional<FileIdentity> Identity() const;
    // The entry of that name, whether or not it exists.
    std::shared_ptr<FolderItem> Child(const std::string& name) const;
    // The number of entries directly in the folder, read afresh; Item reads from that listing.
    Int32 Count() const;
    std::shared_ptr<FolderItem> Item(Int32 index) const;
    // The name of the registered file type the item's name matches, or an empty text. A folder
    // matches no type.
    std::string Type() const;
    std::shared_ptr<Picture> OpenAsPicture() const;
    // The file for playing, or null when it is no file that can be read (a folder, say).
    std::shared_ptr<Movie> OpenAsMovie() const;

private:
    void List() const;

    struct Entry {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
        bool directory = false;
        // The inode that the folder names for a regular file, or 0.
        std::uint64_t inode = 0;
    };
    struct Listing {
        std::string names;
        std::vector<Entry> entries;
        // The folder's device, where its entries' inodes are those the files have.
        std::optional<std::uint64_t> device;
        std::string_view Name(const Entry& e) const {
            return std::string_view(names).substr(e.at, e.length);
        }
    };

    std::string path_;
    std::string name_;
    mutable std::optional<Listing> listing_;
    // The folder that listed the item, which is its parent.
    std::shared_ptr<const FolderItem> listedIn_;
    // What the listing of the parent said, when the item came from it; read afresh otherwise.
    std::optional<bool> listedAsDirectory_;
    std::optional<FileIdentity> listedIdentity_;
};

// The item for a path: type 1 is the shell form (a backslash and a space for a space), any
// other type the plain path. Null when no item can be made from it (an empty or relative path).
std::shared_ptr<FolderItem> GetFolderItem(const std::string& path, Int32 pathType = 0);

}  // namespace fw
