// Type ids of the behaviours: the animator types that documents store before each
// behaviour's payload. Engine animators use 0 to 10.
#ifndef PLAYER_BEHAVIOURS_E_BEHAVIOR_TYPE_H
#define PLAYER_BEHAVIOURS_E_BEHAVIOR_TYPE_H

namespace tarn {
namespace scene {

enum E_BEHAVIOR_TYPE
{
    EBT_ROTATION = 100,
    EBT_FLY_STRAIGHT = 101,
    EBT_FLY_CIRCLE = 102,
    EBT_COLLISION_RESPONSE = 103,
    EBT_CAMERA_FPS = 104,
    EBT_CAMERA_MODEL_VIEWER = 105,
    EBT_FOLLOW_PATH = 106,
    EBT_ON_CLICK = 107,
    EBT_ON_PROXIMITY = 108,
    EBT_ANIMATE_TEXTURES = 109,
    EBT_ON_MOUSE_MOVE = 110,
    EBT_TIMER = 111,
    EBT_ON_KEY_PRESS = 112,
    EBT_GAME_AI = 113,
    EBT_THIRD_PERSON_CAMERA = 114,
    EBT_KEYBOARD_CONTROLLED = 115,
    EBT_ON_FIRST_FRAME = 116
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_E_BEHAVIOR_TYPE_H
