// What goes on a worksheet, without drawing it: the items read from each kind's
// file, the draw, the matching column and the key, and the pupil's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Cp1250.h"
#include "Worksheet.h"

namespace {

using tisk::SheetKind;

std::string Bytes(const std::string& utf8) {
    return cp1250::FromUtf8(utf8);
}

TEST(WorksheetItems, EachKindReadsItsOwnFileFormat) {
    Mt19937Random random(7);
    const auto test = tisk::ReadItems(
        SheetKind::Test, Bytes("Kde?\r\nTady\r\nTam\r\nOnde\r\n# neúplná\r\nx\r\n"), random);
    ASSERT_EQ(test.size(), 1u);
    EXPECT_EQ(test[0].Text, "Kde?");
    EXPECT_EQ(test[0].Choices.at(test[0].Right), "Tady");
    EXPECT_EQ(std::set<std::string>(test[0].Choices.begin(), test[0].Choices.end()),
              (std::set<std::string>{"Tady", "Tam", "Onde"}));

    const auto matching = tisk::ReadItems(
        SheetKind::Matching, Bytes("# komentář\r\nŘeka,Vltava, Labe\r\n\r\nbez čárky\r\n"), random);
    ASSERT_EQ(matching.size(), 2u);
    EXPECT_EQ(matching[0].Text, "Řeka");
    EXPECT_EQ(matching[0].Choices, std::vector<std::string>{"Vltava, Labe"});
    EXPECT_EQ(matching[1].Text, "");
    EXPECT_EQ(matching[1].Choices, std::vector<std::string>{"bez čárky"});

    const auto truth = tisk::ReadItems(
        SheetKind::TrueFalse,
        Bytes("1 Praha je v Čechách.\n0 Brno je v Čechách.\n7xSedm.\n#1 x\n1 \n"), random);
    ASSERT_EQ(truth.size(), 3u);
    EXPECT_EQ(truth[0].Text, "Praha je v Čechách.");
    EXPECT_EQ(truth[0].Right, 1);
    EXPECT_EQ(truth[1].Right, 0);
    EXPECT_EQ(truth[2].Text, "Sedm.");
    EXPECT_EQ(truth[2].Right, 0) << "any digit but 1 is false";
}

std::vector<tisk::SheetItem> Pairs(int n) {
    std::vector<tisk::SheetItem> items;
    for (int i = 0; i < n; ++i)
        items.push_back({"otázka " + std::to_string(i), {"odpověď " + std::to_string(i)}, 0});
    return items;
}

TEST(Worksheet, DrawsWithoutRepetitionAndTheMatchingColumnHoldsEveryAnswerOnce) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        Mt19937Random random(seed);
        const tisk::Worksheet sheet =
            tisk::MakeWorksheet(SheetKind::Matching, 16, "Eva", 10, Pairs(30), std::tm{}, random);
        ASSERT_EQ(sheet.Items.size(), 10u);
        ASSERT_EQ(sheet.Column.size(), 10u);
        EXPECT_TRUE(sheet.Shortage.empty());
        std::set<std::string> texts;
        std::set<int> places;
        for (std::size_t i = 0; i < sheet.Items.size(); ++i) {
            const auto& item = sheet.Items[i];
            texts.insert(item.Text);
            places.insert(item.Right);
            // The key's letter points at this item's own answer.
            EXPECT_EQ("odpověď" + item.Text.substr(std::string("otázka").size()),
                      sheet.Column.at(item.Right));
            EXPECT_EQ(tisk::KeyText(sheet, i),
                      tisk::ColumnLabel(item.Right) + "  " + sheet.Column.at(item.Right));
        }
        EXPECT_EQ(texts.size(), 10u);
        EXPECT_EQ(places.size(), 10u);
        EXPECT_EQ(sheet.TopicTitle, "Přírodní podmínky ČR");
        EXPECT_EQ(sheet.KindTitle, "Spojovačky");
    }
}

TEST(Worksheet, AShortFileGivesEverythingItHasWithANoteInProperCzech) {
    struct Case {
        SheetKind kind;
        int available;
        const char* says;
    };
    for (const Case& c :
         {Case{SheetKind::Test, 1, "jen 1 otázku,"}, Case{SheetKind::Test, 3, "jen 3 otázky,"},
          Case{SheetKind::Matching, 4, "jen 4 dvojice,"},
          Case{SheetKind::Matching, 12, "jen 12 dvojic,"},
          Case{SheetKind::TrueFalse, 9, "jen 9 tvrzení,"}}) {
        Mt19937Random random(1);
        const auto sheet =
            tisk::MakeWorksheet(c.kind, 1, "", 15, Pairs(c.available), std::tm{}, random);
        EXPECT_EQ(static_cast<int>(sheet.Items.size()), c.available);
        EXPECT_NE(sheet.Shortage.find(c.says), std::string::npos) << sheet.Shortage;
        EXPECT_NE(sheet.Shortage.find("(15)"), std::string::npos) << sheet.Shortage;
    }
}

TEST(Worksheet, ThePupilsNameComesFromTheQuizsCp1250StringWithBlanksKept) {
    auto name = [](const std::string& bytes) {
        std::vector<unsigned char> arg(bytes.size() + 1);
        arg[0] = static_cast<unsigned char>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), arg.begin() + 1);
        return tisk::PupilName(arg.data());
    };
    EXPECT_EQ(name(" "), "");
    EXPECT_EQ(name("   "), "");
    EXPECT_EQ(name("\xC8\xED\x9E\x65\x6B"), "Čížek");
    EXPECT_EQ(name("  Eva "), "  Eva ");
    EXPECT_EQ(name("Eva\tNov\xE1\n"), "Eva Nová ");
    const unsigned char longer[] = {3, 'A', 'b', 'c', 'd'}; // only the length counts
    EXPECT_EQ(tisk::PupilName(longer), "Abc");
}

} // namespace
