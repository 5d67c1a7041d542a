// A pseudo-terminal as the tests of the built program see it: the master
// side, where the test types and reads all the program writes, and the slave
// side, kept open by the test so that it can read the terminal's modes at
// any time, also after the program has gone. Also the texts the program
// shows at its reads and its escape sequences.
//
// Every wait reads the terminal with poll() up to a deadline; nothing relies
// on sleeping. Before a key is typed the tests wait until the program has put
// the terminal in its key mode, since a key typed earlier would be echoed by
// the terminal itself; before a line is typed, until it is in line mode, since
// a line typed earlier would not be echoed.
#pragma once

#include <termios.h>

#include <functional>
#include <string>
#include <string_view>

#include "common/deadline.h"

namespace nbl::test {

inline const std::string kIntroQuestion =
    "CONTINUE INTRODUCTION?  Type 'Y' to continue or 'N' to begin inputs: ";
inline const std::string kPrintOutputs = "==>> TYPE ANY CHARACTER TO PRINT OUTPUTS";
inline const std::string kAnotherRun = ">>>>**** ANOTHER RUN (Y or N)? ";
inline const std::string kBeginInputs = "==>> TYPE ANY CHARACTER TO BEGIN INPUTS";
inline const std::string kDiameterPrompt = "Projectile Diameter (Inches): ";

// The prompts of a run with no covering, in the order they are asked.
inline const char* const kEntryPrompts[] = {
    "Projectile Diameter (Inches): ",
    "Projectile Total Weight (Pounds): ",
    "Plate Thickness (Inches): ",
    "Plate Quality Factor (Dimensionless): ",
    "Percent Elongation of Armor Metal Used (Range Allowed 15-25): ",
    "Obliquity Angle ('OB' = 0 = Right Angles) (Degrees) (80 Deg Maximum): ",
    "Percent Windscreen Weight (0-25): ",
    "Percent Hood Weight (0-50): ",
    "Percent AP Cap Weight (0-50): ",
    "Non-M79 Bare-Nosed NBL (Ft/Sec; 3500 Maximum): ",
    "Striking Velocity (Ft/Sec) (3500 Maximum): ",
};

inline const std::string kColours = "\x1b[95m\x1b[44m";
inline const std::string kClear = "\x1b[2J\x1b[H";
inline const std::string kReset = "\x1b[0m";

inline constexpr std::size_t npos = std::string::npos;

bool KeyMode(const termios& t);
bool LineMode(const termios& t);
// The differences between two sets of terminal modes, as text; empty when
// they are equal.
std::string ModeDifferences(const termios& a, const termios& b);

class TerminalScreen {
 public:
  // A new pseudo-terminal of the given size; `modes` are its modes
  // (nullptr: the system's defaults).
  TerminalScreen(unsigned short rows, unsigned short columns, const termios* modes = nullptr);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // The slave side, for a child to make its terminal (a copy of it).
  int Slave() const { return slave_; }

  // Everything the program has written so far (line ends as the terminal
  // sends them: "\r\n").
  const std::string& Output() const { return out_; }
  // The terminal's modes when it was opened, and now.
  const termios& ModesBefore() const { return before_; }
  termios Modes() const;

  // Reads the output until `text` appears at or after `from`; returns the
  // position just after it, or npos when it does not come in time.
  std::size_t WaitFor(std::string_view text, std::size_t from = 0);
  // Waits until the terminal's modes satisfy `holds` (reading the output
  // meanwhile); false when they do not in time.
  bool WaitForModes(const std::function<bool(const termios&)>& holds);
  // Waits for the text, then until the terminal is in key mode (line mode),
  // so that keys (a line) typed next reach the program as typed. Returns the
  // position just after the text, or npos.
  std::size_t WaitForKeyRead(std::string_view text, std::size_t from = 0);
  std::size_t WaitForLineRead(std::string_view text, std::size_t from = 0);

  // Types the keys.
  void Type(std::string_view keys);

  // Appends what the terminal has to say within timeoutMs; false when
  // nothing came.
  bool ReadSome(int timeoutMs);

  // Once the program has ended: reads until all of its output has arrived.
  bool CollectTheRest();

 private:
  int master_ = -1;
  int slave_ = -1;
  termios before_{};
  std::string out_;
};

}  // namespace nbl::test
