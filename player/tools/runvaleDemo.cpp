// runvale_demo: writes the demo document that scripts/run.sh publishes.
//
//   runvale_demo OUTPUT
#include "player/tools/demoDocument.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: runvale_demo OUTPUT\n", stderr);
        return 2;
    }
    std::string error;
    if (!writeDemoDocument(argv[1], SDemoDocumentOptions(), error)) {
        std::fprintf(stderr, "runvale_demo: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
