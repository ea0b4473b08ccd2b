// Prints the monotonic clock in nanoseconds and ends: started by bench/zrodla
// beside `czasomer --zapis`, it shows what a bare process start costs.
#include <cstdio>
#include <ctime>

int main() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::printf("%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    return 0;
}
