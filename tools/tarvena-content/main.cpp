// tarvena-content: generates the default installation of the quiz.
//   tarvena-content --media <dir> --install <dir> [--content <dir>]
#include "Generator.h"

#include <cstring>
#include <iostream>
#include <string>

#ifndef TARVENA_CONTENT_DIR
#define TARVENA_CONTENT_DIR "content"
#endif

namespace {

void Usage(std::ostream& out) {
    out << "usage: tarvena-content [--media DIR] [--install DIR] [--content DIR]\n"
           "  --media DIR    media root: pictures, cursors, sounds (CD= of TARVENA.INI)\n"
           "  --install DIR  installation folder: question files, grades, results (HD=)\n"
           "  --content DIR  human-written sources (default: " TARVENA_CONTENT_DIR ")\n"
           "At least one of --media and --install is needed. Files that are up to date\n"
           "are left alone; result tables and the result log are never overwritten.\n";
}

} // namespace

int main(int argc, char** argv) {
    GenerateOptions options;
    options.content = TARVENA_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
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
        else {
            std::cerr << "tarvena-content: unknown option " << arg << '\n';
            Usage(std::cerr);
            return 2;
        }
    }
    if (!options.media && !options.install) {
        Usage(std::cerr);
        return 2;
    }
    return Generate(options, std::cout, std::cerr);
}
