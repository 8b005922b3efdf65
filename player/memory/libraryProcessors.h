// What a loaded library is told of the machine's processors. SpiderMonkey compresses the sources
// it keeps and compiles its fastest code on its helper threads only where it finds more than one
// processor; told of one, it keeps sources as they came and compiles on the thread that runs the
// script, so that what it holds after a collection does not depend on how soon its helper threads
// get a processor. Its collector's own background work is not changed.
#ifndef TARN_PLAYER_MEMORY_LIBRARY_PROCESSORS_H
#define TARN_PLAYER_MEMORY_LIBRARY_PROCESSORS_H

namespace tarn {

// The loaded library of the name (as for capLibraryAllocations) is told of one processor from
// now on; to be called before it first asks. False when its calls cannot be redirected.
bool tellLibraryOfOneProcessor(const char* libraryName);

} // namespace tarn

#endif // TARN_PLAYER_MEMORY_LIBRARY_PROCESSORS_H
