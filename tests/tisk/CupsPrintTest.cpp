// Printing for real: a print server of the test's own (configuration, spool
// and socket in a temporary folder) with a PDF queue as the default
// destination; the library prints to it and the queue writes the PDF.
#include "TiskFixture.h"

#include <csignal>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MessageBoxFlags.h"

extern char** environ;

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kPdfBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kPdfModel = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd";

class CupsPrinting : public TiskFixture {
  protected:
    void SetUp() override {
        TiskFixture::SetUp();
        for (const char* needed : {kCupsd, kPdfBackend, kPdfModel})
            if (!std::filesystem::exists(needed))
                GTEST_SKIP() << needed << " is missing: install cups and printer-driver-cups-pdf";
        // The PDF queue's backend runs only as root, and only root may start it.
        if (::geteuid() != 0) GTEST_SKIP() << "a PDF print queue needs root";
        WriteQuestions("1_a.dat", TestLines(25));

        cups_ = dir_.Mkdir("cups");
        // The filters run as the print system's own user and need to get in.
        std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));
        for (const char* sub : {"serverroot", "spool", "cache", "state", "log", "out", "pdf-spool"})
            dir_.Mkdir(std::string("cups/") + sub);
        std::filesystem::permissions(dir_.Mkdir("cups/tmp"), std::filesystem::perms(01777));
        socket_ = (cups_ / "cups.sock").string();
        dir_.Write("cups/cupsd.conf", "LogLevel warn\nListen " + socket_ +
                                          "\nBrowsing No\nWebInterface No\nIdleExitTimeout 0\n"
                                          "DefaultAuthType None\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n"
                                          "</Location>\n");
        const std::string c = cups_.string();
        dir_.Write("cups/cups-files.conf",
                   "ServerRoot " + c + "/serverroot\nRequestRoot " + c + "/spool\nTempDir " + c +
                       "/tmp\nCacheDir " + c + "/cache\nStateDir " + c + "/state\nErrorLog " + c +
                       "/log/error_log\nAccessLog " + c + "/log/access_log\nPageLog " + c +
                       "/log/page_log\nSystemGroup root\nFileDevice No\n");
        // The PDF backend reads its settings only from the system's folder, from
        // a file named after the queue; a queue name of this test's own keeps
        // it apart from every other queue.
        queue_ = "TiskTest" + std::to_string(::getpid());
        pdfConf_ = "/etc/cups/cups-pdf-" + queue_ + ".conf";
        std::ofstream(pdfConf_) << "Out " << c << "/out\nAnonDirName " << c << "/out\nSpool " << c
                                << "/pdf-spool\nLog " << c << "/log\nGrp root\n";

        const std::string conf = c + "/cupsd.conf", files = c + "/cups-files.conf";
        std::vector<std::string> args = {kCupsd, "-f", "-c", conf, "-s", files};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(::posix_spawn(&cupsd_, kCupsd, nullptr, nullptr, argv.data(), environ), 0);
        ASSERT_TRUE(WaitFor(
            [&] {
                // Not lpstat -r: it ends with 0 whether or not the server
                // answers. The server is up once its socket takes a call.
                return Accepts(socket_);
            },
            std::chrono::seconds(30)))
            << "the print server did not start; see " << c << "/log/error_log";

        const auto add =
            Tool("lpadmin", {"-h", socket_, "-p", queue_, "-E", "-D", "Tiskárna ve třídě", "-v",
                             "cups-pdf:/" + queue_, "-P", kPdfModel});
        ASSERT_EQ(add.exitCode, 0) << "lpadmin could not add the queue: " << add.output;
        ASSERT_EQ(Tool("lpadmin", {"-h", socket_, "-d", queue_}).exitCode, 0);
        Set("CUPS_SERVER", socket_);
    }

    void TearDown() override {
        if (cupsd_ > 0) {
            ::kill(cupsd_, SIGTERM);
            int status = 0;
            ::waitpid(cupsd_, &status, 0);
        }
        if (!pdfConf_.empty()) std::filesystem::remove(pdfConf_);
        TiskFixture::TearDown();
    }

    static process::Finished Tool(const std::string& name, std::vector<std::string> args) {
        const auto tool = process::FindProgram(name, "/usr/sbin:/usr/bin:/sbin:/bin");
        if (!tool) return {};
        args.insert(args.begin(), *tool);
        return process::RunCaptured(args);
    }

    static bool Accepts(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        path.copy(address.sun_path, path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }

    static int Pages(const std::filesystem::path& pdf) {
        const auto info = Tool("pdfinfo", {pdf.string()});
        std::smatch m;
        return std::regex_search(info.output, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1])
                                                                                  : 0;
    }

    std::filesystem::path cups_;
    std::string socket_;
    std::string queue_;
    std::string pdfConf_;
    pid_t cupsd_ = 0;
};

TEST_F(CupsPrinting, TheSheetGoesToTheDefaultPrinterAndNothingIsSaved) {
    const TiskOutcome outcome = Call("Test", "Žofie Řeháčková", 1, 20);
    EXPECT_EQ(outcome.Flags, MB_ICONINFORMATION);
    EXPECT_EQ(outcome.Message, "Pracovní list byl odeslán na tiskárnu „Tiskárna ve třídě“.");
    EXPECT_FALSE(std::filesystem::exists(Documents()));

    // The queue turns the job into a PDF of its own: twenty questions on two
    // pages and the key on a third. A loaded machine may take a while.
    std::vector<std::filesystem::path> written;
    const bool done = WaitFor(
        [&] {
            written = Pdfs(cups_ / "out");
            return written.size() == 1 && Pages(written[0]) > 0;
        },
        std::chrono::seconds(180));
    ASSERT_TRUE(done) << "no PDF from the queue; see " << cups_ / "log";
    EXPECT_EQ(Pages(written[0]), 3);
}

TEST_F(CupsPrinting, APrinterThatRefusesTheJobLeavesTheSheetInTheDocumentsFolder) {
    ASSERT_EQ(Tool("cupsreject", {"-h", socket_, queue_}).exitCode, 0);
    const TiskOutcome outcome = Call("Test", "Eva", 1, 5);
    const auto saved = Pdfs(Documents());
    ASSERT_EQ(saved.size(), 1u) << outcome.Message;
    EXPECT_EQ(outcome.Message.rfind("Na tiskárně „Tiskárna ve třídě“ se tisk nepodařil: tiskárna "
                                    "nepřijala úlohu (",
                                    0),
              0u)
        << outcome.Message;
    EXPECT_NE(outcome.Message.find("Pracovní list byl uložen do souboru\n„" + saved[0].string()),
              std::string::npos)
        << outcome.Message;
}

} // namespace
