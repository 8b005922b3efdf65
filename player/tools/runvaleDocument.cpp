// runvale_document: a document as a folder of readable files, and a folder as a document.
//
//   runvale_document unpack DOCUMENT FOLDER
//   runvale_document pack FOLDER DOCUMENT
//   runvale_document check PATH
//
// Exit codes: 0 done, 1 a refused input or a failed write, 2 a command-line mistake.
#include "engine/io/wholeFile.h"
#include "engine/io/wholeFilePlatform.h"
#include "player/shell/SPlayerCommandLine.h"
#include "player/shell/playerPlatform.h"
#include "player/tools/documentFolder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char USAGE[] = "usage: runvale_document unpack DOCUMENT FOLDER\n"
                     "       runvale_document pack FOLDER DOCUMENT\n"
                     "       runvale_document check PATH\n"
                     "unpack writes the document as a new folder of readable files (document.xml, a scene\n"
                     "file per scene, the embedded files, script.js); pack writes the folder's document;\n"
                     "check reads a folder or a document and lists its scenes, behaviours, actions, files\n"
                     "and script, or what is wrong with it. See docs/document-folders.md.\n";

int fail(const std::string& error)
{
    std::fprintf(stderr, "runvale_document: %s\n", error.c_str());
    return 1;
}

bool isFolder(const std::string& path)
{
    std::error_code failure;
    return fs::is_directory(fs::u8path(path), failure);
}

int unpack(const std::string& documentPath, const std::string& folder)
{
    std::vector<tarn::u8> document;
    std::string reason;
    if (!readWhole(documentPath, document, SFolderLimits().MaxTotalBytes, reason))
        return fail("cannot read " + documentPath + ": " + reason);
    FolderFiles files;
    if (!unpackDocument(document, files, reason))
        return fail(documentPath + ": " + reason);
    return writeNewFolder(folder, files, reason) ? 0 : fail(reason);
}

bool packPath(const std::string& folder, std::vector<tarn::u8>& document, std::string& error)
{
    const SFolderLimits limits;
    if (!packFolder(diskFolderReader(folder, limits), document, error)) {
        error = folder + "/" + error;
        return false;
    }
    return true;
}

int pack(const std::string& folder, const std::string& documentPath)
{
    std::vector<tarn::u8> document;
    std::string error;
    if (!packPath(folder, document, error))
        return fail(error);
    std::string warning;
    if (!tarn::io::writeWholeFile(documentPath, {{document.data(), document.size()}}, error, false, &warning))
        return fail(error);
    if (!warning.empty())
        std::fprintf(stderr, "runvale_document: warning: %s\n", warning.c_str());
    return 0;
}

int check(const std::string& path)
{
    std::vector<tarn::u8> document;
    std::string error;
    const bool folder = isFolder(path);
    if (folder && !packPath(path, document, error))
        return fail(error);
    if (!folder && !readWhole(path, document, SFolderLimits().MaxTotalBytes, error))
        return fail("cannot read " + path + ": " + error);
    std::string description;
    if (!describeDocument(document, description, error))
        return fail(path + ": " + error);
    return tarn::player::writeStandardOutput(description.c_str(), "runvale_document") ? 0 : 1;
}

int mistake(const std::string& reason)
{
    std::fprintf(stderr, "runvale_document: %s\n%s", reason.c_str(), USAGE);
    return 2;
}

} // namespace

int main(int count, char** given)
{
    tarn::io::ignoreFileSizeLimitSignal();
    const tarn::player::CCommandLine commandLine(count, given, {}, {});
    if (commandLine.asksForHelp())
        return tarn::player::writeStandardOutput(USAGE, "runvale_document") ? 0 : 1;
    const int argc = commandLine.count();
    const char* const* argv = commandLine.arguments();
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return tarn::player::writeStandardOutput("runvale_document " TARN_VERSION "\n", "runvale_document") ? 0 : 1;
    if (argc < 2)
        return mistake("a command is missing");
    const std::string command = argv[1];
    for (int i = 2; i < argc; ++i)
        if (startsOption(argv[i], tarn::player::platform::slashStartsOptions()))
            return mistake(std::string("unknown option ") + argv[i]);
    if (command == "unpack" && argc == 4)
        return unpack(argv[2], argv[3]);
    if (command == "pack" && argc == 4)
        return pack(argv[2], argv[3]);
    if (command == "check" && argc == 3)
        return check(argv[2]);
    if (command == "unpack" || command == "pack" || command == "check")
        return mistake(command + " takes " + (command == "check" ? "one path" : "two paths"));
    return mistake("unknown command " + command);
}
