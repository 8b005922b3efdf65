// A loaded published document: its scenes in document order, the start scene, the script
// and the publish settings. Loading also registers the embedded textures, sounds and
// skinned meshes; one scene can later be read again from the same bytes.
#ifndef PLAYER_DOCUMENT_C_QUELT_DOCUMENT_H
#define PLAYER_DOCUMENT_C_QUELT_DOCUMENT_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "player/document/SPublishSettings.h"

#include <set>

class CQueltDeserializer;
class CQueltScene;
struct SPictureName;
struct SQueltCreationTable;

namespace tarn {
class TarnwickDevice;
namespace io {
class IReadFile;
} // namespace io
namespace scene {
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace tarn

namespace wavrel {
class ISoundEngine;
} // namespace wavrel

enum E_LOAD_RESULT
{
    ELR_OK = 0,
    ELR_TOO_NEW = 1,
    ELR_BAD_HEADER = 2,
    ELR_NO_FILE = 3,
    // reloadScene: the scene is null, not a 3D scene, or not found in the document.
    ELR_NO_SCENE = 4
};

class CQueltDocument : public tarn::IReferenceCounted
{
public:
    // Grabs the device and the sound engine when they are not null.
    CQueltDocument(tarn::TarnwickDevice* device, wavrel::ISoundEngine* soundEngine);
    ~CQueltDocument() override;

    // How the readers create authored nodes and behaviours; null (the default) creates none.
    void setCreationTable(const SQueltCreationTable* table) { CreationTable = table; }
    // Whether the readers keep a picture that cannot be loaded as an empty texture of its name
    // (CQueltDeserializer::setKeepsUnloadedPictures); false (the default) keeps none.
    void setKeepsUnloadedPictures(bool keep) { KeepsUnloadedPictures = keep; }
    // The array, when not null, gets every texture a reference names with its stored name
    // (CQueltDeserializer::setPictureNames); null (the default) gets none.
    void setPictureNames(tarn::core::array<SPictureName>* names) { PictureNames = names; }
    // What the readers keep of the stored roots' transforms, of nodes' behaviour chunks and of the
    // chunks the player passes over (CQueltDeserializer::setKeepsRootTransform,
    // setNodesWithoutOwnBehaviourChunks, setKeepsPassedOverChunks); by default nothing.
    void setKeepsRootTransform(bool keep) { KeepsRootTransform = keep; }
    void setKeepsPassedOverChunks(bool keep) { KeepsPassedOverChunks = keep; }
    void setNodesWithoutOwnBehaviourChunks(std::set<tarn::scene::ISceneNode*>* nodes)
    {
        NodesWithoutOwnBehaviourChunks = nodes;
    }

    // Reads the whole document; an E_LOAD_RESULT. A failed load keeps the scenes read so far.
    tarn::s32 load(tarn::io::IReadFile* file);
    // Reads the 3D scene again into a new scene manager; an E_LOAD_RESULT. The scene manager
    // is replaced only when the scene's chunk is found.
    tarn::s32 reloadScene(tarn::io::IReadFile* file, CQueltScene* scene);

    tarn::s32 getSceneCount() const { return static_cast<tarn::s32>(Scenes.size()); }
    // Null for an index out of range.
    CQueltScene* getScene(tarn::s32 index) const;
    CQueltScene* getStartScene() const { return getScene(StartSceneIndex); }
    tarn::s32 getStartSceneIndex() const { return StartSceneIndex; }
    // False when the document has no start scene chunk.
    bool namesStartScene() const { return StartSceneNamed; }
    // Set by a successful load that found a chunk running past the end of the file ("chunk
    // 12 from byte 40 runs to byte 150, past the end of the document at byte 100"); empty for
    // a whole document. What could be read is loaded all the same.
    const tarn::core::stringc& getDamage() const { return Damage; }

    const tarn::core::stringc& getScript() const { return Script; }
    void setScript(const tarn::core::stringc& text) { Script = text; }
    SPublishSettings& getPublishSettings() { return PublishSettings; }
    // The name of the file of the last successful load.
    const tarn::core::stringc& getFileName() const { return FileName; }

private:
    CQueltDeserializer* createReader(tarn::io::IReadFile* file);
    // Reads the header and opens the document chunk; an E_LOAD_RESULT.
    tarn::s32 openDocument(CQueltDeserializer& reader);
    // Reads the embedded files section that follows the document chunk, then starts over.
    void readEmbeddedFilesFirst(CQueltDeserializer& reader);
    void readEmbeddedFiles(CQueltDeserializer& reader);
    void readEmbeddedFile(CQueltDeserializer& reader, tarn::s32 entryEnd);
    bool addEmbeddedTexture(CQueltDeserializer& reader, const tarn::core::stringc& name, tarn::s32 size);
    bool addEmbeddedSound(CQueltDeserializer& reader, const tarn::core::stringc& name, tarn::s32 size);
    void addEmbeddedSkinnedMesh(CQueltDeserializer& reader, const tarn::core::stringc& name, tarn::s32 size);
    void readDocumentChunks(CQueltDeserializer& reader);
    void readScene(CQueltDeserializer& reader);
    // Finds the scene's chunk by its index among the scenes of known kind and reads it.
    tarn::s32 readSceneAgain(CQueltDeserializer& reader, CQueltScene* scene, tarn::s32 index);
    // A new scene manager for a scene, one reference for the caller; null without device.
    tarn::scene::ISceneManager* createSceneManager();

    tarn::core::stringc FileName;
    tarn::core::array<CQueltScene*> Scenes;
    tarn::s32 StartSceneIndex;
    bool StartSceneNamed;
    tarn::core::stringc Damage;
    SPublishSettings PublishSettings;
    tarn::core::stringc Script;
    tarn::TarnwickDevice* Device;
    wavrel::ISoundEngine* SoundEngine;
    const SQueltCreationTable* CreationTable;
    bool KeepsUnloadedPictures = false;
    tarn::core::array<SPictureName>* PictureNames = nullptr;
    bool KeepsRootTransform = false;
    bool KeepsPassedOverChunks = false;
    std::set<tarn::scene::ISceneNode*>* NodesWithoutOwnBehaviourChunks = nullptr;
};

#endif // PLAYER_DOCUMENT_C_QUELT_DOCUMENT_H
