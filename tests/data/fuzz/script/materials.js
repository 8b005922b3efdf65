var c = vqbGetSceneNodeFromName('cube');
vqbGetSceneNodeMaterialCount(c); vqbGetSceneNodeMaterialCount(7); vqbGetSceneNodeMaterialCount();
vqbGetSceneNodeMaterialProperty(c, 0, 'Diffuse'); vqbGetSceneNodeMaterialProperty(c, 0, 'Lighting');
vqbGetSceneNodeMaterialProperty(c, -1, 'Type'); vqbGetSceneNodeMaterialProperty(c, 0, 'Missing');
vqbSetSceneNodeMaterialProperty(c, 0, 'Wireframe', 'true'); vqbSetSceneNodeMaterialProperty(c, 0, 'Texture1', 'none.png');
vqbSetSceneNodeMaterialProperty(c, 1, 'Wireframe', 'true'); vqbSetSceneNodeMaterialProperty(null, 0, 'Wireframe');
vqbLoadTexture('none.png'); vqbLoadTexture(); vqbPlaySound('none.wav'); vqbPlaySound(1, 2);
vqbReadFileContent('none.txt'); vqbReadFileContent('caf\u00e9');
vqbWriteFileContent('none/none.txt', 'x'); vqbSetWorkingDirectory('.'); system('true');
