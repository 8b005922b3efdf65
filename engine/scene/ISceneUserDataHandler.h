// Lets the caller of saveScene and loadScene keep data of its own with each node of a scene
// file, and tells it of each node read.
#ifndef TARN_SCENE_I_SCENE_USER_DATA_HANDLER_H
#define TARN_SCENE_I_SCENE_USER_DATA_HANDLER_H

namespace tarn {
namespace io {
class IAttributes;
} // namespace io
namespace scene {

class ISceneNode;

class ISceneUserDataHandler
{
public:
    virtual ~ISceneUserDataHandler() {}

    // After the node's element was read completely.
    virtual void nodeCreated(ISceneNode* node) = 0;
    // The node's "userData" block.
    virtual void readUserData(ISceneNode* node, io::IAttributes* userData) = 0;
    // The block to store as the node's "userData", dropped by the writer; null for none.
    virtual io::IAttributes* writeUserData(ISceneNode* node) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SCENE_USER_DATA_HANDLER_H
