// tarvena-content: generates the default installation of the quiz.
//   tarvena-content --media <dir> --install <dir> [--content <dir>]
//   tarvena-content --check [--content <dir>]
//   tarvena-content --icons <dir>
#include "AppIcon.h"
#include "Generator.h"
#include "QuestionFiles.h"

#include <cstring>
#include <iostream>
#include <string>

#ifndef TARVENA_CONTENT_DIR
#define TARVENA_CONTENT_DIR "content"
#endif

namespace {

void Usage(std::ostream& out) {
    out << "usage: tarvena-content [--media DIR] [--install DIR] [--content DIR] [--maps DIR]\n"
           "       tarvena-content --check [--content DIR]\n"
           "       tarvena-content --icons DIR\n"
           "  --media DIR    media root: pictures, cursors, sounds (CD= of TARVENA.INI)\n"
           "  --install DIR  installation folder: question files, grades, results (HD=)\n"
           "  --content DIR  human-written sources (default: " TARVENA_CONTENT_DIR ")\n"
           "  --maps DIR     picture tasks made by maps/generate.mjs (without it each\n"
           "                 topic gets only the coordinate-grid task)\n"
           "At least one of --media and --install is needed. Files that are up to date\n"
           "are left alone; result tables and the result log are never overwritten.\n"
           "--check only checks the question sources (format, lengths, duplicates,\n"
           "spelling, typography) and lists every fault; exit status 1 if there are any.\n"
           "--icons writes the desktop icons of the installed programs into DIR/hicolor.\n";
}

} // namespace

int main(int argc, char** argv) {
    GenerateOptions options;
    options.content = TARVENA_CONTENT_DIR;
    bool check = false;
    std::string icons;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        }
        if (arg == "--check") {
            check = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << "tarvena-content: " << arg << " needs a value\n";
            Usage(std::cerr);
            return 2;
        }
        const std::string value = argv[++i];
        if (arg == "--media")
            options.media = value;
        else if (arg == "--install")
            options.install = value;
        else if (arg == "--content")
            options.content = value;
        else if (arg == "--maps")
            options.maps = value;
        else if (arg == "--icons")
            icons = value;
        else {
            std::cerr << "tarvena-content: unknown option " << arg << '\n';
            Usage(std::cerr);
            return 2;
        }
    }
    if (check) {
        const int faults =
            CheckQuestionFiles(options.content, DefaultDictionary(),
                               [](const std::string& line) { std::cout << line << '\n'; });
        std::cout << "question sources: "
                  << (faults == 0 ? std::string("no faults") : std::to_string(faults) + " faults")
                  << '\n';
        return faults == 0 ? 0 : 1;
    }
    if (!icons.empty()) {
        if (WriteAppIcons(icons, std::cout, std::cerr) == 0) return 1;
        if (!options.media && !options.install) return 0;
    }
    if (!options.media && !options.install) {
        Usage(std::cerr);
        return 2;
    }
    return Generate(options, std::cout, std::cerr);
}
