// The worksheet drawn with GDI, as the Windows print library sends it to the
// spooler: here on a 96 dpi bitmap of an A4 page, each page looked at as it
// is finished. And the library itself: its four procedures by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "windows/Win32.h"

#include "Exception.h"
#include "windows/PrintWindows.h"
#include "windows/WorksheetGdi.h"

namespace {

constexpr int kDpi = 96;
constexpr int kWidth = 794; // A4 at 96 dpi
constexpr int kHeight = 1123;

int Dots(double points) {
    return static_cast<int>(points * kDpi / 72);
}

struct PageSeen {
    int dark = 0; // pixels of ink
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
};

// A bitmap that is cleared for each page and read when the page ends.
class BitmapPages final : public tisk::GdiPages {
  public:
    BitmapPages() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = ::CreateCompatibleDC(nullptr);
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                     nullptr, 0);
        old_ = ::SelectObject(dc_, bitmap_);
    }
    ~BitmapPages() override {
        ::SelectObject(dc_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    BitmapPages(const BitmapPages&) = delete;
    BitmapPages& operator=(const BitmapPages&) = delete;

    tisk::GdiDevice Device() const {
        tisk::GdiDevice device;
        device.dc = dc_;
        device.dotsPerInchX = device.dotsPerInchY = kDpi;
        return device;
    }
    bool StartPage() override {
        if (refuseAt_ == static_cast<int>(pages.size()) + 1) return false;
        std::fill(bits_, bits_ + kWidth * kHeight, 0xFFFFFFu);
        return true;
    }
    bool EndPage() override {
        ::GdiFlush();
        PageSeen seen;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t p = bits_[y * kWidth + x];
                if ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) > 3 * 160) continue;
                ++seen.dark;
                seen.left = std::min(seen.left, x);
                seen.right = std::max(seen.right, x);
                seen.top = std::min(seen.top, y);
                seen.bottom = std::max(seen.bottom, y);
            }
        pages.push_back(seen);
        return true;
    }
    void RefuseStartOfPage(int n) { refuseAt_ = n; }

    std::vector<PageSeen> pages;

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    int refuseAt_ = 0;
};

tisk::Worksheet TestSheet(int items, const std::string& question) {
    tisk::Worksheet sheet;
    sheet.Kind = tisk::SheetKind::Test;
    sheet.TopicTitle = "Planeta Země";
    sheet.KindTitle = "Test";
    sheet.Instruction = "U každé otázky zaškrtni jednu správnou odpověď.";
    sheet.PupilName = "Žofie Řeháčková";
    sheet.Date = "15. 12. 2026";
    sheet.Asked = items;
    for (int i = 0; i < items; ++i)
        sheet.Items.push_back({question, {"Merkur", "Venuše", "Jupiter"}, i % 3});
    return sheet;
}

TEST(PrintOnWindows, AShortSheetIsOnePageAndItsKeyAnotherAllInsideThePrintedFrame) {
    BitmapPages pages;
    tisk::RenderGdi(TestSheet(5, "Která planeta je Slunci nejblíže?"), pages.Device(), pages);
    ASSERT_EQ(pages.pages.size(), 2u);
    for (const PageSeen& page : pages.pages) {
        EXPECT_GT(page.dark, 2000); // text, boxes, lines
        // The frame: 56 pt at the sides, the footer line 44 pt above the bottom.
        EXPECT_GE(page.left, Dots(56) - 2);
        EXPECT_LE(page.right, Dots(595.28 - 56) + 2);
        EXPECT_GE(page.top, Dots(50) - 2);
        EXPECT_LT(page.bottom, kHeight - Dots(20));
    }
}

TEST(PrintOnWindows, LongQuestionsGoOnMorePagesAndAWordWiderThanTheLineIsBroken) {
    const std::string word(400, 'x');
    BitmapPages pages;
    tisk::RenderGdi(TestSheet(20, "Proč " + word + " obíhá Slunce po elipse?"), pages.Device(),
                    pages);
    ASSERT_GE(pages.pages.size(), 4u); // 20 long items do not fit on one sheet, nor the key
    for (const PageSeen& page : pages.pages)
        EXPECT_LE(page.right, Dots(595.28 - 56) + 2);
}

TEST(PrintOnWindows, APageTheDeviceRefusesEndsTheDocumentWithAReason) {
    BitmapPages pages;
    pages.RefuseStartOfPage(2);
    try {
        tisk::RenderGdi(TestSheet(5, "Která planeta je Slunci nejblíže?"), pages.Device(), pages);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "tiskárna nepřijala stránku");
    }
    EXPECT_EQ(pages.pages.size(), 1u);
}

TEST(PrintOnWindows, LinesAreFilledWithWholeWordsAndOnlyAWordWiderThanTheLineIsBroken) {
    // One unit a code unit, so a pair of surrogates is two.
    const auto measure = [](const std::wstring& text) { return static_cast<double>(text.size()); };
    const std::wstring clef = L"\U0001D11E"; // a character outside the basic plane
    struct Case {
        std::wstring text;
        double width;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"", 10, {L""}},
        {L"Řeka Vltava", 20, {L"Řeka Vltava"}},
        {L"Řeka Vltava teče", 11, {L"Řeka Vltava", L"teče"}},
        {L"Labe  a Vltava", 6, {L"Labe", L"a", L"Vltava"}}, // blanks at a break go
        {L"  Eva  ", 10, {L"  Eva  "}},                     // the rest stay, as typed
        {L"Kilimandžáro", 5, {L"Kilim", L"andžá", L"ro"}},
        {L"a\nb c", 10, {L"a", L"b c"}},
        {L"x" + clef + L"y", 2, {L"x", clef, L"y"}}, // never half a character
        {clef + L"y", 1, {clef, L"y"}},              // even when it does not fit
        {L"Nil", 0, {L"N", L"i", L"l"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tisk::WrapText(c.text, c.width, measure), c.lines)
            << win32::Utf8(c.text) << " at " << c.width;
}

TEST(PrintOnWindows, APrinterThatPutsNothingOnPaperIsToldByItsPort) {
    for (const wchar_t* port : {L"PORTPROMPT:", L"portprompt:", L"FILE:", L"SHRFAX:", L"nul:"})
        EXPECT_TRUE(tisk::PortMakesNoPaper(port)) << win32::Utf8(port);
    for (const wchar_t* port : {L"USB001", L"LPT1:", L"IP_192.168.1.20", L"WSD-1234", L""})
        EXPECT_FALSE(tisk::PortMakesNoPaper(port)) << win32::Utf8(port);
}

TEST(PrintOnWindows, TheLibraryOffersItsFourProceduresByName) {
    HMODULE library = ::LoadLibraryW(win32::Wide(TARVENA_TISK_LIBRARY).c_str());
    ASSERT_NE(library, nullptr) << TARVENA_TISK_LIBRARY;
    for (const char* name : {"Test", "Spoj", "Spr", "Zprava"})
        EXPECT_NE(reinterpret_cast<void*>(::GetProcAddress(library, name)), nullptr) << name;
    ::FreeLibrary(library);
}

} // namespace
