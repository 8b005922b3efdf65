#include <gtest/gtest.h>

#include "engine/io/CAttributeImpl.h"
#include "engine/io/CAttributes.h"
#include "engine/io/ITarnXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "tests/engine/video/driverTestHelpers.h"

namespace tarn {
namespace testing {
namespace {

class TextureAttributeTest : public NullDriverFixture
{
protected:
    // A texture file on disk, loaded into the cache.
    video::ITexture* loadedTexture(const std::string& name)
    {
        Folder.write(name, imageFile("bmp", 2, 2));
        return Driver->getTexture(Folder.file(name).c_str());
    }

    CScratchFolder Folder;
};

TEST_F(TextureAttributeTest, SetsGrabTheDriverWhileTheyLive)
{
    const s32 before = Driver->getReferenceCount();
    io::IAttributes* set = new io::CAttributes(Driver);
    set->addTexture("t", nullptr);
    EXPECT_EQ(Driver->getReferenceCount(), before + 2); // the set and its texture attribute
    set->drop();
    EXPECT_EQ(Driver->getReferenceCount(), before);
}

TEST_F(TextureAttributeTest, TextsTurnIntoCachedTexturesAndBack)
{
    video::ITexture* texture = loadedTexture("wall.bmp");
    ASSERT_NE(texture, nullptr);
    io::IAttributes* set = new io::CAttributes(Driver);
    set->addTexture("Texture1", texture);
    const core::stringc text = set->getAttributeAsString("Texture1");
    EXPECT_STREQ(text.c_str(), texture->getName().c_str());

    set->addTexture("Texture2", nullptr);
    set->setAttribute("Texture2", text.c_str());
    // A text on an existing texture attribute goes through the driver's cache.
    EXPECT_EQ(set->getAttributeAsTexture("Texture2"), texture);
    EXPECT_EQ(Driver->getTextureCount(), 1u);

    set->setAttribute(1, "");
    EXPECT_EQ(set->getAttributeAsTexture(1), nullptr);
    set->drop();
}

TEST_F(TextureAttributeTest, NamesAreWrittenRelativeToTheTextureBaseDirectory)
{
    std::filesystem::create_directories(Folder.Path / "sub");
    video::ITexture* texture = loadedTexture("sub/rock.bmp");
    ASSERT_NE(texture, nullptr);
    io::CTextureAttribute attribute("t", texture, Driver);

    EXPECT_STREQ(attribute.getString().c_str(), texture->getName().c_str());
    Driver->setTextureBaseDirectory(texture->getName().subString(0, (s32)texture->getName().findLast('/')).c_str());
    EXPECT_STREQ(attribute.getString().c_str(), "rock.bmp");
    EXPECT_STREQ(core::stringc(attribute.getStringW()).c_str(), "rock.bmp");
}

TEST_F(TextureAttributeTest, UnknownNamesGiveNoTextureAndSetsWithoutDriverIgnoreTexts)
{
    CLogRecorder log;
    io::CTextureAttribute withDriver("t", nullptr, Driver);
    withDriver.setString(Folder.file("missing.bmp").c_str());
    EXPECT_EQ(withDriver.getTexture(), nullptr);
    EXPECT_EQ(withDriver.getString().size(), 0u);

    video::ITexture* texture = loadedTexture("kept.bmp");
    io::CTextureAttribute withoutDriver("t", texture, nullptr);
    withoutDriver.setString("");
    withoutDriver.setString(Folder.file("other.bmp").c_str());
    EXPECT_EQ(withoutDriver.getTexture(), texture);
}

TEST_F(TextureAttributeTest, TexturesSurviveAnXMLRoundTrip)
{
    video::ITexture* texture = loadedTexture("tile.bmp");
    io::IAttributes* out = FileSystem->createEmptyAttributes(Driver);
    out->addTexture("Texture1", texture);
    out->addTexture("Texture2", nullptr);

    CMemoryWriteFile* file = new CMemoryWriteFile("attributes.xml");
    io::IXMLWriter* writer = FileSystem->createXMLWriter(file);
    ASSERT_TRUE(out->write(writer, true));
    writer->drop();
    io::IReadFile* in = memoryFile(file->Data, "attributes.xml");
    file->drop();
    out->drop();

    // The cache is emptied first, so the texture is loaded again from its file.
    Driver->removeAllTextures();
    io::ITarnXMLReader<wchar_t, IReferenceCounted>* reader = FileSystem->createXMLReader(in);
    in->drop();
    io::IAttributes* back = FileSystem->createEmptyAttributes(Driver);
    ASSERT_TRUE(back->read(reader));
    reader->drop();

    ASSERT_EQ(back->getAttributeCount(), 2u);
    video::ITexture* reloaded = back->getAttributeAsTexture("Texture1");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded, Driver->getTextureByIndex(0));
    EXPECT_EQ(reloaded->getOriginalSize(), core::dimension2d<s32>(2, 2));
    EXPECT_EQ(back->getAttributeAsTexture("Texture2"), nullptr);
    back->drop();
}

} // namespace
} // namespace testing
} // namespace tarn
