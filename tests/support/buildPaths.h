// Paths of files that the build holds or makes, for the test programs that use them. Each
// program that uses one defines it in a source file generated when it is configured
// (tarn_build_paths in cmake/TarnBuild.cmake), so that no other file of the program holds a
// path of this clone and the compiler cache serves them to every clone.
#ifndef TARN_TESTS_SUPPORT_BUILD_PATHS_H
#define TARN_TESTS_SUPPORT_BUILD_PATHS_H

// tests/data.
extern const char TARN_TEST_DATA_FOLDER[];
// docs, ending with "/".
extern const char TARN_DOCS_FOLDER[];
// examples, ending with "/".
extern const char TARN_EXAMPLES_FOLDER[];
// The game's program folder in the build, ending with "/".
extern const char GAME_FILES_FOLDER[];
extern const char GAME_PROGRAM[];
extern const char RUNVALE_PROGRAM[];
extern const char RUNVALE_PUBLISH_PROGRAM[];
extern const char RUNVALE_DEMO_PROGRAM[];
extern const char RUNVALE_DOCUMENT_PROGRAM[];
// A program that reports what a shell command was started with.
extern const char SHELL_COMMAND_PROBE[];
extern const char WAVREL_TEST_TONE_PLUGIN[];
extern const char WAVREL_TEST_NO_ENTRY_PLUGIN[];

#endif // TARN_TESTS_SUPPORT_BUILD_PATHS_H
