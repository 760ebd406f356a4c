// Opening 999 WAV files as the open command does (AddWaveFile into a list of 999 slots), then
// joining them as Save All does with every format and track markers on. Prints the seconds of
// each, for bench/tracks_bench.sh.
//
//   tracks_bench OUTPUT INPUT...

#include "join/JoinEngine.h"
#include "join/OpenWave.h"
#include "join/SaveRules.h"
#include "join/TrackList.h"
#include "platform/Exception.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class NoProgress : public IJoinProgress {
public:
    void SetCaption(const std::string&) override {}
    void SetRange(int32_t) override {}
    void SetPosition(int32_t) override {}
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tracks_bench OUTPUT INPUT...\n");
        return 2;
    }
    const std::vector<std::string> inputs(argv + 2, argv + argc);
    try {
        TrackList tracks(FormatPolicy::EveryFormat().MaxTracks());
        const auto opening = std::chrono::steady_clock::now();
        for (const std::string& input : inputs)
            AddWaveFile(input, tracks, FormatPolicy::EveryFormat());
        const double opened = SecondsSince(opening);

        NoProgress progress;
        JoinEngine engine(progress);
        SaveJob job;
        job.OutputName = argv[1];
        job.Formats = FormatPolicy::EveryFormat();
        job.TrackMarkers = true;
        const auto saving = std::chrono::steady_clock::now();
        SaveTracks(engine, tracks, job);
        const double saved = SecondsSince(saving);
        std::printf("open %d files: %.3f s\nsave %d tracks with markers: %.3f s\n", tracks.Count(),
                    opened, tracks.Count(), saved);
    } catch (const Exception& e) {
        std::fprintf(stderr, "tracks_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
