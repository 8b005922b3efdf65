#include "game/GameProgram.h"

#include "game/GameGl.h"
#include "game/GamePath.h"
#include "game/ScoreFile.h"

const char* const SCORE_FILE_NAME = "score.txt";

namespace
{

const uint32_t OUTPUT_RATE = 44100;
const int DEFAULT_DEVICE = -1;

// A refused picture is ignored; one that exists but cannot be read ends the program.
void loadPicture(const SGameProgram& game, TgaTexture& texture, const char* name)
{
    std::string ioFault;
    if (!LoadTgaTexture(texture, ResolveGamePath(name, game.programFolder), ioFault) && !ioFault.empty())
        EndWithErrorReport(ioFault);
}

HSTREAM createStream(const SGameProgram& game, const char* name)
{
    return BASS_StreamCreateFile(false, ResolveGamePath(name, game.programFolder).c_str(), 0, 0, 0);
}

// The library may already be open from an earlier set-up; every result may fail silently.
void setUpSounds(SGameProgram& game)
{
    BASS_Init(DEFAULT_DEVICE, OUTPUT_RATE, 0, nullptr, nullptr);
    for (HSTREAM& shot : game.sounds.shot)
        shot = createStream(game, "sound\\Blast.wav");
    game.sounds.explosion = createStream(game, "sound\\Explosion.wav");
}

} // end anonymous namespace

void SGameSounds::playShot()
{
    BASS_ChannelPlay(shot[0], false);
}

void SGameSounds::playExplosion()
{
    BASS_ChannelPlay(explosion, false);
}

void SetupGame(SGameProgram& game)
{
    std::string fault;
    if (!ReadScoreFile(SCORE_FILE_NAME, game.state.bestScores, fault))
        EndWithErrorReport(fault);
    game.rateTimeBase = PlatformTickCount();
    game.frameCounter = 0;
    BuildFont(game.font);
    ResetTurret(game.state);

    loadPicture(game, game.pictures.background, "picture\\background.tga");
    loadPicture(game, game.pictures.turret, "picture\\turret.tga");
    loadPicture(game, game.pictures.body, "picture\\poop.tga");
    loadPicture(game, game.pictures.enemy, "picture\\enemy.tga");
    loadPicture(game, game.font.picture, "picture\\font.tga");

    setUpSounds(game);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
