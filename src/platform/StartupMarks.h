#pragma once
// The moments a start passes, for the start-up benchmark (tools/bench/startup_bench.cpp), which
// prints them as a table of phases. Kept only when the benchmark asks: the environment variable
// PELLARINE_STARTUP_MARKS is set and the program was given a standard output handle (the
// benchmark's pipe). They go to that handle alone, as one line of performance-counter readings;
// the program opens nothing for them and does nothing else differently. Without both, every call
// here returns at once (the variable is read once).

namespace pellarine::win32 {

// In the order a start passes them; each mark is the moment its phase ended.
enum class StartupPhase {
    WinMain,            // the process started, up to the first line of the entry point
    SingleInstance,     // the system folder for libraries, the services, the instance lock
    LanguageFile,       // the program folder, Language.ini read, the Uru folders looked up
    WindowAndControls,  // the main window and the first page's controls made, the window's load step
    GameDiscovery,      // the games' folders and languages found, put into the window
    FirstPaint,         // the window shown and painted
};
inline constexpr int kStartupPhaseCount = 6;

// The environment variable the benchmark sets.
inline constexpr wchar_t kStartupMarksVariable[] = L"PELLARINE_STARTUP_MARKS";
// The line starts with this, then the counter's frequency, one reading per phase and the counter
// ticks spent making fonts and loading pictures within the phases.
inline constexpr char kStartupMarksTag[] = "pellarine-startup-marks";

// Notes that `phase` ended now. After the last phase the line is written.
void MarkStartupPhase(StartupPhase phase);

// The time from making it to its end counts as making fonts and loading pictures.
class FontsAndPicturesTime {
public:
    FontsAndPicturesTime();
    ~FontsAndPicturesTime();
    FontsAndPicturesTime(const FontsAndPicturesTime&) = delete;
    FontsAndPicturesTime& operator=(const FontsAndPicturesTime&) = delete;

private:
    long long start_ = 0;  // 0: not kept
};

}  // namespace pellarine::win32
