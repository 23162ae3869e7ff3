#include "DynamicLibrary.h"
#include "Exception.h"
#include "FileBytes.h"
#include "LocaleFormat.h"
#include "MemoryStream.h"
#include "Random.h"
#include "SystemFolder.h"
#include "TempFolder.h"
#include "Ticks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <set>

TEST(Random, TheSameSeedGivesTheSameDraws) {
    Mt19937Random a(1234), b(1234), c(4321);
    std::vector<int> da, db, dc;
    for (int i = 0; i < 50; ++i) {
        da.push_back(a.Next(1000));
        db.push_back(b.Next(1000));
        dc.push_back(c.Next(1000));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    a.Seed(1234);
    EXPECT_EQ(a.Next(1000), da[0]);
}

TEST(Random, IntegersStayBelowTheBoundAndReachEveryValue) {
    Mt19937Random r(7);
    for (int bound : {1, 2, 3, 10, 30}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.Next(bound);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, bound);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(bound)) << bound;
    }
    EXPECT_EQ(r.Next(0), 0);
}

TEST(Random, RealsLieInTheHalfOpenUnitInterval) {
    Mt19937Random r(99);
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        double x = r.NextReal();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        sum += x;
    }
    EXPECT_NEAR(sum / n, 0.5, 0.02);
}

TEST(Random, TestsCanReplaceTheProgramGeneratorAndPutItBack) {
    RandomSource& original = ProgramRandom();
    EXPECT_EQ(&ProgramRandom(), &original);
    Mt19937Random seeded(5);
    SetProgramRandom(&seeded);
    EXPECT_EQ(&ProgramRandom(), &seeded);
    SetProgramRandom(nullptr);
    EXPECT_EQ(&ProgramRandom(), &original);
}

TEST(Ticks, TheVirtualClockMovesOnlyWhenToldAndWraps) {
    VirtualTicks t(0xFFFFFFF0u);
    EXPECT_EQ(t.Now(), 0xFFFFFFF0u);
    t.Advance(0x20);
    EXPECT_EQ(t.Now(), 0x10u);
    t.Set(5);
    EXPECT_EQ(t.Now(), 5u);
}

TEST(Ticks, TheRealClockCountsMillisecondsAndSleepWaitsAtLeastThatLong) {
    RealTicks t;
    std::uint32_t start = t.Now();
    EXPECT_LT(start, 1000u); // counted from when the source was made
    RealTicks::Sleep(30);
    std::uint32_t elapsed = t.Now() - start;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 5000u);
}

TEST(LocaleFormat, WithoutAChosenLocaleDatesAndTimesTakeTheCzechShortForms) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 59;
    for (const char* locale : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        EXPECT_EQ(localefmt::ShortDateFor(t, locale), "5.1.2026") << locale;
        EXPECT_EQ(localefmt::ShortTimeFor(t, locale), "9:05") << locale;
    }
    t.tm_mon = 11;
    t.tm_mday = 15;
    t.tm_hour = 23;
    t.tm_min = 0;
    EXPECT_EQ(localefmt::ShortDateFor(t, "C"), "15.12.2026");
    EXPECT_EQ(localefmt::ShortTimeFor(t, "C"), "23:00");
}

TEST(LocaleFormat, AnInstalledLocaleGivesItsOwnFormatWithoutSeconds) {
    locale_t probe = newlocale(LC_TIME_MASK, "de_DE.UTF-8", nullptr);
    if (!probe) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    freelocale(probe);
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 59;
    EXPECT_EQ(localefmt::ShortDateFor(t, "de_DE.UTF-8"), "05.01.2026");
    EXPECT_EQ(localefmt::ShortTimeFor(t, "de_DE.UTF-8"), "09:05");
}

TEST(LocaleFormat, TheShortTimeDropsTheSecondsOfTheLocaleFormat) {
    struct Case {
        const char* full;
        const char* shortForm;
    } cases[] = {
        {"%H:%M:%S", "%H:%M"},       {"%T", "%H:%M"},       {"%r", "%I:%M %p"},
        {"%I:%M:%S %p", "%I:%M %p"}, {"%H.%M.%S", "%H.%M"}, {"%k:%M", "%k:%M"},
        {"%OH:%OM:%OS", "%OH:%OM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localefmt::WithoutSeconds(c.full), c.shortForm) << c.full;
}

TEST(SystemFolder, FollowsTheConfigurationFolderOfTheUser) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    std::string xdg = oldXdg ? oldXdg : "", home = oldHome ? oldHome : "";

    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(SystemFolder(), std::filesystem::path("/cfg/tarvena"));
    ::setenv("HOME", "/home/pupil", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SystemFolder(), std::filesystem::path("/home/pupil/.config/tarvena"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    EXPECT_EQ(SystemFolder(), std::filesystem::path("/home/pupil/.config/tarvena"));

    oldXdg ? ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    oldHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

TEST(DynamicLibrary, LoadsByCaseInsensitivePathAndFindsExports) {
    // The math library, named with its file name in capitals.
    Dl_info info{};
    void* cosAddress = dlsym(RTLD_DEFAULT, "cos");
    ASSERT_TRUE(cosAddress && dladdr(cosAddress, &info) && info.dli_fname);
    std::filesystem::path real = std::filesystem::canonical(info.dli_fname);
    std::string upper = real.filename().string();
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    std::string text = (real.parent_path() / upper).string();

    std::string error;
    auto lib = DynamicLibrary::Load(text, &error);
    ASSERT_NE(lib, nullptr) << error;
    auto cosine = reinterpret_cast<double (*)(double)>(lib->Symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(lib->Symbol("no_such_export_here"), nullptr);
}

TEST(DynamicLibrary, AMissingOrBrokenLibraryGivesNothingAndAReason) {
    TempFolder dir;
    std::string error;
    EXPECT_EQ(DynamicLibrary::Load(dir.str() + "\\Tisk.dll", &error), nullptr);
    EXPECT_FALSE(error.empty());
    dir.Write("Tisk.dll", "not a library");
    error.clear();
    EXPECT_EQ(DynamicLibrary::Load(dir.str() + "\\tisk.DLL", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(DynamicLibrary::Load(dir.str() + "\\tisk.DLL"), nullptr); // no error text wanted
}

TEST(TMemoryStream, LoadsAWholeFileOrRaisesCannotOpenFile) {
    TempFolder dir;
    dir.Write("Data/1_A.dat", "abc");
    TMemoryStream s;
    s.Write("zzzzz", 5);
    s.LoadFromFile(dir.str() + "\\data\\1_a.dat");
    EXPECT_EQ(s.View(), "abc");
    EXPECT_EQ(s.Position(), 0u);
    EXPECT_THROW(s.LoadFromFile(dir.str() + "\\data\\2_a.dat"), EFOpenError);
}
