#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLWriter.h"
#include "tests/engine/io/archiveBuilders.h"
#include "tests/engine/io/testFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tarn {
namespace test {
namespace {

namespace fs = std::filesystem;

class FileSystem : public ::testing::Test
{
protected:
    FileSystem() : Folder(true), Files(io::createFileSystem()) {}
    ~FileSystem() override { Files->drop(); }

    // A name in the working folder as the system writes an absolute path.
    std::string inFolder(const std::string& name) const
    {
        return (fs::current_path() / fs::path(name).make_preferred()).string();
    }

    std::string contentsOf(const c8* name) { return takeContents(Files->createAndOpenFile(name)); }

    ScratchFolder Folder;
    io::IFileSystem* Files;
};

TEST_F(FileSystem, FileDirAndBasename)
{
    struct Case
    {
        const char* Name;
        const char* Dir;
        const char* BaseWithExtension;
        const char* BaseWithoutExtension;
    };
    const Case cases[] = {
        { "a/b\\c.txt", "a/b", "c.txt", "c" },
        { "c.txt", ".", "c.txt", "c" },
        { "/c.txt", "", "c.txt", "c" },
        { "dir/file.tar.gz", "dir", "file.tar.gz", "file.tar" },
        { "noext", ".", "noext", "noext" },
        { "dir.x/file", "dir.x", "file", "file" },     // the dot lies in the folder name
        { "dir.x\\file", "dir.x", "file", "file" },
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(Files->getFileDir(c.Name).c_str(), c.Dir) << c.Name;
        EXPECT_STREQ(Files->getFileBasename(c.Name, true).c_str(), c.BaseWithExtension) << c.Name;
        EXPECT_STREQ(Files->getFileBasename(c.Name, false).c_str(), c.BaseWithoutExtension) << c.Name;
    }
}

TEST_F(FileSystem, AbsolutePathsAreFormedLexically)
{
    const std::string here = fs::current_path().string();
    const std::string parent = fs::current_path().parent_path().string();
    struct Case
    {
        std::string Path;
        std::string Absolute;
    };
#ifdef _WIN32
    const Case cases[] = {
        { "x.txt", here + "\\x.txt" },
        { "missing/../b/./c.txt", here + "\\b\\c.txt" },
        { "a\\b.txt", here + "\\a\\b.txt" },
        { "..", parent },
        { "C:\\abs\\..\\x", "C:\\x" },
        { "C:/..", "C:\\" },
    };
#else
    const Case cases[] = {
        { "x.txt", here + "/x.txt" },
        { "missing/../b/./c.txt", here + "/b/c.txt" },
        { "a\\b.txt", here + "/a/b.txt" },
        { "..", parent },
        { "/abs/../x", "/x" },
        { "/..", "/" },
        { "//a//b/", "/a/b" },
    };
#endif
    for (const Case& c : cases)
        EXPECT_EQ(std::string(Files->getAbsolutePath(c.Path.c_str()).c_str()), c.Absolute) << c.Path;
}

TEST_F(FileSystem, RelativePaths)
{
    struct Case
    {
        const char* Path;
        const char* Base;
        bool BaseIsDirectory;
        const char* Relative;
    };
#ifdef _WIN32
    const Case cases[] = {
        { "C:\\data\\tex\\wall.jpg", "C:\\data", true, "tex/wall.jpg" },
        { "C:\\data\\tex\\wall.jpg", "C:\\data\\other", true, "../tex/wall.jpg" },
        { "C:/data/tex/wall.jpg", "C:/data/scene.xml", false, "tex/wall.jpg" },
        { "C:\\Data\\Tex\\wall.jpg", "c:/data", true, "Tex/wall.jpg" },
        { "C:\\data\\tex\\wall.jpg", "D:\\x", true, "C:\\data\\tex\\wall.jpg" }, // other drive: unchanged
    };
#else
    const Case cases[] = {
        { "/data/tex/wall.jpg", "/data", true, "tex/wall.jpg" },
        { "/data/tex/wall.jpg", "/data/other", true, "../tex/wall.jpg" },
        { "/data/tex/wall.jpg", "/data/scene.xml", false, "tex/wall.jpg" },
        { "/data/tex/wall.jpg", "/x/y", true, "../../data/tex/wall.jpg" },
        { "\\Data\\Tex\\wall.jpg", "/data/", true, "Tex/wall.jpg" },
        { "rel/x.jpg", "/data", true, "rel/x.jpg" },  // no common root: unchanged
        { "a/b.jpg", "c", true, "a/b.jpg" },
        { "a/b.jpg", "a", true, "b.jpg" },
    };
#endif
    for (const Case& c : cases)
        EXPECT_STREQ(io::toRelativePath(c.Path, c.Base, false, c.BaseIsDirectory).c_str(), c.Relative)
            << c.Path << " from " << c.Base;
}

TEST_F(FileSystem, DiskFilesReportTheirAbsolutePath)
{
    Folder.writeFile("x.txt", bytesOf("disk"));
    io::IReadFile* file = Files->createAndOpenFile("x.txt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::string(file->getFileName()), inFolder("x.txt"));
    file->drop();
    EXPECT_EQ(Files->createAndOpenFile("missing.txt"), nullptr);
}

TEST_F(FileSystem, WindowsStyleNamesFindTheirFiles)
{
    Folder.writeFile("Data/Tex/Wall.JPG", bytesOf("wall"));
    for (const char* name : { "Data/Tex/Wall.JPG", "data\\tex\\wall.jpg", "DATA/TEX/WALL.JPG", "./data\\Tex/../tex/wall.jpg" }) {
        EXPECT_TRUE(Files->existFile(name)) << name;
        EXPECT_EQ(contentsOf(name), "wall") << name;
    }
    io::IReadFile* file = Files->createAndOpenFile("data\\tex\\wall.jpg");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::string(file->getFileName()), inFolder("data/tex/wall.jpg"));
    file->drop();

    EXPECT_FALSE(Files->existFile("data\\tex\\floor.jpg"));
    EXPECT_FALSE(Files->existFile("data\\tex")); // a folder is no file
}

TEST_F(FileSystem, WritingAndFoldersFollowWindowsStyleNames)
{
    Folder.makeFolder("Data");
    io::IWriteFile* out = Files->createAndWriteFile("DATA\\new.txt");
    ASSERT_NE(out, nullptr);
    out->write("n", 1);
    out->drop();
    EXPECT_TRUE(fs::exists(Folder.path() / "Data/new.txt"));

    EXPECT_TRUE(Files->createDirectory("data\\Sub"));
    EXPECT_TRUE(fs::is_directory(Folder.path() / "Data/Sub"));
    EXPECT_TRUE(Files->createDirectory("Data"));      // exists already
    EXPECT_FALSE(Files->createDirectory("a/b"));      // no parent
}

TEST_F(FileSystem, WorkingDirectory)
{
    const std::string start = Files->getWorkingDirectory();
    EXPECT_EQ(start, fs::current_path().string());
    Folder.makeFolder("Sub");
    EXPECT_TRUE(Files->changeWorkingDirectoryTo("sub"));
#ifdef _WIN32
    // Windows keeps the letter case the folder was entered with.
    EXPECT_EQ(std::string(Files->getWorkingDirectory()), start + "\\sub");
#else
    EXPECT_EQ(std::string(Files->getWorkingDirectory()), start + "/Sub");
#endif
    EXPECT_FALSE(Files->changeWorkingDirectoryTo("missing"));
    EXPECT_TRUE(Files->changeWorkingDirectoryTo(".."));
}

TEST_F(FileSystem, FileListPutsDirectoriesFirstAndFoldsCase)
{
    for (const char* name : { "b.txt", "A.txt", "a.TXT", "\xC3\xA9.txt" })
        Folder.writeFile(name, bytesOf("x"));
    Folder.makeFolder("Sub");

    io::IFileList* list = Files->createFileList();
    std::vector<std::string> names;
    for (u32 i = 0; i < list->getFileCount(); ++i)
        names.push_back(list->getFileName(i));
#ifdef _WIN32
    // Names that differ only in case are one file here.
    const std::vector<std::string> expected = { ".", "..", "Sub", "\xC3\xA9.txt", "A.txt", "b.txt" };
    ASSERT_EQ(names, expected);
#else
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[0], ".");
    EXPECT_EQ(names[1], "..");
    EXPECT_EQ(names[2], "Sub");
    EXPECT_EQ(names[3], "\xC3\xA9.txt"); // bytes from 0x80 compare as negative
    EXPECT_TRUE((names[4] == "A.txt" && names[5] == "a.TXT") || (names[4] == "a.TXT" && names[5] == "A.txt"));
    EXPECT_EQ(names[6], "b.txt");
#endif
    const u32 last = list->getFileCount() - 1; // b.txt
    EXPECT_TRUE(list->isDirectory(2));
    EXPECT_FALSE(list->isDirectory(last));

    // The full name joins the folder and the name with '/' on every system.
    EXPECT_EQ(std::string(list->getFullFileName(last)), fs::current_path().string() + "/b.txt");
    EXPECT_EQ(list->getFileName(last + 1), nullptr);
    EXPECT_EQ(list->getFullFileName(last + 1), nullptr);
    EXPECT_FALSE(list->isDirectory(last + 1));
    list->drop();
}

TEST_F(FileSystem, ArchivesComeBeforeTheDiskInTheirOrder)
{
    Folder.writeFile("a.txt", bytesOf("disk"));
    Folder.writeFile("b.txt", bytesOf("disk"));
    Folder.writeFile("c.txt", bytesOf("disk"));
    Folder.writeFile("folder/a.txt", bytesOf("folder"));
    Folder.writeFile("folder/b.txt", bytesOf("folder"));
    Folder.writeFile("folder/c.txt", bytesOf("folder"));
    Folder.writeFile("data.zip", ZipBuilder().add("a.txt", "zip", ZipBuilder::STORED).build());
    Folder.writeFile("data.pak", PakBuilder().add("a.txt", "pak").add("b.txt", "pak").build());

    // Added in the reverse of the search order.
    ASSERT_TRUE(Files->addFolderFileArchive("folder"));
    ASSERT_TRUE(Files->addPakFileArchive("data.pak"));
    ASSERT_TRUE(Files->addZipFileArchive("data.zip"));

    EXPECT_EQ(contentsOf("a.txt"), "zip");
    EXPECT_EQ(contentsOf("b.txt"), "pak");
    EXPECT_EQ(contentsOf("c.txt"), "folder");
    EXPECT_EQ(contentsOf("d.txt"), "<none>");

    io::IReadFile* file = Files->createAndOpenFile("a.txt");
    EXPECT_STREQ(file->getFileName(), "a.txt"); // the archive's name, not a path
    file->drop();
    file = Files->createAndOpenFile("c.txt");
    EXPECT_STREQ(file->getFileName(), "c.txt");
    file->drop();

    EXPECT_TRUE(Files->existFile("b.txt"));
    EXPECT_TRUE(Files->existFile("c.txt"));
}

// Every archive's files of the folder, then the disk's, each source sorted; a name an
// earlier source has is listed once, and each full name opens that source's copy.
TEST_F(FileSystem, FolderListingGathersEveryArchiveThenTheDisk)
{
    Folder.writeFile("one.zip", ZipBuilder()
                                    .add("scripts/b.shader", "one", ZipBuilder::STORED)
                                    .add("Scripts/A.shader", "one", ZipBuilder::DEFLATED)
                                    .add("scripts/sub/deep.shader", "one", ZipBuilder::STORED)
                                    .add("other/o.shader", "one", ZipBuilder::STORED)
                                    .build());
    Folder.writeFile("two.zip", ZipBuilder()
                                    .add("scripts/c.shader", "two", ZipBuilder::STORED)
                                    .add("scripts/B.shader", "two", ZipBuilder::STORED)
                                    .build());
    Folder.writeFile("data.pak", PakBuilder().add("scripts/p.shader", "pak").build());
    Folder.writeFile("folder/scripts/f.shader", bytesOf("folder"));
    Folder.makeFolder("folder/scripts/sub");
    Folder.writeFile("scripts/d.shader", bytesOf("disk"));
    Folder.writeFile("scripts/a.shader", bytesOf("disk"));
    Folder.makeFolder("scripts/sub");

    // Added in the reverse of the search order.
    ASSERT_TRUE(Files->addFolderFileArchive("folder"));
    ASSERT_TRUE(Files->addPakFileArchive("data.pak"));
    ASSERT_TRUE(Files->addZipFileArchive("one.zip"));
    ASSERT_TRUE(Files->addZipFileArchive("two.zip"));
    const fs::path workingFolder = fs::current_path();

    const std::vector<std::string> expected = { "scripts/a.shader: one", "scripts/b.shader: one",
                                                "scripts/c.shader: two", "scripts/p.shader: pak",
                                                "scripts/f.shader: folder", "scripts/d.shader: disk" };
    for (const char* folder : { "scripts", "scripts/", "scripts\\" }) {
        io::IFileList* list = Files->createFolderFileList(folder);
        std::vector<std::string> listed;
        for (u32 i = 0; i < list->getFileCount(); ++i) {
            EXPECT_FALSE(list->isDirectory(i));
            const std::string name = list->getFullFileName(i);
            listed.push_back(name + ": " + contentsOf(name.c_str()));
        }
        list->drop();
        EXPECT_EQ(listed, expected) << folder;
    }
    EXPECT_EQ(fs::current_path(), workingFolder);

    io::IFileList* missing = Files->createFolderFileList("missing");
    EXPECT_EQ(missing->getFileCount(), 0u);
    missing->drop();
}

// A name is left out of the listing only where opening it reaches an earlier source under
// that source's own case and path rules, and a source lists each of its names once. Every
// listed name opens the copy of the source that listed it.
TEST(FolderListing, LeavesOutOnlyNamesAnEarlierSourceOpens)
{
    struct Zip
    {
        bool IgnoreCase;
        bool IgnorePaths;
        std::vector<std::string> Entries;
    };
    struct Case
    {
        const char* Name;
        std::vector<Zip> Zips;
        std::vector<std::string> DiskFiles;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        { "a case-keeping archive hides no name of another case",
          { { false, false, { "scripts/Sky.shader" } } },
          { "scripts/sky.shader" },
          { "scripts/Sky.shader: zip0", "scripts/sky.shader: disk" } },
        { "a case-blind archive hides its names in any case",
          { { true, false, { "scripts/SKY.shader" } } },
          { "scripts/Sky.shader", "scripts/sun.shader" },
          { "scripts/sky.shader: zip0", "scripts/sun.shader: disk" } },
        { "a case-blind archive after a case-keeping one lists its folded names once",
          { { false, false, { "scripts/Sky.shader" } }, { true, false, { "scripts/sky.shader", "scripts/SKY.shader" } } },
          {},
          { "scripts/Sky.shader: zip0", "scripts/sky.shader: zip1" } },
        { "a name repeated in one archive",
          { { false, false, { "scripts/a.shader", "scripts/b.shader", "scripts/a.shader" } } },
          {},
          { "scripts/a.shader: zip0", "scripts/b.shader: zip0" } },
        { "an archive ignoring paths hides the name from any folder",
          { { false, true, { "other/sky.shader" } }, { false, false, { "other/sun.shader" } } },
          { "scripts/sky.shader", "scripts/sun.shader" },
          { "scripts/sun.shader: disk" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchFolder folder(true);
        io::IFileSystem* files = io::createFileSystem();
        for (u32 z = 0; z < c.Zips.size(); ++z) {
            const std::string zipName = "zip" + std::to_string(z);
            ZipBuilder zip;
            for (const std::string& entry : c.Zips[z].Entries)
                zip.add(entry, zipName, ZipBuilder::STORED);
            folder.writeFile(zipName + ".zip", zip.build());
            ASSERT_TRUE(files->addZipFileArchive((zipName + ".zip").c_str(), c.Zips[z].IgnoreCase, c.Zips[z].IgnorePaths));
        }
        folder.makeFolder("scripts");
        for (const std::string& name : c.DiskFiles)
            folder.writeFile(name, bytesOf("disk"));

        io::IFileList* list = files->createFolderFileList("scripts");
        std::vector<std::string> listed;
        for (u32 i = 0; i < list->getFileCount(); ++i) {
            const std::string name = list->getFullFileName(i);
            listed.push_back(name + ": " + takeContents(files->createAndOpenFile(name.c_str())));
        }
        list->drop();
        files->drop();
        EXPECT_EQ(listed, c.Expected);
    }
}

TEST_F(FileSystem, FolderArchiveOpensBelowItsFolder)
{
    Folder.writeFile("data/tex/a.jpg", bytesOf("jpg"));
    ASSERT_TRUE(Files->addFolderFileArchive("data"));
    io::IReadFile* file = Files->createAndOpenFile("tex/a.jpg");
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->getFileName(), "tex/a.jpg");
    EXPECT_EQ(readAll(file), bytesOf("jpg"));
    file->drop();
}

TEST_F(FileSystem, ArchiveInsideAnArchive)
{
    const Bytes inner = ZipBuilder().add("deep.txt", "deep text", ZipBuilder::DEFLATED).build();
    const std::string innerText(inner.begin(), inner.end());
    Folder.writeFile("outer.zip", ZipBuilder().add("inner.zip", innerText, ZipBuilder::STORED).build());

    ASSERT_TRUE(Files->addZipFileArchive("outer.zip"));
    ASSERT_TRUE(Files->addZipFileArchive("inner.zip"));
    EXPECT_EQ(contentsOf("deep.txt"), "deep text");
}

TEST_F(FileSystem, AddingArchives)
{
    Folder.writeFile("notes.txt", bytesOf("no archive at all"));
    EXPECT_FALSE(Files->addZipFileArchive("missing.zip"));
    EXPECT_FALSE(Files->addPakFileArchive("missing.pak"));
    EXPECT_TRUE(Files->addZipFileArchive("notes.txt")); // an empty archive
    EXPECT_TRUE(Files->addPakFileArchive("notes.txt"));
    EXPECT_TRUE(Files->addFolderFileArchive("no such folder"));
    EXPECT_EQ(contentsOf("notes.txt"), "no archive at all");
}

TEST_F(FileSystem, Factories)
{
    EXPECT_EQ(Files->createMemoryReadFile(nullptr, 10, "x", false), nullptr);
    u8 data[2] = { 1, 2 };
    io::IReadFile* memory = Files->createMemoryReadFile(data, 2, "x", false);
    ASSERT_NE(memory, nullptr);
    memory->drop();

    EXPECT_EQ(Files->createXMLReader(static_cast<io::IReadFile*>(nullptr)), nullptr);
    EXPECT_EQ(Files->createXMLReaderUTF8("missing.xml"), nullptr);

    io::IXMLWriter* writer = Files->createXMLWriter("DATA\\out.xml"); // no such folder
    ASSERT_NE(writer, nullptr);
    writer->drop();
    Folder.makeFolder("Data");
    writer = Files->createXMLWriter("DATA\\out.xml");
    writer->drop();
    EXPECT_TRUE(fs::exists(Folder.path() / "Data/out.xml"));

    io::IAttributes* attributes = Files->createEmptyAttributes();
    ASSERT_NE(attributes, nullptr);
    attributes->drop();
}

} // namespace
} // namespace test
} // namespace tarn
