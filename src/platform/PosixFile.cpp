#include "platform/PosixFile.h"

#include "platform/Exception.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string UserFileName(const std::string& fileName) {
    if (fileName.empty())
        return fileName;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : full.lexically_normal().string();
}

int OpenFileForReading(const std::string& fileName, int64_t& size) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it changes nothing for regular files.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        RaiseFileOpenError(UserFileName(fileName), errno);
    struct stat st {};
    int failure = 0;
    if (::fstat(fd, &st) != 0)
        failure = errno;
    else if (S_ISDIR(st.st_mode))
        failure = EISDIR;
    if (failure != 0) {
        ::close(fd);
        RaiseFileOpenError(UserFileName(fileName), failure);
    }
    size = st.st_size;
    return fd;
}

void RaiseFileReadError(const std::string& fileName, const std::string& reason) {
    throw EInOutError("Cannot read file \"" + UserFileName(fileName) + "\". " + reason);
}

void SyncFolderOf(const std::string& fileName) {
    const std::filesystem::path folder =
        std::filesystem::path(UserFileName(fileName)).parent_path();
    const auto fail = [&](int errnoValue) {
        EFileError error("Error writing file");
        error.SetFile(folder.string(), SystemErrorText(errnoValue));
        throw error;
    };
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    const int result = ::fsync(fd);
    const int failure = errno;
    ::close(fd);
    if (result != 0 && failure != EINVAL && failure != EROFS)
        fail(failure);
}
