/*
 * Wraps an anonymous file descriptor from memfd_create and exposes it through its /proc/self/fd
 * path, so code that opens files by name reaches the same bytes. Assign rewrites the contents, and
 * Contents and Size read them back through the descriptor. Every failing system call aborts the
 * process.
 */
#pragma once
// A file in memory with a path that DataFile can open, reused across fuzzer iterations so that
// no iteration touches the disk.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

class MemFile {
public:
    MemFile() : fd_(memfd_create("brindle-fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0)
            std::abort();
        // Opening this path gives a new descriptor on the same memory file, so writes made through
        // either one show up in the other.
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemFile() { close(fd_); }
    // Copies are refused because each copy's destructor would close the same descriptor.
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    const std::string& Path() const { return path_; }

    // Replaces the contents with bytes[0..size-1].
    void Assign(const uint8_t* bytes, size_t size) {
        // Truncating first means a shorter input leaves none of the previous iteration's bytes
        // behind.
        if (ftruncate(fd_, 0) != 0)
            std::abort();
        size_t done = 0;
        while (done < size) {
            // pwrite may write fewer bytes than asked, so the loop resumes at offset done. A zero
            // or negative return aborts instead of spinning.
            const ssize_t n = pwrite(fd_, bytes + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                std::abort();
            done += static_cast<size_t>(n);
        }
    }

    std::vector<uint8_t> Contents() const {
        std::vector<uint8_t> out(Size());
        // A short read aborts. An empty file skips pread entirely.
        if (!out.empty() &&
            pread(fd_, out.data(), out.size(), 0) != static_cast<ssize_t>(out.size()))
            std::abort();
        return out;
    }

    size_t Size() const {
        struct stat st {};
        if (fstat(fd_, &st) != 0)
            std::abort();
        return static_cast<size_t>(st.st_size);
    }

private:
    int fd_;
    std::string path_;
};
