// One run of the game inside an engine: the process-wide set-up for a data folder (log file,
// preference store, random seed, resource and streaming-asset folders), the start scene built in
// the engine, and, when the session ends, everything undone again (the singletons first, while
// the engine their components live in still runs). The command line runs one session; the
// journey tests run several one after another on the same data folder, as a player restarting
// the game would.
#pragma once

#include <iosfwd>
#include <memory>

#include "app/GameApp.h"

class DataFolderLock;
class Engine;
class GameManager;

class GameSession {
public:
    /// Prepares the data folder and builds the start scene in `engine` (which must be the current
    /// one). Throws std::runtime_error, with a message for the player, when the folder cannot be
    /// made or a part of the start scene cannot be read; nothing stays set up then. Notes that do
    /// not stop the game (a log file that cannot be opened) go to `err`.
    GameSession(Engine& engine, const GameOptions& options, std::ostream& err);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    GameManager& Manager() const { return *_manager; }

private:
    static void Undo();
    GameManager* _manager = nullptr;
    std::unique_ptr<DataFolderLock> _lock;  // the last member: held until everything is undone
};
