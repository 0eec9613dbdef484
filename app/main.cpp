// tintrail: the game's executable.

#include "app/GameSession.h"
#include "platform/app/App.h"

int main(int argc, char** argv) { return platform::Main(argc, argv, tintrail::MakeGameHooks()); }
