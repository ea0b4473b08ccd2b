// Starts a program and prints the milliseconds until a top-level window with
// the given name is mapped on the X server, then ends the program.
//   czasomer_czas_okna NAME PROGRAM [ARGS...]
// Without a window manager the program's windows are children of the root,
// so their MapNotify arrives through the root's substructure events.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string nazwaOkna(xcb_connection_t* polaczenie, xcb_window_t okno) {
    const auto zapytanie =
        xcb_get_property(polaczenie, 0, okno, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* odpowiedz = xcb_get_property_reply(polaczenie, zapytanie, nullptr);
    std::string nazwa;
    if (odpowiedz) {
        nazwa.assign(static_cast<const char*>(xcb_get_property_value(odpowiedz)),
                     std::size_t(xcb_get_property_value_length(odpowiedz)));
        std::free(odpowiedz);
    }
    return nazwa;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s NAME PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* polaczenie = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(polaczenie)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const xcb_window_t korzen = xcb_setup_roots_iterator(xcb_get_setup(polaczenie)).data->root;
    const std::uint32_t maska = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(polaczenie, korzen, XCB_CW_EVENT_MASK, &maska);
    xcb_flush(polaczenie);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        std::_Exit(127);
    }
    int wynik = 1;
    while (xcb_generic_event_t* zdarzenie = xcb_wait_for_event(polaczenie)) {
        const bool mapa = (zdarzenie->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t okno = reinterpret_cast<xcb_map_notify_event_t*>(zdarzenie)->window;
        std::free(zdarzenie);
        if (mapa && nazwaOkna(polaczenie, okno) == argv[1]) {
            const auto ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
            std::printf("%.1f\n", ms.count());
            wynik = 0;
            break;
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(polaczenie);
    return wynik;
}
