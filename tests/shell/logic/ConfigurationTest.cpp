#include "ChildProcess.h"
#include "FileBytes.h"
#include "MessageBoxFlags.h"
#include "TempFolder.h"
#include "UMisc.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* iniName; // nullptr: no configuration file
    std::string ini;     // "$" stands for the temp folder
    bool ok;
};

std::string Expand(std::string text, const std::string& root) {
    for (std::size_t at; (at = text.find('$')) != std::string::npos;)
        text.replace(at, 1, root);
    return text;
}

} // namespace

class ConfigurationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Mkdir("sys");
        dir.Mkdir("install");
        dir.Mkdir("media");
    }
    std::filesystem::path System() const { return dir.path() / "sys"; }
    TempFolder dir;
};

TEST_F(ConfigurationTest, CheckAcceptsOnlyAFileWithCdAndAnExistingHdFolder) {
    const Case cases[] = {
        {"good", "TARVENA.INI", "[ZEM]\r\nCD=$/media/\r\nHD=$/install/\r\n", true},
        {"file name in other case", "tarvena.ini", "[ZEM]\r\nCD=$/media/\r\nHD=$/install/\r\n",
         true},
        {"section name in other case", "TARVENA.INI", "[zem]\r\ncd=$/media/\r\nhd=$/install/\r\n",
         true},
        {"CD names a missing folder", "TARVENA.INI", "[ZEM]\r\nCD=$/nomedia/\r\nHD=$/install/\r\n",
         true},
        {"HD without final separator", "TARVENA.INI", "[ZEM]\r\nCD=$/media/\r\nHD=$/install\r\n",
         true},
        {"HD written in other case and with backslashes", "TARVENA.INI",
         "[ZEM]\r\nCD=$/media/\r\nHD=$\\INSTALL\\\r\n", true},
        {"no file", nullptr, "", false},
        {"empty CD", "TARVENA.INI", "[ZEM]\r\nCD=\r\nHD=$/install/\r\n", false},
        {"no CD", "TARVENA.INI", "[ZEM]\r\nHD=$/install/\r\n", false},
        {"empty HD", "TARVENA.INI", "[ZEM]\r\nCD=$/media/\r\nHD=\r\n", false},
        {"HD names no folder", "TARVENA.INI", "[ZEM]\r\nCD=$/media/\r\nHD=$/noinstall/\r\n", false},
        {"HD names a file", "TARVENA.INI", "[ZEM]\r\nCD=$/media/\r\nHD=$/sys/TARVENA.INI\r\n",
         false},
        {"keys in another section", "TARVENA.INI", "[GEO]\r\nCD=$/media/\r\nHD=$/install/\r\n",
         false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(System());
        dir.Mkdir("sys");
        if (c.iniName) dir.Write(std::string("sys/") + c.iniName, Expand(c.ini, dir.str()));
        ConfigurationCheck check = CheckConfiguration(System());
        EXPECT_EQ(check.ok, c.ok) << c.name;
    }
}

TEST_F(ConfigurationTest, CheckReturnsTheValuesAsWritten) {
    dir.Write("sys/TARVENA.INI",
              Expand("[ZEM]\r\nCD = \"$/media/\" \r\nHD=$/install/\r\n", dir.str()));
    ConfigurationCheck check = CheckConfiguration(System());
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(check.cd, dir.str() + "/media/");
    EXPECT_EQ(check.hd, dir.str() + "/install/");
}

TEST_F(ConfigurationTest, AConfigurationFileThatIsAFolderCountsAsMissing) {
    dir.Mkdir("sys/TARVENA.INI");
    EXPECT_FALSE(CheckConfiguration(System()).ok);
}

// ReadConfiguration reads the file from the system folder, which the
// environment chooses.
class ReadConfigurationTest : public ConfigurationTest {
  protected:
    void SetUp() override {
        ConfigurationTest::SetUp();
        dir.Mkdir("config/tarvena");
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld = old != nullptr;
        if (old) oldValue = old;
        ::setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
        StartupFailureHooks().ShowMessage = [this](const std::string& text,
                                                   const std::string& caption, unsigned flags) {
            messages.push_back({text, caption, flags});
        };
        StartupFailureHooks().EndProcess = [this] { ++ends; };
        CdPath = "unchanged";
        HdPath = "unchanged";
    }
    void TearDown() override {
        StartupFailureHooks() = StartupFailure{};
        if (hadOld)
            ::setenv("XDG_CONFIG_HOME", oldValue.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    struct Message {
        std::string text, caption;
        unsigned flags;
    };
    std::vector<Message> messages;
    int ends = 0;
    bool hadOld = false;
    std::string oldValue;
};

TEST_F(ReadConfigurationTest, AGoodConfigurationFillsThePrefixesSilently) {
    dir.Write("config/tarvena/TARVENA.INI",
              Expand("[ZEM]\r\nCD=$/media/\r\nHD=$/install/\r\n", dir.str()));
    ReadConfiguration();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(CdPath, dir.str() + "/media/");
    EXPECT_EQ(HdPath, dir.str() + "/install/");

    SetSoundPaths();
    EXPECT_EQ(ClickSoundPath, dir.str() + "/media/sound\\click.wav");
    EXPECT_EQ(EnterSoundPath, dir.str() + "/media/sound\\enter.wav");
}

TEST_F(ReadConfigurationTest, ABadConfigurationShowsTheReinstallMessageAndEndsTheProcess) {
    dir.Write("config/tarvena/TARVENA.INI", Expand("[ZEM]\r\nCD=\r\nHD=$/install/\r\n", dir.str()));
    ReadConfiguration();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Nelze načíst některý z nainstalovaných souborů. Nainstalujte aplikaci znovu.");
    EXPECT_EQ(messages[0].caption, "Tarvena Zeměpis");
    EXPECT_EQ(messages[0].flags, MB_ICONERROR);
    EXPECT_EQ(ends, 1);
}

TEST_F(ReadConfigurationTest, WithoutHooksAMissingConfigurationEndsTheProcessAtOnce) {
    StartupFailureHooks() = StartupFailure{};
    int code = RunInChild([] {
        ReadConfiguration();
        return 42; // must not get here
    });
    EXPECT_EQ(code, EXIT_FAILURE);
}
