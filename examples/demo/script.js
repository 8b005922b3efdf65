// Turns the spinner a little every frame while the garden plays; prints keys to the log
// ("-debug" shows it).
var turn = 0;
function demoFrame() {
    var spinner = vqbGetSceneNodeFromName('spinner');
    if (!spinner)
        return;
    turn = (turn + 3) % 360;
    vqbSetSceneNodeProperty(spinner, 'Rotation', new vector3d(0, turn, 0));
}
function demoKeyDown(key) {
    print('key down: ' + key);
}
function demoKeyUp(key) {
    print('key up: ' + key);
}
vqbRegisterOnFrameEvent('demoFrame');
vqbRegisterKeyDownEvent('demoKeyDown');
vqbRegisterKeyUpEvent('demoKeyUp');
print('Welcome to the demo. Keys pressed show here.');
