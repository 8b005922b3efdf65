// A document as a folder of readable files, and the folder packed into the document again:
//
// - document.xml: the title, the caption's frame rate flag, the start scene, the scene files in
//   document order, the script file and every embedded file by the name the document gives it,
//   with the folder's path of its bytes (names a file system refuses are mapped to safe paths);
// - one scene file per scene, in the form of the engine's scene files: the node tree, every
//   node with its attributes and materials, its behaviours and their action lists, by the names
//   the player's factories give their types;
// - the embedded files, and the script as script.js.
//
// Every scene, node, behaviour and action carries its stored bytes in "exact" beside its
// readable attributes. Packing makes the object from those bytes and then applies each
// attribute whose text differs from the object's own, so that a folder packs into the document
// it was unpacked from, byte for byte, and an edited attribute wins. An object without "exact"
// starts from its type's defaults, so a person adds nodes by writing their attributes alone.
#ifndef TARN_PLAYER_TOOLS_DOCUMENT_FOLDER_H
#define TARN_PLAYER_TOOLS_DOCUMENT_FOLDER_H

#include "engine/core/tarnTypes.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The files of a folder by their paths in it, with '/' between folder names.
typedef std::map<std::string, std::vector<tarn::u8>> FolderFiles;

// Reads the file of the folder at the path; false with the reason in error.
typedef std::function<bool(const std::string& path, std::vector<tarn::u8>& bytes, std::string& error)>
    FolderFileReader;

// The file that describes the document in a folder.
extern const char* const FOLDER_DOCUMENT_FILE;

// Bounds of what a folder may hold; past them packing refuses the folder.
struct SFolderLimits
{
    tarn::u64 MaxFileBytes = 256u << 20;
    tarn::u64 MaxTotalBytes = 1024u << 20;
    tarn::u32 MaxFiles = 4096;
    tarn::u32 MaxScenes = 256;
    tarn::u32 MaxNodes = 65536;
    // Nodes in nodes, and action lists in actions.
    tarn::u32 MaxDepth = 64;
};

// The folder of the document; false with what is wrong in error.
bool unpackDocument(const std::vector<tarn::u8>& document, FolderFiles& folder, std::string& error);

// The document of the folder whose files read gives; false with the file, the place and what is
// wrong in error.
bool packFolder(const FolderFileReader& read, std::vector<tarn::u8>& document, std::string& error,
                const SFolderLimits& limits = SFolderLimits());

// What check lists of a document: its scenes with their node counts by type, behaviours and
// actions by type, the embedded files with their sizes and the script's size; false with what is
// wrong in error.
bool describeDocument(const std::vector<tarn::u8>& document, std::string& description, std::string& error);

// Reads the files by their paths from the map, which must outlive the reader.
FolderFileReader memoryFolderReader(const FolderFiles& folder);

// Reads the whole file, refused past limit bytes or when it is no regular file; false with the
// reason.
bool readWhole(const std::string& path, std::vector<tarn::u8>& bytes, tarn::u64 limit, std::string& reason);

// Reads the files of the folder on the disk by their paths in it. A path that leads out of the
// folder (through a link), or to anything but a regular file (a FIFO or a device, refused
// before it is opened for reading), is refused, and so is a file past the limits' size.
FolderFileReader diskFolderReader(const std::string& folder, const SFolderLimits& limits = SFolderLimits());

// Writes the files as the new folder target: into a folder beside it, renamed to target once
// every file is written. False with the reason, and nothing left, when target exists already
// or a file cannot be written.
bool writeNewFolder(const std::string& target, const FolderFiles& files, std::string& error);

// Whether the path is one a folder may name: relative, without "." or ".." parts, empty parts
// or characters outside letters, digits, '.', '-', '_' and '/'.
bool isFolderPath(const std::string& path);

#endif // TARN_PLAYER_TOOLS_DOCUMENT_FOLDER_H
