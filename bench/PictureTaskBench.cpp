// Picture-task figures: the area task's whole reaction to a click (restore the
// mask, flood fill, look up the reference points, decide) on a 640×480 map of 45
// areas, against a memcpy of the same raster in the same run; and opening a task
// window on the headless backend. Reported, never asserted.
#include "BenchSupport.h"

#include "AreaHit.h"
#include "Forms.h"
#include "HeadlessBackend.h"
#include "UMisc.h"
#include "UObrazek.h"
#include "UPlocha.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kW = 640, kH = 480;
constexpr int kAreas = 45;

// A political map: 45 areas (the nearest of 45 seeds, each its own colour, on
// land covering two thirds of the picture) and a sea around them; a reference
// point at each seed.
struct AreaMap {
    TBitmap map{kW, kH};
    std::vector<TPozice> positions;
    std::vector<std::vector<TOutlinePoint>> cells; // the same areas as outlines (kind P)

    AreaMap() {
        std::uint32_t seed = 777;
        auto next = [&seed](int bound) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(bound));
        };
        for (int i = 0; i < kAreas; ++i) {
            TPozice p;
            p.X = 60 + next(kW - 120);
            p.Y = 60 + next(kH - 120);
            positions.push_back(p);
        }
        for (int y = 0; y < kH; ++y) {
            std::uint32_t* row = map.MutableScanLine(y);
            for (int x = 0; x < kW; ++x) {
                const bool land =
                    (x - 320) * (x - 320) / 9 + (y - 240) * (y - 240) / 4 < 100 * 100 / 1;
                if (!land) {
                    row[x] = ColorToPixel(RGB(150, 190, 230));
                    continue;
                }
                int best = 0;
                long bestD = 1L << 40;
                for (int i = 0; i < kAreas; ++i) {
                    const long dx = x - positions[i].X, dy = y - positions[i].Y;
                    if (dx * dx + dy * dy < bestD) bestD = dx * dx + dy * dy, best = i;
                }
                row[x] = ColorToPixel(RGB(40 + 4 * best, 200 - 3 * best, 60 + (best * 37) % 150));
            }
        }
        // Reference points on land only: seeds in the sea move to the centre.
        for (TPozice& p : positions)
            if (map.Pixel(p.X, p.Y) == RGB(150, 190, 230)) p.X = 320, p.Y = 240;
        // Kind P: a square around every seed.
        for (const TPozice& p : positions)
            cells.push_back({{p.X - 25, p.Y - 20},
                             {p.X + 25, p.Y - 20},
                             {p.X + 25, p.Y + 20},
                             {p.X - 25, p.Y + 20}});
    }
};

AreaMap& Map() {
    static AreaMap m;
    return m;
}

// The floor: touching every pixel of the raster once.
void BM_MemcpyRaster(benchmark::State& state) {
    std::vector<std::uint32_t> from(kW * kH, 0xFF336699u), to(kW * kH);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyRaster);

// A pupil's click on a coloured map, cycling through every area's reference point.
void BM_AreaClickColours(benchmark::State& state) {
    AreaMap& m = Map();
    std::vector<TPozice> positions = m.positions;
    TAreaMask mask;
    mask.BuildFromMap(m.map, {}, positions);
    std::size_t i = 0;
    for (auto _ : state) {
        const TPozice& p = positions[i++ % positions.size()];
        if (mask.OverArea(p.X, p.Y, positions)) {
            const TAreaAnswer a = mask.Click(p.X, p.Y, positions, 7);
            benchmark::DoNotOptimize(a);
        }
    }
}
BENCHMARK(BM_AreaClickColours);

// The same on the largest area of the map (the worst single click).
void BM_AreaClickColoursLargest(benchmark::State& state) {
    AreaMap& m = Map();
    std::vector<TPozice> positions = m.positions;
    TAreaMask mask;
    mask.BuildFromMap(m.map, {}, positions);
    std::vector<int> size(kAreas, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int i = 0; i < kAreas; ++i)
                if (m.map.Pixel(x, y) == positions[i].Colour) {
                    ++size[i];
                    break;
                }
    const int largest = static_cast<int>(std::max_element(size.begin(), size.end()) - size.begin());
    const TPozice p = positions[largest];
    state.counters["area_px"] = size[largest];
    for (auto _ : state) {
        const TAreaAnswer a = mask.Click(p.X, p.Y, positions, 0);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AreaClickColoursLargest);

// A click on a map of outlines (kind P): 45 overlapping squares.
void BM_AreaClickOutlines(benchmark::State& state) {
    AreaMap& m = Map();
    std::vector<TPozice> positions = m.positions;
    for (int i = 0; i < kAreas; ++i)
        positions[i].Outline = m.cells[i];
    TAreaMask mask;
    mask.BuildFromOutlines(positions);
    std::size_t i = 0;
    for (auto _ : state) {
        const TPozice& p = positions[i++ % positions.size()];
        const TAreaAnswer a = mask.Click(p.X, p.Y, positions, 3);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AreaClickOutlines);

// Laying out an area task once its map is decoded: colours, mask, reference.
void BM_AreaMaskFromMap(benchmark::State& state) {
    AreaMap& m = Map();
    std::vector<TPozice> positions = m.positions;
    TAreaMask mask;
    for (auto _ : state) {
        mask.BuildFromMap(m.map, {}, positions);
        benchmark::DoNotOptimize(mask.Mask().Pixel(1, 1)); // a read: the copy is real
    }
}
BENCHMARK(BM_AreaMaskFromMap);

void BM_AreaMaskFromOutlines(benchmark::State& state) {
    AreaMap& m = Map();
    std::vector<TPozice> positions = m.positions;
    for (int i = 0; i < kAreas; ++i)
        positions[i].Outline = m.cells[i];
    TAreaMask mask;
    for (auto _ : state) {
        mask.BuildFromOutlines(positions);
        benchmark::DoNotOptimize(mask.Mask().Pixel(1, 1));
    }
}
BENCHMARK(BM_AreaMaskFromOutlines);

// ---------------------------------------------------------------- windows

struct Host : TTaskHost {
    TOtazka task;
    TOtazka& Task(int) override { return task; }
    int OpenedRow() const override { return 1; }
    bool Evaluated() const override { return false; }
};

// The media and the two map windows on a headless desktop, created once.
struct Windows {
    bench::TempFolder media, install;
    HeadlessBackend* backend = nullptr;
    Host host;

    Windows() {
        const std::string rows = bench::Bmp24Rows(kW, kH);
        auto bmp = [&](const std::string& rel, int w, int h) {
            bench::WriteFile(media.path() / rel, bench::Bmp24File(w, h, bench::Bmp24Rows(w, h)));
        };
        bmp("BMP/setup/pokracuj.bmp", 94 * 12, 23);
        bmp("BMP/setup/pokr1.bmp", 94 * 11, 23);
        bmp("BMP/setup/pokr_w.bmp", 94 * 23, 23);
        bmp("BMP/mapy/flag_t.bmp", 25, 25);
        bmp("BMP/mapy/flag_f.bmp", 25, 25);
        for (const char* map : {"1_1.bmp", "1_2_e.bmp", "1_2_f.bmp"})
            bmp(std::string("BMP/mapy/") + map, kW, kH);
        CdPath = media.path().string() + "/";
        HdPath = install.path().string() + "/";
        TopicNo = 1;
        auto b = std::make_unique<HeadlessBackend>();
        backend = b.get();
        InitToolkit(std::move(b));
        Application->CreateForm(wndPlocha);
        Application->CreateForm(wndObrazek);
        wndPlocha->Host = &host;
        wndObrazek->Host = &host;
    }
};

Windows& Wins() {
    static Windows w;
    return w;
}

// Opening the area window: the map file opened and decoded, the mask built, the
// window shown and the desktop composed.
void BM_OpenAreaWindow(benchmark::State& state) {
    Windows& w = Wins();
    w.host.task = TOtazka{};
    w.host.task.Kind = 'B';
    w.host.task.FileNo = 1;
    w.host.task.Question = "Klikni na oblast";
    w.host.task.Positions = Map().positions;
    for (auto _ : state) {
        wndPlocha->LoadTask(1);
        wndPlocha->Show();
        Application->PresentNow();
        state.PauseTiming();
        wndPlocha->Hide();
        Application->PresentNow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAreaWindow)->Unit(benchmark::kMicrosecond);

// Opening the point window on a kind V task: empty map, full map, ten objects copied.
void BM_OpenObjectWindow(benchmark::State& state) {
    Windows& w = Wins();
    w.host.task = TOtazka{};
    w.host.task.Kind = 'V';
    w.host.task.FileNo = 2;
    w.host.task.ShownCount = 10;
    w.host.task.Question = "Najdi";
    for (int i = 0; i < 10; ++i) {
        TPozice p;
        p.RectLeft = static_cast<std::uint16_t>(40 + 55 * i);
        p.RectTop = 200;
        p.RectWidth = 40;
        p.RectHeight = 30;
        p.X = p.RectLeft + 20;
        p.Y = 215;
        w.host.task.Positions.push_back(p);
    }
    for (auto _ : state) {
        wndObrazek->LoadTask(1);
        wndObrazek->Show();
        Application->PresentNow();
        state.PauseTiming();
        wndObrazek->Hide();
        Application->PresentNow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenObjectWindow)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
