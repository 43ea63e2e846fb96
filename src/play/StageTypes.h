#pragma once

// The numbers below are shared with stage code and handed to the result screen; never renumber.

// Where a stage's play stands.
enum GAME_STATUS : int {
    GAME_STATUS_START = 0,       // built, before the instruction card
    GAME_STATUS_TUTORIAL = 1,    // the scene is built; the instruction card shows
    GAME_STATUS_DEMO = 2,        // the control demonstration shows
    GAME_STATUS_COUNT_IN = 3,    // ready, go
    GAME_STATUS_READY = 4,       // an attempt was reset, or between rounds
    GAME_STATUS_PLAYING = 5,     // a round is live
    GAME_STATUS_PASSED = 6,      // the last round is done; grading follows
    GAME_STATUS_FAILED = 7,      // an instant fail runs, or the stage failed
    GAME_STATUS_NEW_RECORD = 8,  // the end of play found a first finish or a better score
};

// How a stage keeps and shows its score.
enum SCORE_MODE : int {
    SCORE_MODE_NONE = 0,          // no display; the stage shows its own
    SCORE_MODE_SECONDS = 1,       // seconds with hundredths, from the score timer
    SCORE_MODE_POINTS = 2,        // three digits of points
    SCORE_MODE_MILLISECONDS = 3,  // four digits of milliseconds, from the score timer
    SCORE_MODE_SECONDS_ALT = 4,   // shown exactly as seconds
};

// One round's verdict.
enum ROUND_RESULT : int {
    ROUND_RESULT_PERFECT = 0,
    ROUND_RESULT_GREAT = 1,
    ROUND_RESULT_GOOD = 2,
    ROUND_RESULT_OKAY = 3,
    ROUND_RESULT_BAD = 4,
};

// Developer switches: false at start, never saved; only a developer page flips them.
// FastPassMode: the card starts play at once and any touch passes with the MAX score.
extern bool FastPassMode;
// LeftFailRightPassMode: a touch ends the play with a score by its x, no star at the left to S at the right.
extern bool LeftFailRightPassMode;
// RunWithOutInstantFail: instant fails do nothing, as in arcade mode.
extern bool RunWithOutInstantFail;
// FixedStageMode: the play host always plays stage 25.
extern bool FixedStageMode;
