#pragma once

// What the end of an arcade play tells the arcade run. The arcade screen implements it; in arcade
// mode it is the play host's parent, and the stage finds it there.
class ArcadeRun {
  public:
    virtual ~ArcadeRun() = default;
    // Records the grade (stars + 1) for the run's current tile; the stage number is informative.
    virtual void saveArcade(int stage, int grade) = 0;
    // Clears the live run after its last life.
    virtual void resetArcade() = 0;
};
