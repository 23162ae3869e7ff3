// The program measured by bench_sdl_startup: a 640×480 form holding a 640×480
// picture from a file, on the SDL backend. It prints the monotonic clock when
// its first frame has been presented, and its own processor time so far, then
// ends, or with --stay waits idle.
#include "Forms.h"
#include "backend/sdl/SdlBackend.h"

#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE.bmp [--stay]\n", argv[0]);
        return 2;
    }
    const bool stay = argc > 2 && !std::strcmp(argv[2], "--stay");
    InitToolkit(CreateSdlBackend());
    Application->GetBackend().SetMode({640, 480, 16});
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetBounds(0, 0, 640, 480);
    form->Position = TPosition::poScreenCenter;
    TImage* picture = form->Make<TImage>("Obraz");
    picture->SetBounds(0, 0, 640, 480);
    picture->Picture().LoadFromFile(argv[1]);
    form->Show();
    form->Repaint();
    timespec now{}, cpu{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("first-frame %lld %lld\n",
                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
    std::fflush(stdout);
    if (stay) Application->Run();
    ShutdownToolkit();
    return 0;
}
