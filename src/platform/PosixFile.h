#pragma once
// Opening files for reading through the operating system, with the platform's error texts.

#include "platform/UniqueFd.h"

#include <cstdint>
#include <string>

// The name as the user would look for it: absolute, without "." and ".." steps.
std::string UserFileName(const std::string& fileName);
// The path's last part: the file's name without its folder.
std::string ShortFileName(const std::string& path);

// Opens an existing file for reading and returns its descriptor; `size` receives its length.
// "Cannot open file "NAME". REASON" when it cannot be opened or is a folder. A FIFO never
// blocks the open.
UniqueFd OpenFileForReading(const std::string& fileName, int64_t& size);

// Raises InOutError "Cannot read file "NAME". REASON".
[[noreturn]] void RaiseFileReadError(const std::string& fileName, const std::string& reason);

// Makes the entry of fileName in its folder durable (fsync of the folder). A file system that
// cannot sync a folder is taken as having nothing to sync; any other failure raises FileError
// "Error writing file" naming the folder and the system's reason.
void SyncFolderOf(const std::string& fileName);
// SyncFolderOf without raising: 0, or the errno of the failure.
int TrySyncFolderOf(const std::string& fileName);

// The block size of the file system holding the open file fd, or the named path: a clone
// shares whole blocks, at offsets that are multiples of it. 0 when it cannot be told or is no
// power of two up to 1 MiB (nothing then lines up on it).
uint32_t FileSystemBlockBytes(int fd);
uint32_t FileSystemBlockBytes(const std::string& path);
