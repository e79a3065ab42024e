// The whole game on the real GL backend (SDL's offscreen driver), started from a temporary folder of stand-in
// data the way the program starts: the layers joined as the entry point joins them, the colours, the private
// fonts, archive access, the kit, then the boot frame. Frames run through the program frame (runFrame) into a
// cleared back buffer; held input rows go straight into their pad slots, as the poll fills them after a key
// press (the offscreen window has no keyboard). The wall clock stands still and the millisecond clock moves a
// sixtieth of a second a frame, so a play seeds its random numbers and its movies play alike on every run. A
// generator that is not built, or a GL context that cannot be made, fails the test.
//
//   ASSERT_NO_FATAL_FAILURE(startGame(true));
//   press(RowShot);
//   frames(60);
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "frame/input_manager.h"
#include "support/tempgame.h"

class GlBackend;

class StandInGameTest : public ::testing::Test {
  protected:
    // packed: the data is packed into GAMEDATA.dat too, which the game then reads through its own reader, as
    // the run command sets it up. prepare runs once the data is written, before the boot frame.
    void startGame(bool packed, const std::function<void()>& prepare = {});
    void TearDown() override;

    // One program frame with the given rows held (all others released).
    void frame(std::initializer_list<int> rows = {});
    void frames(int n);
    // A press, then frames enough for the menus' move and decide locks to run out.
    void press(int row);
    // One pass of the frame loop as the program runs it, without its wait: the poll (window events, and the
    // keyboard as SDL reports it), the program frame, the present. False once the program would end.
    bool loopPass();

    TempGame game{false};
    GlBackend* gl = nullptr;

  private:
    int held_[kInputRows] = {};
};
