// A frame handler that the player stops twice, the same on every system: at its first frame
// it grows past the scripts' memory, at its second it runs past its time, after which it is
// not called again. With "-debug" the player's output shows each stop in one line.
#ifndef TARN_TESTS_PLAYER_TOOLS_STOPPED_HANDLER_H
#define TARN_TESTS_PLAYER_TOOLS_STOPPED_HANDLER_H

#include <sstream>
#include <string>
#include <vector>

namespace tarn {
namespace playertest {

const char STOPPED_HANDLER_SCRIPT[] = "var frames = 0;\n"
                                      "function overrun() {\n"
                                      "  if (++frames == 1) {\n"
                                      "    var kept = [];\n"
                                      "    for (;;) kept.push(new Float64Array(100000));\n"
                                      "  }\n"
                                      "  for (;;) {}\n"
                                      "}\n"
                                      "vqbRegisterOnFrameEvent('overrun');\n";

// The stops' lines, in their order; the last one ends the handler's frames.
const std::vector<std::string> STOPPED_HANDLER_LINES = {
    "<no filename>:0:uncaught exception: out of memory",
    "Script stopped: it ran longer than 3000 ms; overrun is not called again",
};

// The lines of the output that tell of a stop, in their order.
inline std::vector<std::string> stopLinesOf(const std::string& output)
{
    std::vector<std::string> stops;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find("out of memory") != std::string::npos || line.find("Script stopped") != std::string::npos)
            stops.push_back(line);
    }
    return stops;
}

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_TOOLS_STOPPED_HANDLER_H
