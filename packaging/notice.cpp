// geoquiz_notice error|info TITLE TEXT: the launcher's message box, in the look of the program's
// own (SDL's message box needs no other toolkit). Exit status 1 when no box could be shown.

#include <SDL.h>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: geoquiz_notice error|info TITLE TEXT\n");
        return 64;
    }
    const Uint32 flags = std::string_view(argv[1]) == "error" ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, argv[2], argv[3], nullptr) != 0) {
        std::fprintf(stderr, "geoquiz_notice: %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}
