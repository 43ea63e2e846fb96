#pragma once

namespace jiffy {

// The game as the fronts see it: launched once, sent to the background and brought back.
// Every front (desktop, Java host, playtest) calls exactly these.
class Application {
  public:
    static Application& shared();

    // Builds the first screen and starts the music. The engine's runtime (package, store, audio)
    // is already up.
    void launch();
    // The app is hidden: the director stops (paused, no drawing) and the music pauses.
    void enterBackground();
    // The app is back: drawing and logic resume, and so does the music.
    void enterForeground();

    bool isLaunched() const { return launched_; }

  private:
    bool launched_ = false;
};

}  // namespace jiffy
