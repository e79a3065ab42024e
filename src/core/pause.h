#pragma once
// The pause and game-over menu over the frozen play, and the ways out of a play.

class PauseManager {
  public:
    int gearImage = 0;
    bool paused = false;
    bool stopped = false;
    bool resuming = false;
    int menuLevel = 0;     // 0 main menu, 1 yes/no confirmation
    int chosenAction = 0;  // what "はい" runs: 1 return to the title, 2 restart
    int decideLockFrames = 0;
    bool decideLock = false;
    int moveLockFrames = 0;
    bool moveLock = false;
    int cursor = 0;
    int fade = 0;  // 0..16, panel alpha 8 x fade
    int frame = 0;
    bool pauseBlocked = false;

    bool isPaused() const { return paused; }
    bool isStopped() const { return stopped; }
    void stop() { stopped = true; }
    void setPauseBlocked(bool v) { pauseBlocked = v; }

    // Play start: everything but the gear picture and the panel frame counter.
    void resetForPlay(bool practice);
    void update();
    void resumeMusic();
    void draw();

  private:
    void backToMainMenu();
    void startResume();
    // Returns true once the play has been left in this call.
    bool returnToTitle();
    void restart(bool quick);
    void writePlayRecord();
};

extern PauseManager pauseManager;

// Tells whether the play was left (title or restart) in the current gameplay update, so the rest of the
// frame's work stops at once.
bool playWasLeft();
