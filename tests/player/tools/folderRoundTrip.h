// Whether a document comes back byte for byte from the folder unpack makes of it, and unpacks
// again into the same folder: for every document the tests make.
#ifndef TARN_TESTS_PLAYER_TOOLS_FOLDER_ROUND_TRIP_H
#define TARN_TESTS_PLAYER_TOOLS_FOLDER_ROUND_TRIP_H

#include <gtest/gtest.h>

#include "player/tools/documentFolder.h"

#include <string>
#include <vector>

namespace tarn {
namespace playertest {

inline ::testing::AssertionResult comesBackFromItsFolder(const std::vector<u8>& document)
{
    FolderFiles folder;
    FolderFiles again;
    std::vector<u8> packed;
    std::string error;
    if (!unpackDocument(document, folder, error))
        return ::testing::AssertionFailure() << "unpack refuses it: " << error;
    if (!packFolder(memoryFolderReader(folder), packed, error))
        return ::testing::AssertionFailure() << "its folder does not pack: " << error;
    if (packed != document)
        return ::testing::AssertionFailure() << "its folder packs into other bytes";
    if (!unpackDocument(packed, again, error) || again != folder)
        return ::testing::AssertionFailure() << "the packed document unpacks into another folder " << error;
    return ::testing::AssertionSuccess();
}

// The document file at the path comes back from its folder.
inline ::testing::AssertionResult fileComesBackFromItsFolder(const std::string& path)
{
    std::vector<u8> document;
    std::string error;
    if (!readWhole(path, document, 1u << 30, error))
        return ::testing::AssertionFailure() << path << ": " << error;
    return comesBackFromItsFolder(document);
}

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_TOOLS_FOLDER_ROUND_TRIP_H
