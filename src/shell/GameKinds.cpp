#include "GameKinds.h"

#include "Exception.h"

#include <array>

namespace {

constexpr std::array<TGameKindInfo, kGameKindCount> kKinds = {{
    {.Kind = TGameKind::Test,
     .QuestionLetter = 'a',
     .ResultLetter = 'a',
     .Caption = "Test",
     .Name = "Test",
     .PrintExport = "Test",
     .Preview = "bmp\\setup\\sampl_t.bmp",
     .PreviewLeft = 240,
     .PreviewTop = 82,
     .TitlePicture = "BMP\\1bck",
     .ReturnTo = rtTest},
    {.Kind = TGameKind::Matching,
     .QuestionLetter = 'b',
     .ResultLetter = 'b',
     .Caption = "Spojovačky",
     .Name = "Spojovačky",
     .PrintExport = "Spoj",
     .Preview = "bmp\\setup\\sampl_s.bmp",
     .PreviewLeft = 14,
     .PreviewTop = 153,
     .TitlePicture = "BMP\\2bck",
     .ReturnTo = rtSpoj},
    {.Kind = TGameKind::TrueFalse,
     .QuestionLetter = 'c',
     .ResultLetter = 'c',
     .Caption = "Správné odpovědi",
     .Name = "Správnost",
     .PrintExport = "Spr",
     .Preview = "bmp\\setup\\sampl_r.bmp",
     .PreviewLeft = 14,
     .PreviewTop = 163,
     .TitlePicture = "bmp\\3bck",
     .ReturnTo = rtSpravne},
    {.Kind = TGameKind::Pictures,
     .QuestionLetter = 0,
     .ResultLetter = 'd',
     .Caption = "Obrázkové úlohy",
     .Name = "Obrázky",
     .PrintExport = nullptr,
     .Preview = "bmp\\setup\\sampl_o.bmp",
     .PreviewLeft = 240,
     .PreviewTop = 82,
     .TitlePicture = "bmp\\4bck",
     .ReturnTo = rtObrazky},
}};

// The rows are looked up by number: keep them in order.
static_assert([] {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (Number(kKinds[i].Kind) != static_cast<int>(i) + 1) return false;
    return true;
}());

} // namespace

std::span<const TGameKindInfo> GameKinds() {
    return kKinds;
}

const TGameKindInfo* FindGameKind(int number) {
    if (number < 1 || number > static_cast<int>(kKinds.size())) return nullptr;
    return &kKinds[static_cast<std::size_t>(number - 1)];
}

const TGameKindInfo& GameKindInfo(TGameKind kind) {
    const TGameKindInfo* info = FindGameKind(Number(kind));
    if (!info) throw Exception("Unknown game kind " + std::to_string(Number(kind)));
    return *info;
}

std::string QuestionFileName(const std::string& hdPath, int topicNo, TGameKind kind) {
    const TGameKindInfo& info = GameKindInfo(kind);
    if (info.QuestionLetter == 0)
        throw Exception("Game kind " + std::to_string(Number(kind)) + " has no question file");
    return hdPath + std::to_string(topicNo) + "_" + info.QuestionLetter + ".dat";
}
