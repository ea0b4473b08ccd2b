#include "pliki/zapis_pliku.h"
#include "support/proces_potomny.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace czasomer {
namespace {

namespace fs = std::filesystem;

std::string wczytaj(const fs::path& p) {
    std::ifstream plik(p, std::ios::binary);
    std::ostringstream s;
    s << plik.rdbuf();
    return s.str();
}

void zapisz(const fs::path& p, const std::string& bajty) {
    std::ofstream(p, std::ios::binary) << bajty;
}

// What a folder holds besides the names given.
std::vector<std::string> obce(const fs::path& folder, std::initializer_list<std::string> znane) {
    std::vector<std::string> wynik;
    for (const auto& w : fs::directory_iterator(folder)) {
        const auto nazwa = w.path().filename().string();
        if (std::find(znane.begin(), znane.end(), nazwa) == znane.end()) {
            wynik.push_back(nazwa);
        }
    }
    return wynik;
}

// A fresh folder for each test, removed afterwards.
class ZapisPlikuTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        std::string szablon = (fs::temp_directory_path() / "czasomer-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(szablon.data()), nullptr);
        folder = szablon;
    }
    void TearDown() override {
        std::error_code blad;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, blad);
        fs::remove_all(folder, blad);
    }
    std::string sciezka() const { return (folder / "czasy.txt").string(); }
};

TEST_F(ZapisPlikuTest, WritesANewFileWithExactlyTheBytes) {
    const std::string bajty("num\r\n\xB3\0x\r\n", 10);
    const WynikZapisu w = zapiszAtomowo(sciezka(), bajty);
    ASSERT_TRUE(w.udany()) << w.opisSystemu;
    EXPECT_EQ(wczytaj(sciezka()), bajty);
    EXPECT_TRUE(obce(folder, {"czasy.txt"}).empty());
    const auto prawa = fs::status(sciezka()).permissions();
    EXPECT_NE(prawa & fs::perms::owner_read, fs::perms::none);
    EXPECT_NE(prawa & fs::perms::owner_write, fs::perms::none);
}

// The program's own file of people's names is its owner's alone, whether
// made anew under a lax umask or replacing a file others could read.
TEST_F(ZapisPlikuTest, AnOwnersFileIsItsOwnersAlone) {
    const mode_t maska = ::umask(022);
    ASSERT_TRUE(zapiszDlaWlasciciela(sciezka(), "a").udany());
    EXPECT_EQ(fs::status(sciezka()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(sciezka(), fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(zapiszDlaWlasciciela(sciezka(), "b").udany());
    EXPECT_EQ(fs::status(sciezka()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(zapiszAtomowo(sciezka(), "c").udany()); // a user's file keeps what it had
    EXPECT_EQ(fs::status(sciezka()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ::umask(maska);
}

// While the new bytes are being written, the file beside is nobody's but its
// owner's: watched from a second thread through the file itself, it never
// shows another's read bit before it holds every byte.
TEST_F(ZapisPlikuTest, TheFileBesideIsItsOwnersAloneWhileItIsWritten) {
    const mode_t maska = ::umask(022);
    zapisz(sciezka(), "stary");
    fs::permissions(sciezka(), fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read);
    const std::string bajty(std::size_t(64) << 20, 'x');
    std::atomic<bool> koniec{false};
    std::atomic<int> widziane{0};
    std::atomic<int> odslonietych{0};
    std::thread straznik([&] {
        int fd = -1;
        while (!koniec) {
            if (fd < 0) {
                for (const auto& w : fs::directory_iterator(folder)) {
                    if (w.path().filename().string().starts_with(".czasomer-")) {
                        fd = ::open(w.path().c_str(), O_RDONLY | O_CLOEXEC);
                        break;
                    }
                }
                continue;
            }
            struct stat st {};
            if (::fstat(fd, &st) == 0 && std::size_t(st.st_size) < bajty.size()) {
                ++widziane;
                if ((st.st_mode & 077) != 0) {
                    ++odslonietych;
                }
            }
        }
        if (fd >= 0) {
            ::close(fd);
        }
    });
    const WynikZapisu w = zapiszAtomowo(sciezka(), bajty);
    koniec = true;
    straznik.join();
    ::umask(maska);
    ASSERT_TRUE(w.udany()) << w.opisSystemu;
    EXPECT_EQ(odslonietych, 0) << "of " << widziane << " looks";
    // Once it holds them, the old file's permission bits.
    EXPECT_EQ(fs::status(sciezka()).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                       fs::perms::group_read |
                                                       fs::perms::others_read);
}

TEST_F(ZapisPlikuTest, ReplacesTheWholeOldFile) {
    zapisz(sciezka(), std::string(5000, 'x'));
    ASSERT_TRUE(zapiszAtomowo(sciezka(), "krotki\r\n").udany());
    ASSERT_TRUE(zapiszAtomowo(sciezka(), "krotki\r\n").udany());
    EXPECT_EQ(wczytaj(sciezka()), "krotki\r\n");
    EXPECT_TRUE(obce(folder, {"czasy.txt"}).empty());
}

TEST_F(ZapisPlikuTest, AMissingOrRemovedFolderIsReported) {
    const auto brak = zapiszAtomowo((folder / "nie-ma" / "czasy.txt").string(), "x");
    EXPECT_EQ(brak.blad, BladZapisu::FolderNieIstnieje);
    EXPECT_FALSE(brak.opisSystemu.empty());

    const fs::path usuniety = folder / "usuniety";
    fs::create_directory(usuniety);
    fs::remove(usuniety);
    EXPECT_EQ(zapiszAtomowo((usuniety / "czasy.txt").string(), "x").blad,
              BladZapisu::FolderNieIstnieje);
    EXPECT_TRUE(obce(folder, {}).empty());
}

TEST_F(ZapisPlikuTest, ADirectoryInThePlaceOfTheFileIsReportedAndLeftAlone) {
    fs::create_directory(sciezka());
    zapisz(folder / "czasy.txt" / "w-srodku", "stare");
    const WynikZapisu w = zapiszAtomowo(sciezka(), "nowe");
    EXPECT_EQ(w.blad, BladZapisu::Inny);
    EXPECT_EQ(w.opisSystemu, std::strerror(EISDIR));
    EXPECT_EQ(wczytaj(folder / "czasy.txt" / "w-srodku"), "stare");
    EXPECT_TRUE(obce(folder, {"czasy.txt"}).empty());
}

TEST_F(ZapisPlikuTest, KeepsTheOldFilesPermissionBits) {
    zapisz(sciezka(), "stare\r\n");
    fs::permissions(sciezka(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(zapiszAtomowo(sciezka(), "nowe\r\n").udany());
    EXPECT_EQ(wczytaj(sciezka()), "nowe\r\n");
    EXPECT_EQ(fs::status(sciezka()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ZapisPlikuTest, ALinkHasItsTargetReplacedAndStaysALink) {
    fs::create_directory(folder / "gdzie-indziej");
    const fs::path celPliku = folder / "gdzie-indziej" / "wyniki.txt";
    zapisz(celPliku, "stare\r\n");
    fs::create_symlink("gdzie-indziej/wyniki.txt", sciezka());
    ASSERT_TRUE(zapiszAtomowo(sciezka(), "nowe\r\n").udany());
    EXPECT_TRUE(fs::is_symlink(sciezka()));
    EXPECT_EQ(wczytaj(celPliku), "nowe\r\n");
    EXPECT_TRUE(obce(folder, {"czasy.txt", "gdzie-indziej"}).empty());
    EXPECT_TRUE(obce(folder / "gdzie-indziej", {"wyniki.txt"}).empty());
}

TEST_F(ZapisPlikuTest, WhatAnInterruptedSaveLeftIsRemovedAtTheNextSave) {
    const fs::path stary = folder / ".czasomer-Ab3xYz";
    zapisz(stary, std::string(1000, 'x'));
    const fs::path swiezy = folder / ".czasomer-Qw9rTy"; // a minute has not passed
    zapisz(swiezy, "y");
    const timespec dawno[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, stary.c_str(), dawno, 0), 0);
    ASSERT_TRUE(zapiszAtomowo(sciezka(), "nowe").udany());
    EXPECT_FALSE(fs::exists(stary));
    EXPECT_TRUE(fs::exists(swiezy));
    EXPECT_TRUE(obce(folder, {"czasy.txt", ".czasomer-Qw9rTy"}).empty());
}

// The old file must survive a failed save byte for byte, with nothing left beside it.
std::string sprawdzNieudany(const std::string& folder, BladZapisu oczekiwany, const char* nowe) {
    const std::string sciezka = folder + "/czasy.txt";
    const WynikZapisu w = zapiszAtomowo(sciezka, nowe);
    if (w.blad != oczekiwany) {
        return "error " + std::to_string(int(w.blad)) + " (" + w.opisSystemu + ")";
    }
    if (wczytaj(sciezka) != "stare dane\r\n") {
        return "the old file changed";
    }
    if (!obce(folder, {"czasy.txt", "wypelniacz"}).empty()) {
        return "a stray file was left: " + obce(folder, {"czasy.txt", "wypelniacz"})[0];
    }
    return "";
}

TEST_F(ZapisPlikuTest, AFolderWithoutWritePermissionIsReported) {
    zapisz(sciezka(), "stare dane\r\n");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const std::string f = folder.string();
    CZASOMER_WYNIK_POTOMKA(testy::wProcesiePotomnym([f]() -> std::string {
        // Root writes anywhere: the save is tried as an ordinary user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            return "skip: cannot drop root privileges";
        }
        return sprawdzNieudany(f, BladZapisu::BrakUprawnien, "nowe");
    }));
}

TEST_F(ZapisPlikuTest, AReadOnlyFileIsRefusedAndLeftAsItWas) {
    zapisz(sciezka(), "stare dane\r\n");
    fs::permissions(sciezka(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(sprawdzNieudany(folder.string(), BladZapisu::BrakUprawnien, "nowe"), "");
}

// Where no new file can be made beside it: `czasy.txt` is another user's
// (65534), its folder is closed to that user, and `proba` runs as that user
// in a child process.
std::string wMiejscu(const fs::path& folder, const std::function<std::string()>& proba) {
    if (::geteuid() == 0 && ::lchown((folder / "czasy.txt").c_str(), 65534, 65534) != 0) {
        return "skip: cannot give the file to another user";
    }
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    return testy::wProcesiePotomnym([&proba]() -> std::string {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            return "skip: cannot drop root privileges";
        }
        return proba();
    });
}

// Where no new file can be made beside it, a file that may be written is
// written in place.
TEST_F(ZapisPlikuTest, AFileInAFolderWithoutWritePermissionIsWrittenInPlace) {
    zapisz(sciezka(), "stare dane\r\n");
    const std::string f = folder.string();
    CZASOMER_WYNIK_POTOMKA(wMiejscu(folder, [f]() -> std::string {
        const WynikZapisu w = zapiszAtomowo(f + "/czasy.txt", "nowe\r\n");
        if (!w.udany()) {
            return "failed: " + w.opisSystemu;
        }
        return wczytaj(f + "/czasy.txt") == "nowe\r\n" ? "" : "not written";
    }));
}

// A tmpfs of its own over the test folder, with the old file in it.
std::string wlasnyTmpfs(const std::string& folder, const char* opcje) {
    if (auto blad = testy::zamontujTmpfs(folder, opcje); !blad.empty()) {
        return blad;
    }
    zapisz(folder + "/czasy.txt", "stare dane\r\n");
    return "";
}

TEST_F(ZapisPlikuTest, AReadOnlyMountIsReported) {
    const std::string f = folder.string();
    CZASOMER_WYNIK_POTOMKA(testy::wProcesiePotomnym([f]() -> std::string {
        if (auto blad = wlasnyTmpfs(f, "size=1m"); !blad.empty()) {
            return blad;
        }
        if (::mount(nullptr, f.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return std::string("skip: cannot remount read-only (") + std::strerror(errno) + ")";
        }
        return sprawdzNieudany(f, BladZapisu::TylkoDoOdczytu, "nowe");
    }));
}

TEST_F(ZapisPlikuTest, AFullDiskIsReported) {
    const std::string f = folder.string();
    CZASOMER_WYNIK_POTOMKA(testy::wProcesiePotomnym([f]() -> std::string {
        if (auto blad = wlasnyTmpfs(f, "size=64k"); !blad.empty()) {
            return blad;
        }
        // Fill what is left, then try to write more than fits.
        testy::wypelnij(f + "/wypelniacz");
        const std::string nowe(64 * 1024, 'n');
        return sprawdzNieudany(f, BladZapisu::BrakMiejsca, nowe.c_str());
    }));
}

// The folder takes no new file, the file may be written, and the disk is full:
// the new bytes do not fit, and the old ones stay.
TEST_F(ZapisPlikuTest, AnInPlaceSaveOnAFullDiskLeavesTheOldFile) {
    const std::string f = folder.string();
    CZASOMER_WYNIK_POTOMKA(testy::wProcesiePotomnym([f]() -> std::string {
        if (::geteuid() != 0) {
            return "skip: needs root to hand the file to another user";
        }
        if (auto blad = wlasnyTmpfs(f, "size=64k,mode=0755"); !blad.empty()) {
            return blad;
        }
        testy::wypelnij(f + "/wypelniacz");
        if (::chown((f + "/czasy.txt").c_str(), 65534, 65534) != 0 || ::setgid(65534) != 0 ||
            ::setuid(65534) != 0) {
            return "skip: cannot drop root privileges";
        }
        // More than the page the old bytes take.
        const std::string nowe(10000, 'n');
        return sprawdzNieudany(f, BladZapisu::BrakMiejsca, nowe.c_str());
    }));
}

// A pipe by the file's name is refused at once: its reader may never come.
TEST_F(ZapisPlikuTest, APipeInThePlaceOfTheFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(sciezka().c_str(), 0644), 0);
    const WynikZapisu w = zapiszAtomowo(sciezka(), "nowe");
    EXPECT_EQ(w.blad, BladZapisu::NieJestPlikiem);
    EXPECT_TRUE(fs::is_fifo(sciezka()));
    EXPECT_TRUE(obce(folder, {"czasy.txt"}).empty());
    // Written in place, where the folder takes no new file: refused all the same.
    const std::string f = folder.string();
    CZASOMER_WYNIK_POTOMKA(wMiejscu(folder, [f]() -> std::string {
        const WynikZapisu wPotomku = zapiszAtomowo(f + "/czasy.txt", "nowe");
        return wPotomku.blad == BladZapisu::NieJestPlikiem ? ""
                                                           : "not refused: " + wPotomku.opisSystemu;
    }));
}

} // namespace
} // namespace czasomer
