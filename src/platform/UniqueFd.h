#pragma once
// UniqueFd: the one owner of an operating-system file descriptor. Closes it when it goes, on
// every way out; moves, never copies.

#include <cerrno>
#include <utility>

#include <unistd.h>

class UniqueFd {
public:
    UniqueFd() = default;
    // Takes ownership of fd (a negative value holds nothing).
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.Release();
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Hands the descriptor over without closing it.
    int Release() { return std::exchange(fd_, -1); }
    // Closes now, ignoring the result: for a descriptor whose writes have been checked already.
    void Reset() noexcept {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }
    // Closes now; 0, or the errno of a failed close (a delayed write error of some file
    // systems). EINTR still released the descriptor on Linux and counts as closed.
    int Close() noexcept {
        if (fd_ < 0)
            return 0;
        return ::close(std::exchange(fd_, -1)) == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int fd_ = -1;
};
