#include "commands.h"
#include <cstdio>
namespace kae::tool {
int runTree(const Args&) { std::fprintf(stderr, "tree: not built yet\n"); return 1; }
int runIni(const Args&) { std::fprintf(stderr, "ini: not built yet\n"); return 1; }
}
