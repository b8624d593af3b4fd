// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The costly paths of a computation: AK(4, 2), its power 2^65536, and the
// listing of the 2193 lines; the power's 65536 passes on each doubling path
// that this processor has. Beside them, for reference, a straightforward
// transcription of the power with the carry's division inside the carry
// chain; the floor of the power's passes, loading each group into a
// floating-point register and storing it (on x86 the x87 stack); and GMP for
// scale.
//
// Each benchmark reports its time; `ackermann_benchmark` prints the ratio of
// each to the reference and to the floor at the end, and the doubling path
// that the long numbers take in its context at the start.

#include "Doubling.h"
#include "Evaluator.h"
#include "LangZahlRechnen.h"

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t exponent = 65536;

// The multiplication written out as it reads: copies of both operands, the
// result zeroed, and each carry the truncated quotient of the whole sum.
namespace reference {

void multiply(TFeld& r, TFeld a, TFeld b) {
    const std::size_t n = a.size() + b.size() - 1;
    r.resize(n);
    for (std::size_t i = 1; i < n; ++i)
        r[i] = 0;
    for (std::size_t i = 1; i < b.size(); ++i) {
        long double carry = 0;
        for (std::size_t g = 1; g < a.size(); ++g) {
            const long double t = a[g] * b[i] + r[g + i - 1] + carry;
            carry = std::trunc(t / 1000000000.0L);
            r[g + i - 1] = t - carry * 1000000000.0L;
        }
        r[a.size() - 1 + i] = carry;
    }
    std::size_t m = n;
    while (r[m - 1] == 0 && m > 2)
        --m;
    r.resize(m);
}

void power(TFeld& r, std::uint32_t base, std::int32_t exponent) {
    SetzeZahl(r, 1);
    TFeld baseNumber;
    SetzeZahl(baseNumber, base);
    for (std::int32_t i = 0; i < exponent; ++i)
        multiply(r, r, baseNumber);
}

} // namespace reference

TFeld number(std::uint32_t value) {
    TFeld x;
    SetzeZahl(x, value);
    return x;
}

void ReferencePower(benchmark::State& state) {
    for (auto _ : state) {
        TFeld r;
        reference::power(r, 2, exponent);
        benchmark::DoNotOptimize(r.data());
    }
}

// The floor for the power's passes: each pass loads and stores every group of
// the power as long as it is then, in place, and does nothing else. 2^i has
// floor(i log10 2) + 1 digits and so floor(floor(i log10 2) / 9) + 1 groups.
void LoadStoreFloor(benchmark::State& state) {
    TFeld power(2195);
    for (auto _ : state) {
        volatile long double* groups = power.data();
        for (std::int32_t i = 0; i < exponent; ++i) {
            const auto count = static_cast<std::size_t>(std::floor(i * std::log10(2.0)) / 9) + 1;
            for (std::size_t g = 1; g <= count; ++g)
                groups[g] = groups[g];
        }
        benchmark::DoNotOptimize(power.data());
    }
}

void AK_4_2(benchmark::State& state) {
    for (auto _ : state) {
        Evaluator evaluator;
        TFeld r = evaluator.AK(number(4), number(2));
        benchmark::DoNotOptimize(r.data());
    }
}

void Potenz_2_65536(benchmark::State& state) {
    for (auto _ : state) {
        TFeld r;
        Potenz(r, 2, exponent);
        benchmark::DoNotOptimize(r.data());
    }
}

// The passes of Potenz(2, 65536) on one path alone: each doubles the power
// in place, in an array that holds the full length from the start.
void DoublingPasses(benchmark::State& state, doubling::Row row) {
    for (auto _ : state) {
        TFeld power(2195);
        power[1] = 1;
        std::size_t groups = 1;
        for (std::int32_t i = 0; i < exponent; ++i)
            if (row(&power[1], &power[1], groups, 0) > 0)
                power[++groups] = 1;
        benchmark::DoNotOptimize(power.data());
    }
}

// The 65536 doublings of Potenz(2, 65536) on one path alone, in flight in
// the given shape, in an array that holds the full length from the start.
void DoublingsInFlight(benchmark::State& state, const doubling::CodePath& path,
                       doubling::Shape shape) {
    std::vector<std::int32_t> scratch(doubling::scratchGroups(2193));
    for (auto _ : state) {
        TFeld power(2196);
        power[1] = 1;
        const std::size_t groups = path.doublings(&power[1], 1, exponent, shape, scratch.data());
        benchmark::DoNotOptimize(groups);
        benchmark::DoNotOptimize(power.data());
    }
}

// A row per path of this build, and in the context the path taken and why
// the others are not there.
void registerDoublingPaths() {
    for (const doubling::CodePath& path : doubling::paths()) {
        if (path.whyUnusable) {
            benchmark::AddCustomContext(std::string("Doubling/") + path.name, path.whyUnusable);
            continue;
        }
        benchmark::RegisterBenchmark((std::string("Doubling/") + path.name).c_str(), DoublingPasses,
                                     path.row)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("InFlight/") + path.name).c_str(),
                                     DoublingsInFlight, path, doubling::potenzShape)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::AddCustomContext("Doubling path taken", doubling::chosenPath().name);
}

// With --shapes, the doublings in flight of every path that this machine
// can take in the shapes from which Potenz's was chosen, named
// Shape/path/doublings in flight/groups a block.
void registerShapes() {
    for (const doubling::CodePath& path : doubling::paths()) {
        if (path.whyUnusable)
            continue;
        for (const unsigned inFlight : {4u, 8u, 12u, 16u, 20u, 24u, 29u})
            for (const std::size_t blockGroups : {64u, 128u, 256u, 512u, 1024u, 2048u, 4096u}) {
                const std::string name = std::string("Shape/") + path.name + "/" +
                                         std::to_string(inFlight) + "/" +
                                         std::to_string(blockGroups);
                benchmark::RegisterBenchmark(name.c_str(), DoublingsInFlight, path,
                                             doubling::Shape{inFlight, blockGroups})
                    ->Unit(benchmark::kMillisecond);
            }
    }
}

void ListingOf2193Lines(benchmark::State& state) {
    TFeld value;
    Potenz(value, 2, exponent);
    for (auto _ : state) {
        std::size_t characters = 0;
        Ausgeben([&](const std::string& line) { characters += line.size(); }, value);
        benchmark::DoNotOptimize(characters);
    }
}

void GmpDoublings(benchmark::State& state) {
    for (auto _ : state) {
        mpz_t r;
        mpz_init_set_ui(r, 1);
        for (std::int32_t i = 0; i < exponent; ++i)
            mpz_mul_ui(r, r, 2);
        benchmark::DoNotOptimize(r->_mp_d);
        mpz_clear(r);
    }
}

void GmpPower(benchmark::State& state) {
    for (auto _ : state) {
        mpz_t r;
        mpz_init(r);
        mpz_ui_pow_ui(r, 2, exponent);
        benchmark::DoNotOptimize(r->_mp_d);
        mpz_clear(r);
    }
}

// Collects the median of each benchmark to print the ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.aggregate_name == "median" || runs.size() == 1)
                medians[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto reference = medians.find("ReferencePower");
        const auto floor = medians.find("LoadStoreFloor");
        if (reference == medians.end() || floor == medians.end())
            return;
        std::printf("\nRatio of the median time to   ReferencePower  LoadStoreFloor\n");
        for (const auto& [name, time] : medians)
            std::printf("  %-26s %15.3f %15.3f\n", name.c_str(), time / reference->second,
                        time / floor->second);
    }

  private:
    std::map<std::string, double> medians;
};

} // namespace

BENCHMARK(ReferencePower)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadStoreFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(AK_4_2)->Unit(benchmark::kMillisecond);
BENCHMARK(Potenz_2_65536)->Unit(benchmark::kMillisecond);
BENCHMARK(ListingOf2193Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(GmpDoublings)->Unit(benchmark::kMillisecond);
BENCHMARK(GmpPower)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    registerDoublingPaths();
    if (argc > 1 && std::string(argv[argc - 1]) == "--shapes") {
        registerShapes();
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
