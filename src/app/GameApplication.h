#pragma once

#include "engine/platform/Application.h"

// The application object: it sets up every core service at launch, in a fixed order, and carries
// the director, the music and a running stage through the background and back.
class GameApplication : public eng::Application {
  public:
    static GameApplication& shared();
    ~GameApplication() override;

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;

    // Pauses the director and stops its animation loop.
    static void stopAll();
    // Starts the animation loop and resumes the director.
    static void resumeAll();
    // Refreshes the remote settings.
    void detectServerData();

    bool isLaunched() const { return launched_; }
    // The process's run is over: a later launch (a new playtest session, a Java host's init after
    // destroy) starts afresh, as the next process would.
    void end();

  private:
    bool launched_ = false;
};
