#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace czasomer::testy {

// Runs `proba` in a child process and returns what it reported: "" for
// success, "skip: ..." when the machine cannot set the case up, else the fault.
inline std::string wProcesiePotomnym(const std::function<std::string()>& proba) {
    int rura[2];
    if (::pipe(rura) != 0) {
        return "pipe failed";
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(rura[0]);
        const std::string wynik = proba();
        [[maybe_unused]] const auto n = ::write(rura[1], wynik.data(), wynik.size());
        ::_exit(0);
    }
    ::close(rura[1]);
    std::string wynik;
    char bufor[256];
    for (ssize_t n; (n = ::read(rura[0], bufor, sizeof bufor)) > 0;) {
        wynik.append(bufor, std::size_t(n));
    }
    ::close(rura[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) {
        return "child crashed";
    }
    return wynik;
}

// In a child process: a tmpfs of its own, in a private mount namespace,
// mounted over `folder`; "" when done, else why not ("skip: ...").
inline std::string zamontujTmpfs(const std::string& folder, const char* opcje) {
    if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("skip: no private mount namespace here (") + std::strerror(errno) + ")";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, opcje) != 0) {
        return std::string("skip: cannot mount a tmpfs (") + std::strerror(errno) + ")";
    }
    return "";
}

// Fills what is left of the file system with the file at `sciezka`.
inline void wypelnij(const std::string& sciezka) {
    FILE* plik = std::fopen(sciezka.c_str(), "wb");
    if (!plik) {
        return;
    }
    const std::string blok(4096, 'x');
    while (std::fwrite(blok.data(), 1, blok.size(), plik) == blok.size()) {
    }
    // The last bytes that fit, one at a time.
    while (std::fputc('x', plik) != EOF && std::fflush(plik) == 0) {
    }
    std::fclose(plik);
}

} // namespace czasomer::testy

#define CZASOMER_WYNIK_POTOMKA(wynik)                                                              \
    do {                                                                                           \
        const std::string w_ = (wynik);                                                            \
        if (w_.rfind("skip: ", 0) == 0) {                                                          \
            GTEST_SKIP() << w_.substr(6);                                                          \
        }                                                                                          \
        EXPECT_EQ(w_, "");                                                                         \
    } while (0)
