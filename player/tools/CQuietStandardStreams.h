// While one lives, whatever the process writes to its standard output and standard error goes
// nowhere, also what libraries write straight to the descriptors; both streams lead where
// they did once it ends. Where a stream cannot be turned aside it stays as it was. One source
// file per platform: CQuietStandardStreamsPosix.cpp, CQuietStandardStreamsWin32.cpp.
#ifndef TARN_PLAYER_TOOLS_C_QUIET_STANDARD_STREAMS_H
#define TARN_PLAYER_TOOLS_C_QUIET_STANDARD_STREAMS_H

class CQuietStandardStreams
{
public:
    CQuietStandardStreams();
    ~CQuietStandardStreams();
    CQuietStandardStreams(const CQuietStandardStreams&) = delete;
    CQuietStandardStreams& operator=(const CQuietStandardStreams&) = delete;

private:
    // Copies of the streams' descriptors as they were; -1 for a stream left as it was.
    int SavedOutput;
    int SavedError;
};

#endif // TARN_PLAYER_TOOLS_C_QUIET_STANDARD_STREAMS_H
