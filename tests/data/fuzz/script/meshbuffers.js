var m = vqbGetSceneNodeFromName('mesh'), e = vqbGetSceneNodeFromName('eye');
vqbGetSceneNodeMeshBufferCount(m); vqbGetSceneNodeMeshBufferCount(e); vqbAddMeshBuffer(m); vqbAddMeshBuffer(e);
vqbAddMeshBufferIndex(m, 1, 0);
for (var i = 0; i < 3; ++i) vqbAddMeshBufferVertex(m, 1, new vector3d(i, i * 2, -i));
vqbAddMeshBufferIndex(m, 1, 0); vqbAddMeshBufferIndex(m, 1, 65535); vqbAddMeshBufferIndex(m, 0, 1);
vqbSetMeshBufferIndexValue(m, 1, 0, 65537); vqbSetMeshBufferIndexValue(m, 1, 9, 1);
vqbGetMeshBufferIndexValue(m, 1, 0); vqbGetMeshBufferIndexValue(m, 1, -1);
vqbGetMeshBufferVertexCount(m, 1); vqbGetMeshBufferIndexCount(m, 7);
vqbSetMeshBufferVertexPosition(m, 1, 2, new vector3d(1, 2, 3)); vqbGetMeshBufferVertexPosition(m, 1, 3);
vqbSetMeshBufferVertexTextureCoord(m, 1, 0, new vector3d(0.5, 1, 0)); vqbGetMeshBufferVertexTextureCoord(m, 1, 0);
vqbSetMeshBufferVertexNormal(m, 1, 1, new vector3d(0, 1, 0)); vqbGetMeshBufferVertexNormal(m, 1, 1);
vqbSetMeshBufferVertexColor(m, 1, 0, -1); vqbGetMeshBufferVertexColor(m, 1, 0); vqbSetMeshBufferVertexColor(m, 1, 5, 3);
vqbUpdateSceneNodeBoundingBox(m); vqbUpdateSceneNodeBoundingBox(e);
vqbRemoveMeshBuffer(m, 5); vqbRemoveMeshBuffer(m, 0); vqbGetMeshBufferVertexCount(m, 0, 1);
function main(k) { vqbAddMeshBufferVertex(m, k || 0, new vector3d(k, k, k)); vqbGetMeshBufferVertexColor(m, 0, k || 0); }
