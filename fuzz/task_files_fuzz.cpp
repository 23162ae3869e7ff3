// Picture-task files of kinds O, B, P, V, W and "obr.dat" as the game reads them:
// a file that passes the check can always be drawn from without hanging, and
// every drawn row is a task the windows can show.
#include "FuzzSupport.h"
#include "PictureTaskLogic.h"
#include "Random.h"
#include "TextLines.h"

#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitLines(text);
    for (const std::string& line : lines) {
        try {
            (void)ParseOutline(line);
        } catch (const EConvertError&) {
        }
    }
    try {
        CheckTaskFile(lines);
    } catch (const EConvertError&) {
        return 0;
    }
    const int offered = TasksOffered(lines);
    FUZZ_CHECK(offered >= 0);
    TPictureTasks tasks;
    try {
        tasks.SetTaskFiles({lines, lines});
    } catch (const std::exception&) {
        return 0;
    }
    Mt19937Random random(static_cast<std::uint32_t>(size));
    for (int round = 0; round < 4; ++round) {
        const int free = tasks.FreeTasks();
        int rows = 0;
        try {
            rows = tasks.ChooseTasks(kMaxRows, random);
        } catch (const std::exception&) {
            return 0;
        }
        FUZZ_CHECK(rows >= 0 && rows <= kMaxRows && rows <= free);
        for (int r = 1; r <= rows; ++r) {
            const TOtazka& row = tasks.Rows[r];
            FUZZ_CHECK(WindowOfKind(row.Kind) != TTaskView::None);
        }
        if (round == 1) tasks.GiveBack(rows); // a round replaced before its evaluation
    }
    return 0;
}
