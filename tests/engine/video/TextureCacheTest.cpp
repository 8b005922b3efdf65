#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/heapsort.h"

#include "tests/engine/video/driverTestHelpers.h"

namespace tarn {
namespace testing {
namespace {

using video::ITexture;

class TextureCacheTest : public NullDriverFixture
{
protected:
    ITexture* addNamed(const c8* name)
    {
        video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, {2, 2});
        ITexture* texture = Driver->addTexture(name, image);
        image->drop();
        return texture;
    }
};

TEST_F(TextureCacheTest, TexturesLoadedByNameAreCachedUnderTheLowerCasedPath)
{
    CLogRecorder log;
    CScratchFolder folder;
    folder.write("Bricks.bmp", imageFile("bmp", 4, 2));

    ITexture* texture = Driver->getTexture(folder.file("Bricks.bmp").c_str());
    ASSERT_NE(texture, nullptr);
    core::stringc expected(FileSystem->getAbsolutePath(folder.file("Bricks.bmp").c_str()));
    expected.makeLower();
    EXPECT_STREQ(texture->getName().c_str(), expected.c_str());
    EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(4, 2));
    EXPECT_EQ(texture->getReferenceCount(), 1); // the cache holds the only reference
    EXPECT_TRUE(log.has("Loaded texture: " + std::string(FileSystem->getAbsolutePath(folder.file("Bricks.bmp").c_str()).c_str())));

    // A name differing only in case finds the cached texture without opening a file.
    EXPECT_EQ(Driver->getTexture(folder.file("BRICKS.BMP").c_str()), texture);
    EXPECT_EQ(Driver->findTexture(folder.file("bricks.BMP").c_str()), texture);
    EXPECT_EQ(Driver->getTextureCount(), 1u);
    EXPECT_EQ(Driver->getTextureByIndex(0), texture);
    EXPECT_EQ(Driver->getTextureByIndex(1), nullptr);
}

TEST_F(TextureCacheTest, MissingAndUnreadableFilesGiveNullAndTheirLogLines)
{
    CLogRecorder log;
    CScratchFolder folder;
    folder.write("junk.bmp", bytesOf("not an image at all"));

    EXPECT_EQ(Driver->getTexture(folder.file("absent.bmp").c_str()), nullptr);
    EXPECT_TRUE(log.has("Could not open file of texture: " + folder.file("absent.bmp")));

    EXPECT_EQ(Driver->getTexture(folder.file("junk.bmp").c_str()), nullptr);
    EXPECT_TRUE(log.has("Could not load texture: " + folder.file("junk.bmp")));
    EXPECT_EQ(Driver->getTextureCount(), 0u);

    // A null file is refused with the line and no name.
    EXPECT_EQ(Driver->getTexture((io::IReadFile*)nullptr), nullptr);
    EXPECT_TRUE(log.has("Could not load texture"));
}

// A name that failed is logged once: later calls of it fail without opening the file, even
// once it is there, until a texture of that name comes and goes or the cache is emptied.
TEST_F(TextureCacheTest, ANameThatFailedIsLoggedOnceAndTriedAgainOnceTheCacheChanges)
{
    struct SCase
    {
        const char* Name;
        Bytes First;
        const char* Line;
        // Makes the name load again.
        std::function<void(const std::string& path)> Forget;
    };
    const SCase cases[] = {
        {"a missing file, the cache emptied", {}, "Could not open file of texture: ",
         [this](const std::string&) { Driver->removeAllTextures(); }},
        {"an unreadable file, a texture of its name added and removed", bytesOf("not an image at all"),
         "Could not load texture: ",
         [this](const std::string& path) {
             Driver->removeTexture(addNamed(FileSystem->getAbsolutePath(path.c_str()).c_str()));
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CLogRecorder log;
        CScratchFolder folder;
        const std::string path = folder.file("picture.bmp");
        if (!c.First.empty())
            folder.write("picture.bmp", c.First);
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(Driver->getTexture(path.c_str()), nullptr);
        EXPECT_EQ(1, std::count(log.Lines.begin(), log.Lines.end(), c.Line + path));

        folder.write("picture.bmp", imageFile("bmp", 2, 2));
        EXPECT_EQ(Driver->getTexture(path.c_str()), nullptr);
        c.Forget(path);
        EXPECT_NE(Driver->getTexture(path.c_str()), nullptr);
        EXPECT_EQ(1, std::count(log.Lines.begin(), log.Lines.end(), c.Line + path));
        Driver->removeAllTextures();
    }
}

TEST_F(TextureCacheTest, TexturesFromReadFilesAreCachedUnderTheFileName)
{
    io::IReadFile* first = memoryFile(imageFile("tga", 3, 3), "Sprites/Hero.TGA");
    ITexture* texture = Driver->getTexture(first);
    first->drop();
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->getName().c_str(), "sprites/hero.tga");

    // Another file of that name is not read again.
    io::IReadFile* second = memoryFile(bytesOf("garbage"), "sprites/hero.tga");
    EXPECT_EQ(Driver->getTexture(second), texture);
    second->drop();
    EXPECT_EQ(Driver->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, LoadersAreAskedByNameFirstThenByContent)
{
    // BMP bytes behind a .png name: the PNG loader fails, the content pass finds BMP.
    io::IReadFile* misnamed = memoryFile(imageFile("bmp", 5, 1), "picture.png");
    video::IImage* image = Driver->createImageFromFile(misnamed);
    misnamed->drop();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(5, 1));
    image->drop();

    io::IReadFile* junk = memoryFile(bytesOf("nothing to see"), "picture.bmp");
    EXPECT_EQ(Driver->createImageFromFile(junk), nullptr);
    junk->drop();
    EXPECT_EQ(Driver->createImageFromFile((io::IReadFile*)nullptr), nullptr);
}

// Accepts ".raw" names and content starting with "RAW"; loads a 1 x 1 image.
class CRawLoader : public video::IImageLoader
{
public:
    bool acceptsFileName(const c8* name) const override { return std::strstr(name, ".raw") != nullptr; }
    bool acceptsFileContent(io::IReadFile* file) const override
    {
        c8 magic[3] = {};
        return file->read(magic, 3) == 3 && std::memcmp(magic, "RAW", 3) == 0;
    }
    video::IImage* loadImage(io::IReadFile* file) const override
    {
        ++Loads;
        return acceptsFileContent(file) ? new video::CImage(video::ECF_A8R8G8B8, {1, 1}) : nullptr;
    }

    mutable int Loads = 0;
};

TEST_F(TextureCacheTest, AddedLoadersComeAfterTheBuiltInOnes)
{
    EXPECT_EQ(Driver->getImageLoaderCount(), 8u);
    CRawLoader* loader = new CRawLoader;
    Driver->addImageLoader(loader);
    Driver->addImageLoader(nullptr);
    EXPECT_EQ(Driver->getImageLoaderCount(), 9u);
    EXPECT_EQ(Driver->getImageLoader(8), loader);
    EXPECT_EQ(Driver->getImageLoader(9), nullptr);
    EXPECT_EQ(loader->getReferenceCount(), 2);

    // A .bmp name with RAW content reaches the added loader only in the content pass.
    io::IReadFile* file = memoryFile(bytesOf("RAWDATA"), "odd.bmp");
    video::IImage* image = Driver->createImageFromFile(file);
    file->drop();
    ASSERT_NE(image, nullptr);
    image->drop();
    EXPECT_EQ(loader->Loads, 1);
    loader->drop();
}

TEST_F(TextureCacheTest, AddedTexturesAreNamedInLowerCaseAndOwnedByTheCache)
{
    EXPECT_EQ(addNamed(nullptr), nullptr);
    EXPECT_EQ(Driver->addTexture("x", nullptr), nullptr);
    EXPECT_EQ(Driver->addTexture({4, 4}, nullptr), nullptr);

    ITexture* made = Driver->addTexture({3, 5}, "Made", video::ECF_R5G6B5);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getName().c_str(), "made");
    EXPECT_EQ(made->getOriginalSize(), core::dimension2d<s32>(3, 5));
    EXPECT_EQ(made->getColorFormat(), video::ECF_A1R5G5B5);
    EXPECT_EQ(made->getDriverType(), video::DRIVER_SOFTWARE);
    EXPECT_EQ(made->getReferenceCount(), 1);
    EXPECT_EQ(Driver->findTexture("MADE"), made);
}

TEST_F(TextureCacheTest, RenamedTexturesAreFoundOnlyByTheirStoredName)
{
    ITexture* a = addNamed("alpha");
    ITexture* b = addNamed("bravo");
    ITexture* c = addNamed("charlie");

    // The new name is kept as given; the lookup key is lower-cased.
    Driver->renameTexture(b, "Zulu");
    EXPECT_STREQ(b->getName().c_str(), "Zulu");
    EXPECT_EQ(Driver->findTexture("Zulu"), nullptr);

    Driver->renameTexture(b, "aardvark");
    EXPECT_EQ(Driver->findTexture("aardvark"), b);
    Driver->renameTexture(c, "abacus");
    for (const c8* name : {"alpha", "aardvark", "abacus"})
        EXPECT_NE(Driver->findTexture(name), nullptr) << name;
    EXPECT_EQ(Driver->findTexture("alpha"), a);
    EXPECT_EQ(Driver->findTexture("bravo"), nullptr);
    EXPECT_EQ(Driver->findTexture(nullptr), nullptr);
    Driver->renameTexture(nullptr, "x");
}

TEST_F(TextureCacheTest, FindTextureWithNullSearchesTheEmptyName)
{
    ITexture* unnamed = addNamed("");
    EXPECT_EQ(Driver->findTexture(nullptr), unnamed);
}

TEST_F(TextureCacheTest, RemovingTexturesKeepsTheOthersFindable)
{
    ITexture* kept = addNamed("kept");
    ITexture* gone = addNamed("gone");
    addNamed("later");
    gone->grab();

    Driver->removeTexture(gone);
    Driver->removeTexture(gone); // no longer cached: nothing happens
    Driver->removeTexture(nullptr);
    EXPECT_EQ(Driver->getTextureCount(), 2u);
    EXPECT_EQ(gone->getReferenceCount(), 1); // only the test's own reference is left
    EXPECT_EQ(Driver->findTexture("gone"), nullptr);
    EXPECT_EQ(Driver->findTexture("kept"), kept);
    EXPECT_NE(Driver->findTexture("later"), nullptr);
    gone->drop();

    Driver->removeAllTextures();
    EXPECT_EQ(Driver->getTextureCount(), 0u);
    EXPECT_EQ(Driver->findTexture("kept"), nullptr);
    ITexture* again = addNamed("kept");
    EXPECT_EQ(Driver->findTexture("kept"), again);
}

// A texture over its own pixel store, of any format, that can refuse to lock.
class CPlainTexture : public ITexture
{
public:
    CPlainTexture(video::E_COLOR_FORMAT format, s32 width, s32 height, const c8* name = "plain")
        : ITexture(name), Format(format), Size(width, height),
          Pitch((u32)width * video::getBitsPerPixelFromFormat(format) / 8), Pixels(Pitch * (u32)height)
    {
    }

    void* lock(bool) override { return Lockable ? Pixels.data() : nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    video::E_DRIVER_TYPE getDriverType() const override { return video::DRIVER_NULL; }
    video::E_COLOR_FORMAT getColorFormat() const override { return Format; }
    u32 getPitch() const override { return Pitch; }
    void regenerateMipMapLevels() override { ++Regenerated; }

    u32 pixel32(u32 i) const
    {
        u32 p;
        std::memcpy(&p, &Pixels[i * 4], 4);
        return p;
    }
    void setPixel32(u32 i, u32 p) { std::memcpy(&Pixels[i * 4], &p, 4); }

    video::E_COLOR_FORMAT Format;
    core::dimension2d<s32> Size;
    u32 Pitch;
    std::vector<u8> Pixels;
    bool Lockable = true;
    int Regenerated = 0;
};

// The cache as a list that is sorted again as a whole after every change, the way the
// order among textures sharing a name has always come about.
class CResortedCache
{
public:
    struct SEntry
    {
        ITexture* Texture;
        bool operator<(const SEntry& other) const { return Texture->getName() < other.Texture->getName(); }
    };

    void add(ITexture* texture)
    {
        Entries.push_back({texture});
        Entries.sort();
    }

    void remove(ITexture* texture)
    {
        for (u32 i = 0; i < Entries.size(); ++i) {
            if (Entries[i].Texture == texture) {
                Entries.erase(i);
                return;
            }
        }
    }

    void resort() { core::heapsort(Entries.pointer(), (s32)Entries.size()); }

    ITexture* find(ITexture* key)
    {
        const s32 index = Entries.binary_search({key});
        return index == -1 ? nullptr : Entries[(u32)index].Texture;
    }

    core::array<SEntry> Entries;
};

class TextureCacheOrderTest : public TextureCacheTest
{
protected:
    // The count, the order by index and the texture found by some of the pool's names are
    // those of the cache sorted again as a whole.
    void expectSameAs(CResortedCache& expected, u32 poolSize)
    {
        ASSERT_EQ(Driver->getTextureCount(), expected.Entries.size());
        for (u32 i = 0; i < expected.Entries.size(); ++i)
            ASSERT_EQ(Driver->getTextureByIndex(i), expected.Entries[i].Texture) << "index " << i;
        for (u32 n = 0; n < std::min(poolSize, 60u); ++n) {
            const std::string name = "tex" + std::to_string((u32)(Random() % poolSize));
            CPlainTexture key(video::ECF_A8R8G8B8, 0, 0, name.c_str());
            ASSERT_EQ(Driver->findTexture(name.c_str()), expected.find(&key)) << name;
        }
    }

    std::string poolName(u32 poolSize)
    {
        const u32 n = (u32)(Random() % poolSize);
        return (n % 5 == 4 ? "Tex" : "tex") + std::to_string(n);
    }

    std::mt19937 Random;
};

// Random adds, removals and renames with names from a pool, then every texture removed: a
// small pool shares names often and a large one rarely, so that the cache passes between
// unique and shared names, and the two largest grow the cache to some 800 textures.
TEST_F(TextureCacheOrderTest, OrderAndLookupsMatchTheWholeCacheSortedAfterEveryChange)
{
    struct SCase
    {
        u32 PoolSize;
        u32 Steps;
        u32 AddsInTwenty;
    };
    for (const SCase& run : {SCase{6, 600, 10}, SCase{40, 600, 10}, SCase{400, 600, 10}, SCase{1000000, 1500, 14},
                             SCase{3000, 1500, 14}}) {
        SCOPED_TRACE("pool of " + std::to_string(run.PoolSize));
        Random.seed(run.PoolSize);
        CResortedCache expected;
        ITexture* outsider = addNamed("outsider");
        outsider->grab();
        Driver->removeTexture(outsider);

        for (u32 step = 0; step < run.Steps; ++step) {
            const u32 count = Driver->getTextureCount();
            const u32 action = (u32)(Random() % 20);
            if (action < run.AddsInTwenty || count == 0) {
                expected.add(addNamed(poolName(run.PoolSize).c_str()));
            } else if (action < run.AddsInTwenty + (20 - run.AddsInTwenty) / 2) {
                ITexture* texture = Driver->getTextureByIndex((u32)(Random() % count));
                expected.remove(texture);
                Driver->removeTexture(texture);
            } else {
                ITexture* texture = action == 19 ? outsider : Driver->getTextureByIndex((u32)(Random() % count));
                Driver->renameTexture(texture, poolName(run.PoolSize).c_str());
                expected.resort();
            }
            ASSERT_NO_FATAL_FAILURE(expectSameAs(expected, run.PoolSize)) << "step " << step;
        }
        while (Driver->getTextureCount() > 0) {
            ITexture* texture = Driver->getTextureByIndex((u32)(Random() % Driver->getTextureCount()));
            expected.remove(texture);
            Driver->removeTexture(texture);
            ASSERT_NO_FATAL_FAILURE(expectSameAs(expected, run.PoolSize)) << expected.Entries.size() << " left";
        }
        outsider->drop();
    }
}

TEST_F(TextureCacheTest, RenderTargetsAreNotAvailableInTheBase)
{
    CLogRecorder log;
    EXPECT_EQ(Driver->addRenderTargetTexture({64, 64}), nullptr);
    EXPECT_EQ(Driver->createRenderTargetTexture({64, 64}, "rt"), nullptr);
    EXPECT_TRUE(log.has("createRenderTargetTexture is deprecated, use addRenderTargetTexture instead"));
    EXPECT_FALSE(Driver->setRenderTarget(nullptr));
}

TEST_F(TextureCacheTest, TextureCreationFlags)
{
    using namespace video;
    const std::vector<std::pair<E_TEXTURE_CREATION_FLAG, bool>> defaults = {
        {ETCF_ALWAYS_16_BIT, false},         {ETCF_ALWAYS_32_BIT, true},      {ETCF_OPTIMIZED_FOR_QUALITY, false},
        {ETCF_OPTIMIZED_FOR_SPEED, false},   {ETCF_CREATE_MIP_MAPS, true},    {ETCF_NO_ALPHA_CHANNEL, false},
    };
    for (const auto& flag : defaults)
        EXPECT_EQ(Driver->getTextureCreationFlag(flag.first), flag.second) << flag.first;

    // The four depth and optimisation flags exclude each other; the others are independent.
    Driver->setTextureCreationFlag(ETCF_ALWAYS_16_BIT, true);
    EXPECT_TRUE(Driver->getTextureCreationFlag(ETCF_ALWAYS_16_BIT));
    EXPECT_FALSE(Driver->getTextureCreationFlag(ETCF_ALWAYS_32_BIT));
    EXPECT_TRUE(Driver->getTextureCreationFlag(ETCF_CREATE_MIP_MAPS));

    Driver->setTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL, true);
    Driver->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, false);
    EXPECT_FALSE(Driver->getTextureCreationFlag(ETCF_CREATE_MIP_MAPS));
    EXPECT_TRUE(Driver->getTextureCreationFlag(ETCF_ALWAYS_16_BIT));
    EXPECT_TRUE(Driver->getTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL));
}

TEST_F(TextureCacheTest, ImagesAreWrittenOnlyByAWriterForTheExtension)
{
    CScratchFolder folder;
    video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
    image->fill(video::SColor(0xFF102030));

    EXPECT_FALSE(Driver->writeImageToFile(image, folder.file("picture.xyz").c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder.file("picture.xyz")));
    EXPECT_TRUE(Driver->writeImageToFile(image, folder.file("picture.tga").c_str()));

    video::IImage* back = Driver->createImageFromFile(folder.file("picture.tga").c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPixel(1, 1).color, 0xFF102030u);
    back->drop();
    image->drop();

    CLogRecorder log;
    EXPECT_EQ(Driver->createImageFromFile(folder.file("none.tga").c_str()), nullptr);
    EXPECT_TRUE(log.has("Could not open file of image: " + folder.file("none.tga")));
    EXPECT_EQ(Driver->createImageFromFile((const c8*)nullptr), nullptr);
    EXPECT_FALSE(Driver->writeImageToFile(image, (io::IWriteFile*)nullptr));
}

// ---- colour key and normal map --------------------------------------------------------

TEST_F(TextureCacheTest, ColorKeyMakesTheKeyTransparentAndEverythingElseOpaque)
{
    CPlainTexture* texture = new CPlainTexture(video::ECF_A8R8G8B8, 2, 2);
    texture->setPixel32(0, 0x00FF00FF);
    texture->setPixel32(1, 0x12345678);
    texture->setPixel32(2, 0x80FF00FF);
    texture->setPixel32(3, 0x00000000);
    Driver->makeColorKeyTexture(texture, video::SColor(0x00FF00FF));
    EXPECT_EQ(texture->pixel32(0), 0u);
    EXPECT_EQ(texture->pixel32(1), 0xFF345678u);
    EXPECT_EQ(texture->pixel32(2), 0u);
    EXPECT_EQ(texture->pixel32(3), 0xFF000000u);

    // Keyed by the pixel at (1, 0): its colour disappears.
    texture->setPixel32(3, 0x00345678);
    Driver->makeColorKeyTexture(texture, core::position2d<s32>(1, 0));
    EXPECT_EQ(texture->pixel32(1), 0u);
    EXPECT_EQ(texture->pixel32(3), 0u);
    texture->drop();
}

TEST_F(TextureCacheTest, ColorKeyOnSixteenBitTextures)
{
    ITexture* texture = Driver->addTexture({2, 1}, "keyed");
    u16* pixels = static_cast<u16*>(texture->lock());
    pixels[0] = 0x7C00; // red without alpha
    pixels[1] = 0x001F;
    texture->unlock();
    Driver->makeColorKeyTexture(texture, video::SColor(0xFFFF0000));
    pixels = static_cast<u16*>(texture->lock());
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[1], 0x801Fu);
    texture->unlock();
}

TEST_F(TextureCacheTest, ColorKeyRefusesOtherFormatsUnlockableTexturesAndPositionsOutside)
{
    CLogRecorder log;
    for (video::E_COLOR_FORMAT format : {video::ECF_R5G6B5, video::ECF_R8G8B8}) {
        CPlainTexture* texture = new CPlainTexture(format, 2, 2);
        std::fill(texture->Pixels.begin(), texture->Pixels.end(), 0x5A);
        const std::vector<u8> before = texture->Pixels;
        Driver->makeColorKeyTexture(texture, video::SColor(0));
        Driver->makeNormalMapTexture(texture);
        EXPECT_EQ(texture->Pixels, before);
        texture->drop();
    }
    EXPECT_TRUE(log.has("Error: Unsupported texture color format for making color key channel."));
    EXPECT_TRUE(log.has("Error: Unsupported texture color format for making normal map."));

    CPlainTexture* locked = new CPlainTexture(video::ECF_A8R8G8B8, 1, 1);
    locked->Lockable = false;
    Driver->makeColorKeyTexture(locked, video::SColor(0));
    Driver->makeNormalMapTexture(locked);
    EXPECT_TRUE(log.has("Could not lock texture for making color key channel."));
    EXPECT_TRUE(log.has("Could not lock texture for making normal map."));
    locked->drop();

    CPlainTexture* texture = new CPlainTexture(video::ECF_A8R8G8B8, 2, 2);
    texture->setPixel32(0, 0x00112233);
    Driver->makeColorKeyTexture(texture, core::position2d<s32>(5, 5));
    Driver->makeColorKeyTexture(texture, core::position2d<s32>(-1, 0));
    EXPECT_EQ(texture->pixel32(0), 0x00112233u);
    texture->drop();

    Driver->makeColorKeyTexture(nullptr, video::SColor(0));
    Driver->makeNormalMapTexture(nullptr);
}

TEST_F(TextureCacheTest, NormalMapOfAFlatHeightMapPointsStraightUp)
{
    CPlainTexture* texture = new CPlainTexture(video::ECF_A8R8G8B8, 4, 3);
    for (u32 i = 0; i < 12; ++i)
        texture->setPixel32(i, 0xFF500000 | i);
    Driver->makeNormalMapTexture(texture, 3.f);
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(texture->pixel32(i), 0x507F7FFFu) << i;
    EXPECT_EQ(texture->Regenerated, 1);
    texture->drop();
}

TEST_F(TextureCacheTest, NormalMapTiltsAwayFromHigherNeighbours)
{
    // Heights rise along x: the normal leans towards -x, so red drops below the middle.
    CPlainTexture* texture = new CPlainTexture(video::ECF_A8R8G8B8, 4, 1);
    for (u32 i = 0; i < 4; ++i)
        texture->setPixel32(i, (40u * i) << 16);
    Driver->makeNormalMapTexture(texture, 1.f);
    const u32 inner = texture->pixel32(1);
    EXPECT_EQ(inner >> 24, 40u);          // alpha keeps the height
    EXPECT_LT((inner >> 16) & 0xFF, 127u); // red: x component
    EXPECT_EQ((inner >> 8) & 0xFF, 127u);  // green: z component, flat along z
    texture->drop();
}

} // namespace
} // namespace testing
} // namespace tarn
