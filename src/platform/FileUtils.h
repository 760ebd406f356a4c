#pragma once
// FilePath: one file-system path split into its parts. On this system '/' is the one delimiter and
// a path's drive is the mount point of the file system that holds it.

#include <cstdint>
#include <string>

class FilePath {
public:
    // Sets the full name to path; every other part is derived from it. Drive is the mount point of
    // the nearest existing folder on the way to the path (so a folder that does not exist yet has
    // the drive it would be created on); empty for a relative path.
    void SetFullName(const std::string& path);
    // Replaces the directory, keeping the file name; normalises it (no trailing '/', except the
    // root). A relative directory is taken inside the old drive.
    void SetDir(const std::string& dir);
    // Free bytes available to the user on Drive; -1 when Drive is empty or it cannot be told.
    int64_t FreeSpace() const;

    std::string Drive;
    std::string Dir;
    std::string BaseName;
    std::string Ext;
    std::string NameWithExt;
    std::string FullName;

    bool operator==(const FilePath&) const = default;

private:
    void Rebuild();
};

// The mount point of the file system holding path (or the folder it would be created in);
// empty for a relative or empty path.
std::string MountPointOf(const std::string& path);
