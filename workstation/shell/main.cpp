#include <cstdio>
#include <cstring>

// The workstation's entry. Until the shell exists it only tells what it is.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("olbem %s\n", QEB_VERSION);
            return 0;
        }
    }
    std::printf("olbem %s: the workstation's window is not built yet; "
                "the libraries and their tests are.\n",
                QEB_VERSION);
    return 0;
}
