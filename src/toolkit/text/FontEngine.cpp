#include "FontEngine.h"

#include <SDL_ttf.h>
#ifdef _WIN32
#include "Paths.h"
#include "SystemFolder.h"

#include <SDL.h>
#include <filesystem>
#else
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdio>
#include <list>
#include <map>
#include <strings.h>
#include <unordered_map>

namespace fontengine {
namespace {

#ifdef _WIN32
// Windows has no fontconfig: the fonts are looked up by file name, first in
// the "fonts" folder beside the program (the installer puts the free fonts
// there, so every computer draws the same), then in the system's font folder.
std::string Match(const char* family, bool bold) {
    struct Files {
        const char* family;
        const char* regular;
        const char* bold;
    };
    static constexpr Files kFiles[] = {
        {"Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
        {"DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
        {nullptr, "arial.ttf", "arialbd.ttf"}};
    std::vector<std::filesystem::path> folders;
    if (char* base = SDL_GetBasePath()) {
        folders.push_back(paths::FromUtf8(base) / "fonts");
        SDL_free(base);
    }
    folders.push_back(SystemFolder() / "Fonts");
    for (const Files& f : kFiles) {
        if ((family == nullptr) != (f.family == nullptr)) continue;
        if (family && strcasecmp(family, f.family) != 0) continue;
        for (const auto& folder : folders) {
            const auto file = folder / (bold ? f.bold : f.regular);
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) return paths::ToUtf8(file);
        }
    }
    return {};
}
#else
// Letters a Czech text needs beyond ASCII; a font lacking any of them is passed over.
constexpr FcChar32 kCzech[] = {0x00E1, 0x00E9, 0x00ED, 0x00F3, 0x00FA, 0x00FD, 0x010D,
                               0x010F, 0x011B, 0x0148, 0x0159, 0x0161, 0x0165, 0x016F,
                               0x017E, 0x010C, 0x0158, 0x0160, 0x017D, 0x016E};

bool CoversCzech(FcPattern* p) {
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch) return false;
    for (FcChar32 c : kCzech)
        if (!FcCharSetHasChar(cs, c)) return false;
    return true;
}

// The file of `family` in the wanted weight, or empty when fontconfig would
// substitute another family (the same font every run keeps measurements stable).
// A null family takes whatever sans font the system prefers.
std::string Match(const char* family, bool bold) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family ? family : "sans-serif"));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* m = FcFontMatch(nullptr, pat, &result);
    std::string file;
    if (m) {
        bool familyOk = family == nullptr;
        FcChar8* s = nullptr;
        for (int i = 0; !familyOk && FcPatternGetString(m, FC_FAMILY, i, &s) == FcResultMatch; ++i)
            familyOk = strcasecmp(reinterpret_cast<const char*>(s), family) == 0;
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
        const bool weightOk = bold == (weight >= FC_WEIGHT_DEMIBOLD);
        if (familyOk && weightOk && CoversCzech(m) &&
            FcPatternGetString(m, FC_FILE, 0, &s) == FcResultMatch)
            file = reinterpret_cast<const char*>(s);
        FcPatternDestroy(m);
    }
    FcPatternDestroy(pat);
    return file;
}
#endif

struct Choice {
    std::string file;
    bool synthesizeBold = false;
};

struct Engine {
    Choice regular, bold;
    bool ok = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;

    // Recently rendered texts, most recent first, with a byte budget.
    using Key = std::string;
    std::list<std::pair<Key, std::shared_ptr<const Coverage>>> lru;
    std::unordered_map<Key, decltype(lru)::iterator> index;
    std::size_t bytes = 0;
    static constexpr std::size_t kBudget = 16u << 20;

    Engine() {
#ifndef _WIN32
        FcInit();
#endif
        for (const char* family :
             {"Liberation Sans", "DejaVu Sans", static_cast<const char*>(nullptr)}) {
            regular.file = Match(family, false);
            if (regular.file.empty()) continue;
            bold.file = Match(family, true);
            if (bold.file.empty()) bold = Choice{regular.file, true};
            break;
        }
        ok = !regular.file.empty() && (TTF_WasInit() || TTF_Init() == 0);
        if (!ok) std::fprintf(stderr, "toolkit: no usable sans font found; text is not drawn\n");
    }

    TTF_Font* Font(int size, bool wantBold) {
        if (!ok) return nullptr;
        size = std::clamp(size, 1, 500);
        auto key = std::make_pair(size, wantBold);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        const Choice& c = wantBold ? bold : regular;
        TTF_Font* f = TTF_OpenFont(c.file.c_str(), size);
        if (f) {
            TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
            TTF_SetFontKerning(f, 1);
            if (c.synthesizeBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        }
        fonts.emplace(key, f);
        return f;
    }
};

Engine& TheEngine() {
    // Open fonts live as long as the process: never destroyed, so that no text
    // drawn during shutdown meets a closed font, and nothing is lost either.
    static Engine* const engine = new Engine;
    return *engine;
}

} // namespace

Extent Measure(const std::string& utf8, int pixelSize, bool bold) {
    TTF_Font* f = TheEngine().Font(pixelSize, bold);
    if (!f) return Extent{0, pixelSize};
    Extent e{0, TTF_FontHeight(f)};
    int w = 0, h = 0;
    if (!utf8.empty() && TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0) e.width = w;
    return e;
}

std::shared_ptr<const Coverage> Render(const std::string& utf8, int pixelSize, bool bold) {
    Engine& en = TheEngine();
    std::string key = std::to_string(pixelSize) + (bold ? 'b' : 'r') + utf8;
    if (auto it = en.index.find(key); it != en.index.end()) {
        en.lru.splice(en.lru.begin(), en.lru, it->second);
        return it->second->second;
    }
    auto cov = std::make_shared<Coverage>();
    TTF_Font* f = en.Font(pixelSize, bold);
    if (f && !utf8.empty()) {
        // White text on transparent: the alpha channel is the coverage.
        if (SDL_Surface* s =
                TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
            SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? s
                                    : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                cov->width = argb->w;
                cov->height = argb->h;
                cov->alpha.resize(std::size_t(argb->w) * argb->h);
                for (int y = 0; y < argb->h; ++y) {
                    auto* row = reinterpret_cast<const std::uint32_t*>(
                        static_cast<const std::uint8_t*>(argb->pixels) +
                        std::size_t(y) * argb->pitch);
                    for (int x = 0; x < argb->w; ++x)
                        cov->alpha[std::size_t(y) * argb->w + x] = std::uint8_t(row[x] >> 24);
                }
                if (argb != s) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(s);
        }
    }
    en.lru.emplace_front(key, cov);
    en.index[key] = en.lru.begin();
    en.bytes += cov->alpha.size() + key.size() + 64;
    while (en.bytes > Engine::kBudget && en.lru.size() > 1) {
        auto& last = en.lru.back();
        en.bytes -= last.second->alpha.size() + last.first.size() + 64;
        en.index.erase(last.first);
        en.lru.pop_back();
    }
    return cov;
}

std::string FontFile(bool bold) {
    Engine& en = TheEngine();
    return en.ok ? (bold ? en.bold.file : en.regular.file) : std::string();
}

} // namespace fontengine
