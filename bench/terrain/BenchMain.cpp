// Google Benchmark's main, plus `--dump-rings DIR`: writes the triangulation benchmark's rings as
// text (one "x y" line per point, NAME_SIZE.txt) for timing other triangulators on them.
#include "bench/terrain/TriangulateRings.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--dump-rings") {
        std::filesystem::create_directories(argv[2]);
        for (int shape = 0; shape < 3; ++shape)
            for (int n : {100, 1000, 5000}) {
                const auto path = std::filesystem::path(argv[2]) / (std::string(tw::bench::shapeName(shape)) +
                                                                    "_" + std::to_string(n) + ".txt");
                std::FILE* f = std::fopen(path.c_str(), "w");
                if (!f) {
                    std::fprintf(stderr, "cannot write %s\n", path.c_str());
                    return 1;
                }
                for (const auto& p : tw::bench::makeRing(shape, n))
                    std::fprintf(f, "%.9g %.9g\n", double(p.x), double(p.y));
                std::fclose(f);
            }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
