#include "ShellTestSupport.h"

#include "MessageBoxFlags.h"
#include "Paths.h"
#include "Screens.h"
#include "UHelp.h"
#include "UMisc.h"

#include <cstdio>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace shelltest {

std::vector<std::string> RunRecord::ErrorBoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes)
        if (b.flags & MB_ICONERROR) texts.push_back(b.text);
    return texts;
}

TColor HelpPageColour(int page) {
    switch (page) {
    case 0:
        return kTitleColour;
    case 1:
        return RGB(0, 255, 255);
    case 2:
        return RGB(255, 0, 255);
    case 3:
        return RGB(0, 255, 0);
    case 4:
        return RGB(0, 0, 255);
    case -1:
        return RGB(255, 0, 0);
    case -2:
        return RGB(255, 255, 255);
    default:
        return RGB(0, 0, 0);
    }
}

namespace {

// The file name glued to a root without letter case or separator rules: the
// part after the root, with '\' turned into '/'.
std::string Relative(const std::string& path, const std::string& root) {
    std::string rel = path.substr(root.size());
    for (char& c : rel)
        if (c == '\\') c = '/';
    return rel;
}

// Writes a file atomically, so that test processes running side by side never
// see half of it.
void WriteAtomically(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    fs::path tmp = p;
    tmp += ".part" + std::to_string(::getpid());
    std::ofstream(tmp, std::ios::binary) << bytes;
    fs::rename(tmp, p);
}

// The path inside a "Cannot open file \"<path>\"." message.
std::optional<std::string> OpenErrorPath(const std::string& message) {
    const std::string key = "Cannot open file \"";
    auto start = message.find(key);
    if (start == std::string::npos) return std::nullopt;
    start += key.size();
    auto end = message.find('"', start);
    if (end == std::string::npos) return std::nullopt;
    return message.substr(start, end - start);
}

void WriteFixedPictures(const Installation& inst) {
    const auto put = [&](const std::string& rel, const std::string& bytes) {
        const fs::path p = paths::ForWriting(inst.media.string() + "/" + rel);
        if (!fs::exists(p)) WriteAtomically(p, bytes);
    };
    const auto page = [&](int n) {
        const TColor c = HelpPageColour(n);
        return Bmp24(640, 480, [c](int, int) { return c; });
    };
    put("BMP/title.bmp", page(0));
    for (int n = 1; n <= 4; ++n)
        put("BMP/help/" + std::to_string(n) + ".bmp", page(n));
    put("BMP/help/autori.bmp", page(-1));
    put("BMP/help/setup.bmp", page(-2));
    put("BMP/help/testsum.bmp", page(-3));
    // The hint's pieces: left end 10×34, middle 4×34, right end 17×34 (see HintWindowTest).
    put("bmp/hint_1.bmp",
        Bmp24(10, 34, [](int x, int) { return x < 3 ? RGB(0, 255, 0) : RGB(255, 0, 0); }));
    put("bmp/hint_2.bmp",
        Bmp24(4, 34, [](int, int y) { return y < 5 ? RGB(0, 255, 255) : RGB(255, 255, 255); }));
    put("bmp/hint_3.bmp", Bmp24(17, 34, [](int x, int) {
            return x >= 14 || x == 1 ? RGB(255, 0, 255) : RGB(255, 255, 0);
        }));
}

// Creates every screen as the program does and collects the files that could
// not be opened. Each screen stops at its first missing file, so this runs
// until a pass finds nothing new.
struct Pass {
    std::vector<std::pair<std::string, std::string>> missing; // (full path, form)
    std::vector<std::string> otherErrors;                     // "form: message"
};

Pass CreateScreensOnce(const Installation& inst) {
    Pass pass;
    InitToolkit(std::make_unique<HeadlessBackend>(DisplayMode{640, 480, 32}));
    CdPath = inst.media.string() + "/";
    HdPath = inst.hd.string() + "/";
    SetSoundPaths();
    if (!UsedLines) UsedLines = new TLChSet(30);
    if (!RoundLines) RoundLines = new TLChSet(10);
    Application->OnException = [&](TObject*, Exception& e) {
        std::string form;
        for (TComponent* c : Application->Components())
            if (!c->Name.empty()) form = c->Name; // the latest created
        if (auto path = OpenErrorPath(e.Message())) {
            pass.missing.emplace_back(*path, form);
        } else {
            pass.otherErrors.push_back(form + ": " + e.Message());
        }
    };
    try {
        wndHelp = Application->CreateOwnedForm<TwndHelp>();
        CreateScreens();
    } catch (const std::exception& e) {
        pass.otherErrors.push_back(std::string("CreateScreens: ") + e.what());
    }
    ShutdownToolkit();
    wndHelp = nullptr;
    return pass;
}

std::string PictureFor(const std::string& path) {
    const std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    if (ext == ".bmp" || ext == ".BMP") {
        // Wide enough for every strip of animation frames, one row high to stay small.
        return Bmp24(2400, 1, [](int x, int) { return RGB(x % 2 ? 255 : 0, 0, 255); });
    }
    return {};
}

Installation Build(const fs::path& root) {
    Installation inst;
    inst.media = root / "media";
    inst.hd = root / "hd";
    fs::create_directories(inst.media);
    fs::create_directories(inst.hd);
    WriteFixedPictures(inst);
    std::set<std::string> written;
    for (int round = 0; round < 400; ++round) {
        Pass pass = CreateScreensOnce(inst);
        bool added = false;
        for (const auto& [path, form] : pass.missing) {
            const std::string media = inst.media.string() + "/";
            const std::string hd = inst.hd.string() + "/";
            std::string rel;
            fs::path target;
            if (path.rfind(media, 0) == 0) {
                rel = Relative(path, media);
                target = paths::ForWriting(path);
                inst.screenPictures.emplace_back(path.substr(media.size()), form);
            } else if (path.rfind(hd, 0) == 0) {
                rel = Relative(path, hd);
                target = paths::ForWriting(path);
            } else {
                continue; // outside the installation: nothing a fixture can give
            }
            if (!written.insert(target.string()).second) continue;
            WriteAtomically(target, PictureFor(path));
            added = true;
        }
        if (!added) {
            // Worth knowing when a screen test fails: the fixture's pictures are
            // placeholders, and a screen may stop at one.
            for (const auto& e : pass.otherErrors)
                std::fprintf(stderr, "[fixture] screen creation raised: %s\n", e.c_str());
            break;
        }
    }
    return inst;
}

} // namespace

const Installation& SharedInstallation() {
    static const Installation inst = [] {
        const fs::path root =
            fs::path(TARVENA_BINARY_DIR) / "tests" / "shell" / "fixture-installation";
        fs::create_directories(root);
        // Test processes run side by side; one of them builds, the others wait.
        const int lock = ::open((root / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock >= 0) ::flock(lock, LOCK_EX);
        // A rebuilt test program may hold changed screens: start afresh.
        const std::string stamp =
            std::to_string(fs::last_write_time("/proc/self/exe").time_since_epoch().count());
        const fs::path stampFile = root / "stamp";
        std::string oldStamp;
        std::getline(std::ifstream(stampFile), oldStamp);
        if (oldStamp != stamp) {
            fs::remove_all(root / "media");
            fs::remove_all(root / "hd");
            fs::remove(root / "screen-pictures.txt");
        }
        Installation built = Build(root);
        // Which screen asks for which picture is known only from the build that
        // found it missing; it is kept beside the fixture.
        const fs::path list = root / "screen-pictures.txt";
        if (!built.screenPictures.empty()) {
            std::string text;
            for (const auto& [p, f] : built.screenPictures)
                text += f + "\t" + p + "\n";
            WriteAtomically(list, text);
        }
        WriteAtomically(stampFile, stamp + "\n");
        if (lock >= 0) ::close(lock);
        built.screenPictures.clear();
        std::ifstream in(list);
        for (std::string line; std::getline(in, line);) {
            auto tab = line.find('\t');
            if (tab == std::string::npos) continue;
            built.screenPictures.emplace_back(line.substr(tab + 1), line.substr(0, tab));
        }
        return built;
    }();
    return inst;
}

Installation CopyInstallation(const Installation& from, const fs::path& to) {
    Installation inst;
    inst.media = to / "media";
    inst.hd = to / "hd";
    fs::create_directories(to);
    // Hard links are quick, but the build and the temporary folder may lie on
    // different file systems (a container's /tmp): then the files are copied.
    const auto linked = fs::copy_options::recursive | fs::copy_options::create_hard_links;
    std::error_code ec;
    fs::copy(from.media, inst.media, linked, ec);
    if (!ec) fs::copy(from.hd, inst.hd, linked, ec);
    if (ec) {
        fs::remove_all(inst.media);
        fs::remove_all(inst.hd);
        fs::copy(from.media, inst.media, fs::copy_options::recursive);
        fs::copy(from.hd, inst.hd, fs::copy_options::recursive);
    }
    inst.screenPictures = from.screenPictures;
    return inst;
}

void WriteConfiguration(const fs::path& configHome, const std::string& cd, const std::string& hd) {
    WriteFile(configHome / "tarvena" / "TARVENA.INI",
              "[ZEM]\r\nCD=" + cd + "\r\nHD=" + hd + "\r\n");
}

} // namespace shelltest
