// The scene document's file layout: the 12-byte header and the 16-bit chunk tags. Every
// chunk is a u16 tag, a u32 content size and that many content bytes, little-endian.
#ifndef PLAYER_DOCUMENT_E_DOCUMENT_CHUNK_H
#define PLAYER_DOCUMENT_E_DOCUMENT_CHUNK_H

#include "engine/core/tarnTypes.h"

// Tag 7 and the values between 38 and 1002 are not used.
enum E_DOCUMENT_CHUNK : tarn::u16
{
    EDC_DOCUMENT = 1,
    EDC_SCENE = 2,
    EDC_HOTSPOT_DATA = 3,
    EDC_HOTSPOT_GOTO_SCENE = 4,
    EDC_HOTSPOT_OPEN_WEBSITE = 5,
    EDC_HOTSPOT_JSCRIPT = 6,
    EDC_SCENE_NODES = 8,
    EDC_NODE = 9,
    EDC_NODE_DATA = 10,
    EDC_MATERIAL = 11,
    EDC_EMBEDDED_FILES = 12,
    EDC_EMBEDDED_FILE = 13,
    EDC_MESH = 14,
    EDC_MESH_BUFFER = 15,
    EDC_INDICES = 16,
    EDC_VERTICES_STANDARD = 17,
    EDC_VERTICES_2TCOORDS = 18,
    EDC_VERTICES_TANGENTS = 19,
    EDC_PUBLISH_SETTINGS = 20,
    EDC_PUBLISH_WINDOW_D3D = 21,
    EDC_PUBLISH_VIEW_IMAGE = 22,
    EDC_CLOSING_VALUE = 23,
    EDC_SCENE_SETTINGS = 24,
    EDC_BEHAVIOUR = 25,
    EDC_SCENE_HEADER = 26,
    EDC_MESH_FILE_NAME = 27,
    EDC_DOCUMENT_SCRIPT = 28,
    EDC_ACTION_HANDLER = 29,
    EDC_ACTION = 30,
    EDC_METADATA = 31,
    EDC_METADATA_ENTRY = 32,
    EDC_SKIN_JOINT = 33,
    EDC_SKIN_ANIMATION = 34,
    EDC_PUBLISH_VIEW_TEXT = 35,
    EDC_PUBLISH_WINDOW_GL = 36,
    EDC_PUBLISH_LOADING = 37,
    EDC_PUBLISH_APP_PACKAGE = 38,
    EDC_PANORAMA_SEGMENTS = 1002,
    EDC_START_SCENE = 1004,
    EDC_PANORAMA_VIEW = 1005,
    EDC_PANORAMA_TEXTURE = 1006,
    EDC_SCENE_CAMERA_DEFAULTS = 1007
};

// Kinds of embedded files (bits of an embedded file's flags).
enum E_EMBEDDED_FILE_FLAG
{
    EEFF_TEXTURE = 1,
    EEFF_SOUND = 2,
    EEFF_SKINNED_MESH = 4
};

// Bytes of a chunk header: the tag and the content size.
const tarn::u32 DOCUMENT_CHUNK_HEADER_SIZE = 6;

// The magic "qelt"; documents spelled "qelT" are read alike.
const tarn::c8 DOCUMENT_MAGIC[4] = {'q', 'e', 'l', 't'};
const tarn::c8 DOCUMENT_MAGIC_CAPITAL_T[4] = {'q', 'e', 'l', 'T'};

// The format version this player reads, four ASCII characters.
const tarn::c8 DOCUMENT_VERSION[4] = {'0', '4', '0', '2'};

// 1 when a document of this version is newer than the player, else 0. The characters are
// compared as signed bytes from the first on, so a first byte of 0x80 or more counts as
// older.
tarn::s32 checkVersion(const tarn::c8 version[4]);

#endif // PLAYER_DOCUMENT_E_DOCUMENT_CHUNK_H
