// The document reader's creators of the authored node types, each with the constructor
// arguments the reader gives that type.
#ifndef PLAYER_NODES_QUELT_NODE_CREATORS_H
#define PLAYER_NODES_QUELT_NODE_CREATORS_H

#include "player/document/SQueltCreationTable.h"

tarn::scene::ISceneNode* createQueltMeshSceneNode(const SQueltNodeCreation& creation,
                                                  IQueltSerializationSupport*& serialization);
tarn::scene::ISceneNode* createQueltCameraSceneNode(const SQueltNodeCreation& creation,
                                                    IQueltSerializationSupport*& serialization);
tarn::scene::ISceneNode* createQueltLightSceneNode(const SQueltNodeCreation& creation,
                                                   IQueltSerializationSupport*& serialization);
tarn::scene::ISceneNode* createQueltDummyTransformationSceneNode(const SQueltNodeCreation& creation,
                                                                 IQueltSerializationSupport*& serialization);
// The mesh node of a panorama scene's reset: mesh becomes its generated mesh.
tarn::scene::ISceneNode* createQueltGeneratedMeshNode(tarn::scene::ISceneNode* parent,
                                                      tarn::scene::ISceneManager* sceneManager,
                                                      tarn::scene::SMesh* mesh);
tarn::scene::ISceneNode* createQuelt2DOverlayNode(const SQueltNodeCreation& creation,
                                                  IQueltSerializationSupport*& serialization);
tarn::scene::ISceneNode* createQueltHotspotNode(const SQueltNodeCreation& creation,
                                                IQueltSerializationSupport*& serialization);
tarn::scene::ISceneNode* createQuelt2DMobileInputNode(const SQueltNodeCreation& creation,
                                                      IQueltSerializationSupport*& serialization);
tarn::scene::ISceneNode* createQueltSkyBoxSceneNode(const SQueltNodeCreation& creation,
                                                    IQueltSerializationSupport*& serialization);
tarn::scene::ISceneNode* createQueltBillboardSceneNode(const SQueltNodeCreation& creation,
                                                       IQueltSerializationSupport*& serialization);
tarn::scene::ISceneNode* createQueltPathSceneNode(const SQueltNodeCreation& creation,
                                                  IQueltSerializationSupport*& serialization);
// At the origin, then moved to the stored position.
tarn::scene::ISceneNode* createQuelt3DSoundSceneNode(const SQueltNodeCreation& creation,
                                                     IQueltSerializationSupport*& serialization);
tarn::scene::ISceneNode* createQueltParticleSystemSceneNode(const SQueltNodeCreation& creation,
                                                            IQueltSerializationSupport*& serialization);
// At the origin, then moved to the stored position.
tarn::scene::ISceneNode* createQueltAnimatedMeshSceneNode(const SQueltNodeCreation& creation,
                                                          IQueltSerializationSupport*& serialization);

#endif // PLAYER_NODES_QUELT_NODE_CREATORS_H
