// The sound library's logger in the player: its lines pass the filter of repeated lines that the
// scripts' lines pass (quiet for ten seconds), so that a line the sound library logs again and
// again, such as that of a file a sound node tries once a second, is written once and then
// counted. Lines come from the program's thread and the sound library's update thread alike.
#ifndef TARN_PLAYER_SHELL_C_REPEATED_SOUND_LINES_H
#define TARN_PLAYER_SHELL_C_REPEATED_SOUND_LINES_H

#include "player/script/CRepeatedLineFilter.h"
#include "sound/CLogger.h"

#include <mutex>

namespace tarn {

class CRepeatedSoundLines : public wavrel::CLogger
{
public:
    CRepeatedSoundLines();

    using wavrel::CLogger::log;
    // Writes the line through the filter when the level is at least the logger's level.
    void log(const c8* text, s32 level, bool newline) override;

private:
    std::mutex Lock;
    CRepeatedLineFilter Filter;
};

} // namespace tarn

#endif // TARN_PLAYER_SHELL_C_REPEATED_SOUND_LINES_H
