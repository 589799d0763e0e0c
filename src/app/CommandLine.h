#pragma once
// The program's options. Parsing never exits: errors come back as one line naming the option.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/UiAutomation.h"
#include "engine/render/RenderQuality.h"
#include "engine/services/AdService.h"

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames;    // stop after this many frames
    std::optional<double> seconds; // stop after this much frame time
    std::optional<std::string> dataDir;
    std::optional<std::string> scene;
    std::optional<std::string> decreasePieces;    // a block-set file to thin, instead of playing
    std::optional<std::string> importVox;         // a .vox file to turn into the block set --out
    std::optional<std::string> out;               // with --import-vox: the block-set file written
    std::optional<float> pieceSize;               // with --import-vox: a piece's edge in metres
    bool blocksByPalette = false;                 // with --import-vox: a block per palette row
    std::optional<std::string> screenshot;        // the last frame as a PNG (windowed runs)
    std::optional<int> pieces;                    // pieces in the sandbox's block
    std::optional<std::string> blockSet;          // a registered block set shown in the sandbox instead
    std::optional<int> material;                  // the sandbox's material type, 0 (Stone) to 5 (Platinum)
    std::optional<engine::RenderQuality> quality; // remembered in the settings store
    bool autoplay = false;                        // a plain player plays the levels
    std::optional<int> levels;                    // with --autoplay: stop after this many level ends
    std::optional<bool> buyUpgrades;              // with --autoplay: --buy cheapest (the default) or none
    bool buyBalls = false;                        // with --autoplay: --shop
    std::optional<int> buyUntilLevel;             // with --autoplay: the last level at which it buys
    std::optional<bool> physicsClusters;          // --physics-clusters on|off over physics/world.json
    std::optional<std::string> remoteConfig;      // the remote values, instead of the data directory's
    std::optional<engine::AdPolicy> ads;          // how ads end; by default none headless, panels in a window
    AutomationScript automation;                  // --press, --tap and --key, in command-line order
    std::optional<std::pair<int, int>> size;      // the window's size in points (headless: the screen's)
    std::optional<float> pixelRatio;              // pixels per point, as on a dense phone screen
    bool verbose = false;
    bool debug = false; // the debug tools: the console, the cheat keys and the FPS overlay
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line is good
};

// The error, when there is one, is one line: the values it quotes are escaped (EscapeForOneLine).
ParseResult ParseCommandLine(const std::vector<std::string>& args);
// `text` with every byte that could break the line or drive the terminal written as an escape:
// a backslash as \\, line ends and tabs as \n, \r, \t, other control bytes, C1 controls and
// bytes that are not UTF-8 as \xNN. Printable UTF-8 stays as it is.
std::string EscapeForOneLine(std::string_view text);
std::string HelpText();

} // namespace app
