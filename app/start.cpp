// The program's first step. The window program and the libraries it needs
// take about ten milliseconds to load, longer on a busy machine; a press sent
// from the command line (`czasomer --zapis`) counts at the moment it was
// called, so that moment is read here, before any of them loads, and handed on
// in the environment. Then the window program takes this process's place.
// Only the C library, so that this step itself loads in a moment.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#ifndef CZASOMER_OKNA_ZAINSTALOWANE
#define CZASOMER_OKNA_ZAINSTALOWANE "../libexec/czasomer/czasomer-okna"
#endif

int main(int /*argc*/, char** argv) {
    timespec teraz{};
    clock_gettime(CLOCK_MONOTONIC, &teraz);
    char chwila[32];
    std::snprintf(chwila, sizeof chwila, "%lld",
                  static_cast<long long>(teraz.tv_sec) * 1000000000LL + teraz.tv_nsec);
    setenv("CZASOMER_CHWILA_WYWOLANIA", chwila, 1);

    // The window program lies beside this one (the build tree) or where the
    // installation puts it, relative to this one. Without its own folder this
    // one runs nothing: a bare name would be found in the folder where the
    // user stands.
    char folder[4096];
    const ssize_t n = readlink("/proc/self/exe", folder, sizeof folder - 1);
    const bool caly = n > 0 && n < static_cast<ssize_t>(sizeof folder - 1);
    if (caly) {
        folder[n] = '\0';
    }
    char* ukosnik = caly && folder[0] == '/' ? std::strrchr(folder, '/') : nullptr;
    if (!ukosnik) {
        std::fprintf(stderr, "czasomer: nie można ustalić folderu programu, więc nie zostanie "
                             "uruchomiony.\n");
        return 1;
    }
    ukosnik[1] = '\0';
    const char* const nazwy[] = {"czasomer-okna", CZASOMER_OKNA_ZAINSTALOWANE};
    char okna[8192];
    for (const char* nazwa : nazwy) {
        std::snprintf(okna, sizeof okna, "%s%s", folder, nazwa);
        execv(okna, argv);
    }
    std::fprintf(stderr, "czasomer: nie można uruchomić programu (%sczasomer-okna): %s\n", folder,
                 std::strerror(errno));
    return 127;
}
