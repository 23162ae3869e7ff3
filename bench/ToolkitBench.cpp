// Toolkit figures: loading a 640×480 24-bit BMP against plain copies of its
// pixels, composing and presenting a desktop of three forms and 40 controls on the
// headless backend, and flood fills of a 640×480 area. Reported, never asserted.
#include "BenchSupport.h"

#include "Forms.h"
#include "Graphics.h"
#include "HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kW = 640, kH = 480;

// ------------------------------------------------------------------ pictures

struct PictureFiles {
    bench::TempFolder folder;
    std::string rows24; // the pixel bytes of the big picture as they lie in its file
    std::string big, button, small;

    PictureFiles() {
        rows24 = bench::Bmp24Rows(kW, kH);
        big = (folder.path() / "big.bmp").string();
        bench::WriteFile(big, bench::Bmp24File(kW, kH, rows24));
        button = (folder.path() / "button.bmp").string();
        bench::WriteFile(button, bench::Bmp24File(96, 40, bench::Bmp24Rows(96, 40)));
        small = (folder.path() / "small.bmp").string();
        bench::WriteFile(small, bench::Bmp24File(48, 48, bench::Bmp24Rows(48, 48)));
    }
};

PictureFiles& Files() {
    static PictureFiles files;
    return files;
}

// Opening only: the header is checked, the pixels stay in the file.
void BM_BmpOpenHeader(benchmark::State& state) {
    const std::string& path = Files().big;
    for (auto _ : state) {
        TBitmap b;
        b.LoadFromFile(path);
        benchmark::DoNotOptimize(b.Width());
    }
}
BENCHMARK(BM_BmpOpenHeader);

// What a screen pays for a picture it shows: open, check, decode on first read.
void BM_BmpLoadFirstPixel(benchmark::State& state) {
    const std::string& path = Files().big;
    for (auto _ : state) {
        TBitmap b;
        b.LoadFromFile(path);
        benchmark::DoNotOptimize(b.Pixel(0, 0));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(Files().rows24.size()));
}
BENCHMARK(BM_BmpLoadFirstPixel);

// The floor: copying the file's pixel bytes (24-bit rows) into a warm buffer.
void BM_Memcpy24(benchmark::State& state) {
    const std::string& src = Files().rows24;
    std::vector<char> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(src.size()));
}
BENCHMARK(BM_Memcpy24);

// The size of what the decoder writes: a 32-bit pixel buffer of the picture.
void BM_Memcpy32(benchmark::State& state) {
    std::vector<std::uint32_t> src(std::size_t(kW) * kH, 0xFF336699u), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(src.size() * sizeof(std::uint32_t)));
}
BENCHMARK(BM_Memcpy32);

// ------------------------------------------------------------------ composing

// Three forms as the quiz builds them: a full-screen picture screen with picture
// buttons and captions, a framed dialog, and a bubble over both that does not
// erase its background.
struct Desktop {
    HeadlessBackend* backend = nullptr;
    TLabel* changing = nullptr;
    int controls = 0;

    Desktop() {
        auto owned = std::make_unique<HeadlessBackend>(DisplayMode{kW, kH, 32});
        backend = owned.get();
        InitToolkit(std::move(owned));
        const PictureFiles& files = Files();

        TForm* screen = Application->CreateOwnedForm<TForm>();
        screen->SetBounds(0, 0, kW, kH);
        auto* back = screen->Make<TImage>("Pozadi");
        back->SetBounds(0, 0, kW, kH);
        back->Picture().LoadFromFile(files.big);
        for (int i = 0; i < 8; ++i) {
            auto* b = screen->Make<TImage>("Button" + std::to_string(i));
            b->SetBounds(20 + (i % 4) * 150, 360 + (i / 4) * 50, 96, 40);
            b->Picture().LoadFromFile(files.button);
        }
        for (int i = 0; i < 4; ++i) {
            auto* s = screen->Make<TImage>("Sprite" + std::to_string(i));
            s->SetBounds(40 + i * 140, 40, 48, 48);
            s->Picture().LoadFromFile(files.small);
            s->SetTransparent(true);
        }
        for (int i = 0; i < 6; ++i) {
            auto* l = screen->Make<TLabel>("Popis" + std::to_string(i));
            l->SetTransparent(true);
            l->Font().SetHeight(-16);
            l->Font().SetColor(clWhite);
            l->SetCaption("Žluťoučký kůň úpěl ďábelské ódy " + std::to_string(i));
            l->SetLeft(30);
            l->SetTop(110 + i * 28);
        }
        // 1 + 8 + 4 + 6 = 19 on the screen

        TForm* dialog = Application->CreateOwnedForm<TForm>();
        dialog->BorderStyle = TBorderStyle::bsSingle;
        dialog->SetCaption("Výsledky");
        dialog->SetBounds(140, 110, 360, 230);
        auto* panel = dialog->Make<TPanel>("Panel");
        panel->SetBounds(10, 10, 340, 150);
        panel->SetColor(RGB(33, 89, 140));
        for (int i = 0; i < 6; ++i) {
            auto* l = panel->Make<TLabel>("Radek" + std::to_string(i));
            l->SetTransparent(true);
            l->Font().SetColor(clWhite);
            l->SetCaption(std::to_string(i + 1) + ". Jan Novák  " + std::to_string(90 - i * 7) +
                          " %");
            l->SetLeft(10);
            l->SetTop(8 + i * 22);
        }
        auto* edit = dialog->Make<TEdit>("Jmeno");
        edit->SetBounds(10, 170, 200, 22);
        edit->SetText("Petra Dvořáková");
        auto* ok = dialog->Make<TButton>("OK");
        ok->SetBounds(220, 168, 60, 26);
        ok->SetCaption("OK");
        auto* cancel = dialog->Make<TButton>("Zpet");
        cancel->SetBounds(288, 168, 60, 26);
        cancel->SetCaption("Zpět");
        // 1 + 6 + 1 + 2 = 10 in the dialog

        TForm* bubble = Application->CreateOwnedForm<TForm>();
        bubble->SetFormStyle(TFormStyle::fsStayOnTop);
        bubble->SetEraseBackground(false);
        bubble->SetBounds(380, 250, 240, 140);
        auto* round = bubble->Make<TPanel>("Bublina");
        round->SetBounds(0, 0, 240, 110);
        round->SetColor(clInfoBk);
        round->SetRegionRoundRect(0, 0, 240, 110, 30, 30);
        auto* tip = round->Make<TLabel>("Text");
        tip->SetBounds(12, 10, 216, 90);
        tip->SetAutoSize(false);
        tip->SetWordWrap(true);
        tip->SetCaption("Klikni na stát, jehož hlavní město je Praha.");
        tip->Font().SetHeight(-14);
        auto* tail = bubble->Make<TPanel>("Ocas");
        tail->SetBounds(40, 108, 30, 30);
        tail->SetColor(clInfoBk);
        tail->SetRegionPolygon({{0, 0}, {30, 0}, {0, 30}});
        for (int i = 0; i < 8; ++i) {
            auto* dot = bubble->Make<TImage>("Tecka" + std::to_string(i));
            dot->SetBounds(90 + i * 16, 116, 12, 12);
            dot->Picture().LoadFromFile(files.small);
            dot->SetStretch(true);
        }
        changing = tip;
        // 1 + 1 + 1 + 8 = 11 on the bubble: 40 in all

        screen->Show();
        dialog->Show();
        bubble->Show();
        for (TForm* f : {screen, dialog, bubble})
            controls += Count(f);
        // The first frame decodes the pictures; the figures are for frames after it.
        Application->PresentNow();
    }

    static int Count(TComponent* c) {
        int n = 0;
        for (TComponent* child : c->Components())
            if (dynamic_cast<TControl*>(child)) n += 1 + Count(child);
        return n;
    }
};

Desktop& TheDesktop() {
    static Desktop d;
    return d;
}

// Everything is composed again: the worst case of one frame.
void BM_ComposeAfterInvalidate(benchmark::State& state) {
    Desktop& d = TheDesktop();
    const int before = d.backend->PresentCount();
    for (auto _ : state) {
        Application->Invalidate();
        Application->PresentNow();
    }
    if (d.backend->PresentCount() - before != static_cast<int>(state.iterations()))
        state.SkipWithError("a frame was not presented");
    state.counters["controls"] = d.controls;
}
BENCHMARK(BM_ComposeAfterInvalidate);

// The common case: one caption changes between frames.
void BM_ComposeOneLabelChanged(benchmark::State& state) {
    Desktop& d = TheDesktop();
    const int before = d.backend->PresentCount();
    int i = 0;
    for (auto _ : state) {
        d.changing->SetCaption(++i % 2 ? "Klikni na stát, jehož hlavní město je Praha."
                                       : "Klikni na stát, jehož hlavní město je Vídeň.");
        Application->PresentNow();
    }
    if (d.backend->PresentCount() - before != static_cast<int>(state.iterations()))
        state.SkipWithError("a frame was not presented");
    state.counters["controls"] = d.controls;
}
BENCHMARK(BM_ComposeOneLabelChanged);

// ------------------------------------------------------------------ flood fill

// Fills a plain 640×480 area, alternating two colours so every run fills it all.
void FloodFillRuns(benchmark::State& state, TBitmap& b, int x, int y, TFillStyle style,
                   TColor border) {
    TColor colours[2] = {clWhite, clRed};
    int k = 0;
    for (auto _ : state) {
        TCanvas& c = b.Canvas();
        c.Brush.Color = colours[1 - k];
        c.FloodFill(x, y, style == TFillStyle::fsSurface ? colours[k] : border, style);
        k = 1 - k;
        benchmark::DoNotOptimize(b.ScanLine(0));
    }
    // The fill really covered the far corner.
    if (b.Pixel(kW - 1, kH - 1) != colours[k])
        state.SkipWithError("the fill did not reach the far corner");
}

void BM_FloodFillPlain(benchmark::State& state) {
    TBitmap b(kW, kH);
    FloodFillRuns(state, b, kW / 2, kH / 2, TFillStyle::fsSurface, clNone);
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_FloodFillPlain);

// A serpentine: walls every 8 pixels with the gap at the top and the bottom in
// turn, so the fill winds through the whole area span by span.
void BM_FloodFillSerpentine(benchmark::State& state) {
    TBitmap b(kW, kH);
    TCanvas& c = b.Canvas();
    c.Brush.Color = clBlack;
    for (int x = 7, n = 0; x < kW - 1; x += 8, ++n) {
        const int top = n % 2 ? 0 : 4, bottom = n % 2 ? kH - 4 : kH;
        c.FillRect(Rect(x, top, x + 1, bottom));
    }
    FloodFillRuns(state, b, 0, 0, TFillStyle::fsSurface, clNone);
    state.SetItemsProcessed(state.iterations() * kW * kH * 7 / 8);
}
BENCHMARK(BM_FloodFillSerpentine);

void BM_FloodFillBorderPlain(benchmark::State& state) {
    TBitmap b(kW, kH);
    FloodFillRuns(state, b, kW / 2, kH / 2, TFillStyle::fsBorder, clBlack);
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_FloodFillBorderPlain);

// ------------------------------------------------------------------ report

// Keeps the medians of the repetitions for the summary printed at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    struct Figure {
        double realMs = 0, cpuMs = 0;
        std::string error;
    };
    std::map<std::string, Figure> figures;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            if (r.error_occurred) figures[name].error = r.error_message;
            const bool single = r.run_type == Run::RT_Iteration && !figures.count(name);
            if (r.aggregate_name == "median" || single) {
                const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
                figures[name].realMs = r.GetAdjustedRealTime() * toMs;
                figures[name].cpuMs = r.GetAdjustedCPUTime() * toMs;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintSummary(const SummaryReporter& rep) {
    // Wall and processor time; on a busy machine the processor time is the fairer figure.
    auto figure = [&](const char* name) -> const SummaryReporter::Figure* {
        auto it = rep.figures.find(name);
        return it == rep.figures.end() || !it->second.error.empty() ? nullptr : &it->second;
    };
    auto show = [&](const char* what, const char* name) {
        auto it = rep.figures.find(name);
        if (it == rep.figures.end()) return;
        if (!it->second.error.empty()) {
            std::printf("  %-44s failed: %s\n", what, it->second.error.c_str());
            return;
        }
        std::printf("  %-44s %8.3f ms wall %8.3f ms cpu\n", what, it->second.realMs,
                    it->second.cpuMs);
    };
    auto verdict = [](bool wall, bool cpu) {
        return wall && cpu     ? "met"
               : !wall && !cpu ? "MISSED"
               : wall          ? "met on wall time only"
                               : "met on cpu time only";
    };
    std::printf("\n== Toolkit summary (median of the repetitions, per operation) ==\n");
    show("24-bit BMP 640x480: open + header only", "BM_BmpOpenHeader");
    show("24-bit BMP 640x480: load + first pixel", "BM_BmpLoadFirstPixel");
    show("memcpy of its 24-bit pixels (921,600 B)", "BM_Memcpy24");
    show("memcpy of a 32-bit buffer (1,228,800 B)", "BM_Memcpy32");
    const auto *load = figure("BM_BmpLoadFirstPixel"), *m24 = figure("BM_Memcpy24"),
               *m32 = figure("BM_Memcpy32");
    if (load && m24) {
        const double wall = load->realMs / m24->realMs, cpu = load->cpuMs / m24->cpuMs;
        std::printf("  load / memcpy 24-bit: %.1fx wall, %.1fx cpu   goal: within 3x -> %s\n", wall,
                    cpu, verdict(wall <= 3.0, cpu <= 3.0));
    }
    if (load && m32)
        std::printf("  load / memcpy 32-bit: %.1fx wall, %.1fx cpu\n", load->realMs / m32->realMs,
                    load->cpuMs / m32->cpuMs);
    show("compose + present, all invalidated", "BM_ComposeAfterInvalidate");
    show("compose + present, one caption changed", "BM_ComposeOneLabelChanged");
    if (const auto* compose = figure("BM_ComposeAfterInvalidate"))
        std::printf("  compose, 3 forms / %d controls: %.3f ms wall, %.3f ms cpu   goal: under 2 "
                    "ms -> %s\n",
                    TheDesktop().controls, compose->realMs, compose->cpuMs,
                    verdict(compose->realMs < 2.0, compose->cpuMs < 2.0));
    show("flood fill 640x480, surface, plain area", "BM_FloodFillPlain");
    show("flood fill 640x480, surface, serpentine", "BM_FloodFillSerpentine");
    show("flood fill 640x480, border, plain area", "BM_FloodFillBorderPlain");
    std::printf(
        "  idle CPU: not measured here (the headless backend runs on a virtual clock); the\n"
        "  real-window figure is the SDL backend's benchmark.\n");
}

} // namespace

int main(int argc, char** argv) {
    // Ten repetitions and their median unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=10",
                aggregates = "--benchmark_report_aggregates_only=true";
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) chosen = true;
    if (!chosen) {
        args.push_back(reps.data());
        args.push_back(aggregates.data());
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    benchmark::Shutdown();
    ShutdownToolkit();
    return 0;
}
