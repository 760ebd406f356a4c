#pragma once
// A save as Save All and brindle-join make it, without a window: a join engine reporting to
// recorded steps, a track list and a job, a private folder and a free-space figure of the test's.

#include "join/JoinEngine.h"
#include "join/SaveRules.h"
#include "join/TrackList.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

// Moves this process into a mount namespace of its own: directly with the right to mount, or
// else inside a user namespace of its own, where an unprivileged user may mount a tmpfs.
inline bool PrivateMountNamespace() {
    if (::unshare(CLONE_NEWNS) == 0)
        return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    const std::string uid = std::to_string(::getuid());
    const std::string gid = std::to_string(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    const auto put = [](const char* file, const std::string& text) {
        std::ofstream out(file);
        out << text;
        out.close();
        return !out.fail();
    };
    return put("/proc/self/setgroups", "deny") && put("/proc/self/uid_map", "0 " + uid + " 1") &&
           put("/proc/self/gid_map", "0 " + gid + " 1") &&
           ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A small file system of the test's own at `folder` (made), seen by this process alone.
inline bool MountSmallDisk(const std::string& folder, const std::string& size) {
    std::filesystem::create_directory(folder);
    return PrivateMountNamespace() &&
           ::mount("brindle-test", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

// The progress the engine reports, with hooks to act at a new source and at a step.
class Steps : public IJoinProgress {
public:
    void SetCaption(const std::string& caption) override {
        Caption = caption;
        if (OnCaption)
            OnCaption(caption);
    }
    void SetRange(int32_t) override {}
    void SetPosition(int32_t position) override {
        Position = position;
        if (OnStep)
            OnStep();
    }
    std::string Caption;
    int32_t Position = 0;
    std::function<void(const std::string&)> OnCaption;
    std::function<void()> OnStep;
};

class SaveFixture : public ::testing::Test {
protected:
    static constexpr int64_t Plenty = int64_t{1} << 40;

    void SetUp() override { engine.SetStopToken(stop.get_token()); }

    void Save(const std::string& output) {
        job.OutputName = output;
        SaveTracks(engine, list, job);
    }

    testing_support::TempDir dir;
    Steps steps;
    TrackList list;
    SaveJob job;
    int64_t FreeSpace = Plenty;
    // The disk's own free space instead of FreeSpace.
    bool RealFreeSpace = false;
    std::vector<std::string> Drives; // the drives whose free space was asked for
    JoinEngine engine{steps, DiskAccess{[this](const std::string& drive) {
                                            Drives.push_back(drive);
                                            return RealFreeSpace ? FreeSpaceOf({}, drive)
                                                                 : FreeSpace;
                                        },
                                        {}}};
    std::stop_source stop; // the user's cancel
};
