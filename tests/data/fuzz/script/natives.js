var b = vqbGetSceneNodeFromName('box');
var c = vqbGetChildSceneNode(b, 0);
vqbGetChildSceneNode(b, -1); vqbGetChildSceneNode(b, 9); vqbGetChildSceneNode(7, 0);
vqbGetSceneNodeChildCount(vqbGetRootSceneNode());
vqbGetSceneNodeType(c); vqbGetSceneNodeType(vqbGetSceneNodeFromName('eye'));
vqbSetSceneNodeProperty(c, 'Position', new vector3d(1, 2, 3));
vqbSetSceneNodeProperty(c, 'Position', 4, 5, 6);
vqbSetSceneNodeProperty(c, 'Name', 'x', 1, 2);
vqbSetSceneNodeProperty(c, 'Missing', 'x');
vqbGetSceneNodeProperty(c, 'Visible'); vqbGetSceneNodeProperty(c, 'Position'); vqbGetSceneNodeProperty(c);
vqbSetSceneNodePositionWithoutCollision(c, 1, 2, 3);
vqbSetSceneNodeAnimation(c, 'none'); vqbSetSceneNodeAnimationLoop(c, true); vqbSetSceneNodeAnimationSpeed(c, 5);
vqbRemoveSceneNode(c);
vqbGetSceneNodeType(c); vqbRemoveSceneNode(c); vqbRemoveSceneNode(b); vqbGetSceneNodeChildCount(b);
function main(k) { vqbGetChildSceneNode(vqbGetRootSceneNode(), k || 0); }
