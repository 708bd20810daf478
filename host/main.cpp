// Placeholder until the desktop host lands: says so and fails.
#include <cstdio>
int main() {
    std::fprintf(stderr, "lakeshine: the desktop host is not built yet\n");
    return 1;
}
