/*
 * Splits file-system paths into parts and finds the mount point and the free space of the file
 * system a path lies on. FilePath::SetFullName stores a path and derives every other part from it,
 * calling MountPointOf for Drive; SetDir goes back through SetFullName, so the parts always match
 * FullName.
 */
#include "platform/FileUtils.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <climits>
#include <cstdlib>

namespace {

std::string LastChar(const std::string& text) {
    return text.empty() ? "" : text.substr(text.size() - 1);
}

std::string WithSlash(const std::string& text) {
    return LastChar(text) == "/" ? text : text + "/";
}

// Both "/a" and a name with no '/' give "/", so repeated calls from any path end at the root.
std::string ParentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

// For "/mnt/usb/new/a.wav" where only "/mnt/usb" exists, the first loop stops at "/mnt/usb". If a
// separate file system is mounted there, the second loop then stops because the parent "/mnt" has
// another st_dev, giving "/mnt/usb".
std::string MountPointOf(const std::string& path) {
    if (path.empty() || path[0] != '/')
        return "";
    // The nearest folder on the way that exists, with links resolved.
    std::string existing = path;
    struct stat st {};
    while (stat(existing.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (existing == "/")
            return "/";
        existing = ParentOf(existing);
    }
    char resolved[PATH_MAX];
    if (!realpath(existing.c_str(), resolved))
        return "/";
    // Walk up while the parent is on the same file system.
    std::string mount = resolved;
    dev_t device = st.st_dev;
    if (stat(mount.c_str(), &st) == 0)
        device = st.st_dev;
    while (mount != "/") {
        const std::string parent = ParentOf(mount);
        struct stat pst {};
        if (stat(parent.c_str(), &pst) != 0 || pst.st_dev != device)
            break;
        mount = parent;
    }
    return mount;
}

// For "/home/u/a.b.wav": Dir "/home/u", NameWithExt "a.b.wav", Ext ".wav" (from the last dot),
// BaseName "a.b". A ".bashrc" gives Ext ".bashrc" and an empty BaseName. Each call stats the disk
// for Drive.
void FilePath::SetFullName(const std::string& path) {
    FullName = path;
    Drive = MountPointOf(path);
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        Dir.clear();
        NameWithExt = path;
    } else {
        Dir = slash == 0 ? "/" : path.substr(0, slash);
        NameWithExt = path.substr(slash + 1);
    }
    const auto dot = NameWithExt.find_last_of('.');
    Ext = dot == std::string::npos ? "" : NameWithExt.substr(dot);
    BaseName = NameWithExt.substr(0, NameWithExt.size() - Ext.size());
}

void FilePath::SetDir(const std::string& dir) {
    Dir = dir;
    Rebuild();
}

// A relative Dir goes under Drive: Drive "/mnt/usb", Dir "music" and "a.wav" give
// "/mnt/usb/music/a.wav".
void FilePath::Rebuild() {
    std::string prefix;
    if (Dir.empty() || Dir[0] != '/')
        prefix = Drive.empty() ? "" : WithSlash(Drive);
    const std::string middle = Dir.empty() ? "" : WithSlash(Dir);
    SetFullName(prefix + middle + NameWithExt);
}

int64_t FilePath::FreeSpace() const {
    if (Drive.empty())
        return -1;
    struct statvfs fs {};
    if (statvfs(Drive.c_str(), &fs) != 0)
        return -1;
    // f_bavail counts blocks free to unprivileged users, in units of f_frsize bytes.
    return static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
}
