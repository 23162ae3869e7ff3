// bench_sdl_startup: start-up and idle cost of the SDL backend under Xvfb.
//
//   1. From process start to the first presented frame of a form with a 640×480
//      picture: ten runs, each figure and the median.
//   2. Processor time of that form shown and idle for 10 s, in % of one core.
//
// Run by hand (Xvfb must be installed); it prints figures and judges nothing.
// On a busy machine the wall-clock figure mostly measures the wait for a core;
// the program's own processor time is printed beside it for that reason.
#include "XvfbHarness.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A 24-bit 640×480 BMP with a picture in it (not one flat colour).
void WriteBmp(const fs::path& path) {
    const int w = 640, h = 480, row = w * 3;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("BM", 2);
    u32(54 + row * h);
    u32(0);
    u32(54);
    u32(40);
    u32(w);
    u32(h);
    u16(1);
    u16(24);
    u32(0);
    u32(row * h);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            f.put(static_cast<char>(x * 255 / w));
            f.put(static_cast<char>(y * 255 / h));
            f.put(static_cast<char>((x ^ y) & 255));
        }
}

struct FirstFrame {
    long long atNs, cpuNs;
};
std::optional<FirstFrame> FirstFrameLine(const fs::path& out) {
    std::ifstream f(out);
    std::string word;
    FirstFrame ff{};
    if (f >> word >> ff.atNs >> ff.cpuNs && word == "first-frame") return ff;
    return std::nullopt;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// utime + stime of a process, in clock ticks.
long long CpuTicks(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(f)), {});
    // The command name may hold spaces; the fields after it are counted from its ')'.
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
    }
    return utime + stime;
}

} // namespace

int main() {
    if (!XvfbHarness::XvfbInstalled()) {
        std::fprintf(stderr, "Xvfb is not installed\n");
        return 1;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("tarvena-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path bmp = dir / "picture.bmp", out = dir / "out.txt";
    WriteBmp(bmp);
    XvfbHarness x(1024, 768);

    std::vector<double> ms, cpu;
    std::printf("start to first frame (ms):");
    for (int run = 0; run < 10; ++run) {
        fs::remove(out);
        const long long start = MonotonicNs();
        ChildProcess& p = x.Launch({BENCH_APP, bmp.string()}, {}, out.string());
        p.Wait(30s);
        const auto frame = FirstFrameLine(out);
        if (!frame) {
            std::printf("\nrun %d printed no frame\n", run + 1);
            return 1;
        }
        ms.push_back((frame->atNs - start) / 1e6);
        cpu.push_back(frame->cpuNs / 1e6);
        std::printf(" %.1f", ms.back());
        std::fflush(stdout);
    }
    std::printf("\nmedian of 10: %.1f ms (the program's own processor time: %.1f ms)\n", Median(ms),
                Median(cpu));

    fs::remove(out);
    ChildProcess& idle = x.Launch({BENCH_APP, bmp.string(), "--stay"}, {}, out.string());
    if (!WaitUntil([&] { return FirstFrameLine(out).has_value(); }, 30s)) {
        std::printf("the idle form never showed\n");
        return 1;
    }
    ::sleep(1); // let the window's arrival settle
    const long long hz = ::sysconf(_SC_CLK_TCK);
    const long long before = CpuTicks(idle.Pid());
    const long long t0 = MonotonicNs();
    ::sleep(10);
    const long long used = CpuTicks(idle.Pid()) - before;
    const double seconds = (MonotonicNs() - t0) / 1e9;
    std::printf("idle form for %.1f s: %.2f s of processor time, %.2f %% of one core\n", seconds,
                double(used) / hz, 100.0 * used / hz / seconds);
    idle.Stop();
    fs::remove_all(dir);
    return 0;
}
