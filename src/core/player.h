#pragma once
// The player's ship: a two-character team flown as one ship.

// Team set-up values shared by the front end, the play start and the boss challenge's team switch.
struct PlayerTeamValues {
    double hitRadius;
    double grazeRadius;
    double magnetRadius;
};
inline constexpr PlayerTeamValues kTeamAValues{0.3, 50.0, 80.0};
inline constexpr PlayerTeamValues kTeamBValues{0.75, 75.0, 120.0};

class PlayerManager {
  public:
    double x = 0.0, y = 0.0;
    int shipImage = 0;     // first character, drawn in normal movement
    int partnerImage = 0;  // second character, drawn while slow
    int sprite[6] = {};    // 0,1 hit-box marker; 2,3 options normal/slow; 4,5 team-A bomb sprites
    int pose = 0;          // 0 straight, 3 moving left, 4 moving right
    int tiltRightFrames = 0, tiltLeftFrames = 0;
    bool teamB = false;
    double hitRadius = 0.0;
    double grazeRadius = 0.0;
    double magnetRadius = 0.0;
    int stateFrames = 0;  // hit window, death sequence and invincibility
    int bombFrame = 0;
    int blinkFrame = 0;
    int shipFrame = 0, shipAnimStep = 0;
    double optionAngle = 0.0;  // degrees
    int markerFrame = 0;
    int fireFrame = 0;
    double shotCycle = 0.0;
    double bombShrink = 0.0, bombCycle = 0.0;
    bool slow = false;
    bool invincible = false;
    bool hit = false;
    bool dying = false;
    bool bombing = false;
    bool noSlow = false;
    bool forceSlow = false;
    bool invertSlow = false;
    bool hittable = true;
    bool shotEnabled = true;
    bool visible = true;
    double bombBox[8] = {};  // (left, top), (right, top), (left, bottom), (right, bottom)
    int summonState = 0;     // 0 none, 1 just called (absorbs a hit), 2 out
    double normalSpeed[4] = {-5.0, 5.0, -5.0, 5.0};  // up, down, left, right
    double slowSpeed[4] = {-2.0, 2.0, -2.0, 2.0};
    int bombGauge = 0, bombRefillDelay = 0;

    // Play start: position, flags and counters; in the boss challenge also the team of the first set.
    void reset();
    // Radii, magnet radius and speed tables of a team; with images also the character sheets (and, for
    // team A, the option and bomb cells).
    void setTeam(bool teamB, bool withImages);
    // Team switch between boss-challenge sets.
    void setTeamB(bool v) { teamB = v; }
    void setOptionOffsets(double n0, double n1, double n2, double n3, double s0, double s1, double s2,
                          double s3);
    void setHitRadius(double v) { hitRadius = v; }
    void setGrazeRadius(double v) { grazeRadius = v; }
    void setMagnetRadius(double v) { magnetRadius = v; }
    void setBodySheets(int first, int second) {
        shipImage = first;
        partnerImage = second;
    }
    // Carve the option cells into sprites 2 and 3, the bomb cells into 4 and 5. The cells carved before
    // are released first, so switching teams every set does not pile up handles.
    void cutOptionSprites(int image);
    void cutPairSprites(int image);

    void update();
    void fire();
    void updateBomb();
    void drawShip();
    void drawOptions();
    void drawBomb();

    // Team-A bomb orbit point for the sprite at angle `degrees` (single precision, as drawn and fired).
    static void orbitPoint(int degrees, float& px, float& py);

    double getX() const { return x; }
    double getY() const { return y; }
    void setX(double v) { x = v; }
    void setY(double v) { y = v; }
    bool isDying() const { return dying; }
    bool isInvincible() const { return invincible; }
    bool isHit() const { return hit; }
    bool isBombing() const { return bombing; }
    void setHit(bool v) { hit = v; }
    void setHittable(bool v) { hittable = v; }
    void setForceSlow(bool v) { forceSlow = v; }
    void setNoSlow(bool v) { noSlow = v; }
    void setInvertSlow(bool v) { invertSlow = v; }
    void setSummonState(int v) { summonState = v; }
    double getHitRadius() const { return hitRadius; }
    // Callers pass 0 to 5; anything else answers 0 rather than reading past the array.
    int getSpriteHandle(int i) const { return i >= 0 && i < 6 ? sprite[i] : 0; }

    void setMarkerImages(int first, int second) {
        sprite[0] = first;
        sprite[1] = second;
    }

  private:
    int carved_[4] = {};  // the cells this object carved itself (sprites 2..5), released when replaced
    void updateNormal();
    void updateMissWindow();
    void updateDeath();
};

extern PlayerManager playerManager;

// A miss from anything but a bullet or laser: "MISS" and a pending hit, only while the ship can be hit.
void givePlayerMiss();
