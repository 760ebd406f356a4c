#pragma once
// A save as Save All and brindle-join make it, without a window: a join engine reporting to
// recorded steps, a track list and a job, a private folder and a free-space figure of the test's.

#include "join/JoinEngine.h"
#include "join/SaveRules.h"
#include "join/TrackList.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

// The progress the engine reports, with hooks to act at a new source and at a step.
class TSteps : public IJoinProgress {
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

class TSaveFixture : public ::testing::Test {
protected:
    static constexpr int64_t Plenty = int64_t{1} << 40;

    void SetUp() override {
        engine.SetStopToken(stop.get_token());
        SetFreeSpaceHook([this](const std::string& drive) {
            Drives.push_back(drive);
            return FreeSpace;
        });
    }
    void TearDown() override { SetFreeSpaceHook({}); }

    void Save(const std::string& output) {
        job.OutputName = output;
        SaveTracks(engine, list, job);
    }

    testing_support::TempDir dir;
    TSteps steps;
    TJoinEngine engine{steps};
    std::stop_source stop; // the user's cancel
    TTrackList list;
    TSaveJob job;
    int64_t FreeSpace = Plenty;
    std::vector<std::string> Drives; // the drives whose free space was asked for
};
