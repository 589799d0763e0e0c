/*
 * Turns the program's words into an Options value or one error message, and builds the help text.
 * A single table lists the options: it feeds the help and tells the parser which names exist and
 * which take a value. Parsing handles the words from left to right, stopping at the first error,
 * then checks the combinations of options once all words are read. The public entry point escapes
 * the resulting message, so the parser itself can quote raw input.
 */
#include "app/CommandLine.h"

#include "game/scenes/TestScene.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// A row's value field does two jobs: it is the placeholder shown in the help, and its being null
// or not decides whether the parser consumes a value.
struct OptionInfo {
    const char* name;
    const char* value; // null for a flag
    const char* help;
};

// The help prints rows in this order. A new row also needs a branch in ParseWords: without one the
// option would be accepted, its value consumed, and nothing stored.
constexpr OptionInfo OPTIONS[] = {
    {"--headless", nullptr, "run without a window, sound or GPU (tests, bots, benchmarks)"},
    {"--frames", "N", "stop after N frames"},
    {"--seconds", "S", "stop after S seconds of frame time"},
    {"--data-dir", "DIR",
     "keep saves in DIR (default $XDG_DATA_HOME/rubbledrop or ~/.local/share/rubbledrop)"},
    {"--scene", "NAME", "start in the scene NAME instead of the first one"},
    {"--screenshot", "FILE", "write the last frame the window showed to FILE as a PNG when the run ends"},
    {"--pieces", "N", "put N pieces in the sandbox's block (1 to 100000, default 4096)"},
    {"--blockset", "NAME", "show the level block set NAME (or its preview, NAMEDecoy) in the sandbox"},
    {"--material", "TYPE",
     "paint the sandbox's block set in material TYPE: Stone, Marble, Iron, Bronze, Gold or Platinum"},
    {"--quality", "LEVEL",
     "render quality low, medium or high, remembered for later runs (default high, medium on a "
     "software or weak GPU)"},
    {"--autoplay", nullptr,
     "a plain player plays: taps the block nearest the screen centre whenever a ball is ready, and "
     "prints one JSON line per level end"},
    {"--levels", "N", "with --autoplay: stop after N level ends (default 1)"},
    {"--buy", "POLICY",
     "with --autoplay: cheapest buys, before each level, the cheapest upgrade the coins afford until "
     "none is (the default); none buys nothing"},
    {"--buy-until", "LEVEL",
     "with --autoplay: buy upgrades (as --buy cheapest) up to level LEVEL only, and nothing after it"},
    {"--size", "WxH", "open the window W x H points large (headless: the screen's pixels; default 540x960)"},
    {"--pixel-ratio", "R", "R pixels per point (1 to 4, default 1), as on a dense phone screen"},
    {"--shop", nullptr,
     "with --autoplay: also buy, between levels, the cheapest common ball the coins afford once no "
     "upgrade is, and put it in use"},
    {"--remote-config", "FILE",
     "read the remote values from FILE instead of remote-config.json in the data directory"},
    {"--ads", "POLICY",
     "how ads end: finish, skip or fail decide every rewarded video's result, none fills no ad (the "
     "default with --headless), panel shows each ad as a panel with a countdown (the default in a window)"},
    {"--press", "NAME@FRAME", "press the UI button whose object is named NAME at frame FRAME (repeatable)"},
    {"--tap", "X,Y@FRAME", "tap the screen point X,Y (pixels from the top-left) at frame FRAME (repeatable)"},
    {"--key", "KEY@FRAME", "press the key KEY (SDL names: F1, D, Escape, ...) at frame FRAME (repeatable)"},
    {"--verbose", nullptr, "print the game's debug lines (and, in a window, frame times) to standard error"},
    {"--debug", nullptr,
     "turn the debug tools on: F1 or ` opens the debug-options console, D, A and R load the next, "
     "previous or same level, and the console's switch shows the FPS"},
    {"--physics-clusters", "on|off",
     "off gives every freed piece its own body from the start instead of moving pieces that move "
     "alike as one (the default, on, comes from physics/world.json)"},
    {"--decrease-pieces", "FILE",
     "thin the hidden inner pieces of the block set FILE, write it back and exit"},
    {"--import-vox", "FILE",
     "turn the MagicaVoxel file FILE into the block set --out names (a block per model, a piece per "
     "voxel, its colour as the piece's shade) and exit"},
    {"--out", "SET.json",
     "with --import-vox: the block-set file to write (listed in the blocksets.json beside it)"},
    {"--piece-size", "S", "with --import-vox: a piece's edge in metres (default 0.2)"},
    {"--blocks", "GROUPING",
     "with --import-vox: model makes a block of each model (the default), palette one of each row of "
     "eight palette colours"},
    {"--help", nullptr, "show this help and exit"},
};

// Matches the whole name, dashes included, so abbreviations are unknown options. The pointer
// refers to the constant table and stays valid; null means no such option.
const OptionInfo* FindOption(const std::string& name) {
    for (const auto& o : OPTIONS) {
        if (name == o.name) {
            return &o;
        }
    }
    return nullptr;
}

} // namespace

std::string HelpText() {
    std::string text = "usage: rubbledrop [options]\n\nRubble Drop: tap to drop heavy balls and break the "
                       "blocks.\n\noptions:\n";
    for (const auto& o : OPTIONS) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        // Pads to column 22, but keeps at least two spaces after a longer entry: "  --frames N"
        // has 12 characters and grows to 22, while "  --physics-clusters on|off" has 27 and grows
        // to 29.
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        text += left + o.help + "\n";
    }
    return text;
}

std::string EscapeForOneLine(std::string_view text) {
    std::string out;
    // Writes one byte as \x and two digits, high half first: 0x1b becomes \x1b. Taking an unsigned
    // char keeps both table indexes within 0 to 15.
    const auto hex = [&out](unsigned char c) {
        static constexpr char DIGITS[] = "0123456789abcdef";
        out += "\\x";
        out += DIGITS[c >> 4];
        out += DIGITS[c & 0xf];
    };
    // The loop header has no increment because a step is either one byte, at the bottom of the
    // body, or a whole UTF-8 sequence.
    for (std::size_t i = 0; i < text.size();) {
        // Plain char may be signed, and bytes from 0x80 up would then be negative and land in the
        // control-character branch below.
        const auto c = static_cast<unsigned char>(text[i]);
        // Doubling the backslash keeps the output unambiguous: a typed backslash followed by n
        // comes out as \\n, a real line end as \n.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            hex(c);
        } else if (c >= 0x80) {
            // A whole UTF-8 sequence of a printable character stays; anything else is bytes.
            const std::size_t length = c >= 0xf0 && c < 0xf5   ? 4
                                       : c >= 0xe0             ? 3
                                       : c >= 0xc2 && c < 0xe0 ? 2
                                                               : 0;
            // The length test comes first and guards the loop below, so a sequence cut off by the
            // end of the text is not read past that end.
            bool whole = length > 0 && i + length <= text.size();
            for (std::size_t k = 1; whole && k < length; ++k) {
                // Continuation bytes have the bit form 10xxxxxx. For the bytes c3 a9 the length is
                // 2 and a9 & c0 is 80, so the pair is copied unchanged.
                whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
            }
            const bool c1 = length == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
            if (whole && !c1) {
                out.append(text.substr(i, length));
                i += length;
                // Skips the single-byte step at the bottom, since i has already moved past the
                // sequence.
                continue;
            }
            // Only this byte is escaped, and the bytes after it are judged afresh. The C1 control
            // c2 85 thus comes out as \xc2\x85, because 85 cannot start a sequence.
            hex(c);
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

namespace {

// Returns at the first error with the options read so far still filled in, so callers must look at
// the error before using them. When a single-valued option is repeated, the last one wins;
// presses, taps and keys accumulate.
ParseResult ParseWords(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Accepts --name=value as well as --name value. The split is at the first equals sign, so
        // --data-dir=a=b gives the value a=b.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const OptionInfo* info = FindOption(name);
        if (info == nullptr) {
            result.error = "unknown option " + name + " (see --help)";
            return result;
        }
        std::string value;
        if (info->value != nullptr) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next word is taken whatever it looks like, even if it starts with dashes,
                // and ++i keeps the loop from reading it again as an option.
                value = args[++i];
            } else {
                result.error = "option " + name + " needs a value " + info->value;
                return result;
            }
        } else if (inlineValue) {
            // Without this check --headless=no would quietly turn headless on.
            result.error = "option " + name + " takes no value";
            return result;
        }

        if (name == "--headless") {
            o.headless = true;
        } else if (name == "--verbose") {
            o.verbose = true;
        } else if (name == "--debug") {
            o.debug = true;
        } else if (name == "--help") {
            o.help = true;
        } else if (name == "--frames") {
            long n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // from_chars stops at the first character it cannot use, so end must reach the end of
            // the value: 12x is refused. An empty value or one too large for the type sets ec.
            // Zero frames is accepted. The other numeric options follow the same pattern with
            // their own ranges.
            if (ec != std::errc() || end != value.data() + value.size() || n < 0) {
                result.error = "option --frames needs a whole number of frames, not \"" + value + "\"";
                return result;
            }
            o.frames = n;
        } else if (name == "--seconds") {
            double s = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
            // from_chars also reads inf and nan as floating-point values, so the finite test is
            // needed besides the sign test.
            if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(s) || s < 0) {
                result.error = "option --seconds needs a number of seconds, not \"" + value + "\"";
                return result;
            }
            o.seconds = s;
        } else if (name == "--data-dir") {
            if (value.empty()) {
                result.error = "option --data-dir needs a directory";
                return result;
            }
            o.dataDir = value;
        } else if (name == "--decrease-pieces") {
            if (value.empty()) {
                result.error = "option --decrease-pieces needs a block-set file";
                return result;
            }
            o.decreasePieces = value;
        } else if (name == "--import-vox" || name == "--out") {
            // Both options take a plain file name and share the check; the name then picks the
            // field. Whether they appear together is checked after the loop.
            if (value.empty()) {
                result.error = "option " + name + " needs a file";
                return result;
            }
            (name == "--out" ? o.out : o.importVox) = value;
        } else if (name == "--piece-size") {
            double s = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
            // The range is written as a negated "inside" test so that nan, for which both
            // comparisons are false, is refused as well.
            if (ec != std::errc() || end != value.data() + value.size() || !(s >= 0.001 && s <= 100.0)) {
                result.error =
                    "option --piece-size needs a piece edge from 0.001 to 100 metres, not \"" + value + "\"";
                return result;
            }
            o.pieceSize = static_cast<float>(s);
        } else if (name == "--blocks") {
            if (value != "model" && value != "palette") {
                result.error = "option --blocks needs model or palette, not \"" + value + "\"";
                return result;
            }
            o.blocksByPalette = value == "palette";
        } else if (name == "--screenshot") {
            if (value.empty()) {
                result.error = "option --screenshot needs a file name";
                return result;
            }
            o.screenshot = value;
        } else if (name == "--pieces") {
            int n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > 100000) {
                result.error = "option --pieces needs a whole number from 1 to 100000, not \"" + value + "\"";
                return result;
            }
            o.pieces = n;
        } else if (name == "--blockset") {
            if (value.empty()) {
                result.error = "option --blockset needs a block-set name";
                return result;
            }
            o.blockSet = value;
        } else if (name == "--material") {
            o.material = game::SandboxMaterialFromName(value);
            // Tests whether a material was found, not its number: Stone is 0 and must pass.
            if (!o.material) {
                result.error =
                    "option --material needs Stone, Marble, Iron, Bronze, Gold or Platinum, not \"" + value +
                    "\"";
                return result;
            }
        } else if (name == "--quality") {
            o.quality = engine::RenderQualityFromName(value);
            if (!o.quality) {
                result.error = "option --quality needs low, medium or high, not \"" + value + "\"";
                return result;
            }
        } else if (name == "--autoplay") {
            o.autoplay = true;
        } else if (name == "--levels") {
            int n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n < 1) {
                result.error =
                    "option --levels needs a whole number of levels from 1 up, not \"" + value + "\"";
                return result;
            }
            o.levels = n;
        } else if (name == "--buy") {
            if (value != "cheapest" && value != "none") {
                result.error = "option --buy needs cheapest or none, not \"" + value + "\"";
                return result;
            }
            // The field has three states: unset means the option was not given, and the checks
            // after the loop tell that apart from an explicit none.
            o.buyUpgrades = value == "cheapest";
        } else if (name == "--buy-until") {
            int n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n < 1) {
                result.error = "option --buy-until needs a level number from 1 up, not \"" + value + "\"";
                return result;
            }
            o.buyUntilLevel = n;
        } else if (name == "--shop") {
            o.buyBalls = true;
        } else if (name == "--size") {
            int w = 0;
            int h = 0;
            // Splits at the first x and requires digits to fill both sides: 540x960 splits at
            // index 3 into 540 and 960.
            const std::size_t x = value.find('x');
            const bool parsed = x != std::string::npos &&
                                std::from_chars(value.data(), value.data() + x, w).ptr == value.data() + x &&
                                std::from_chars(value.data() + x + 1, value.data() + value.size(), h).ptr ==
                                    value.data() + value.size();
            // The error codes are not looked at, so w and h must start at 0: from_chars leaves
            // them untouched for an empty or overflowing number, and the lower bound of 64 then
            // refuses it. x960 is caught this way.
            if (!parsed || w < 64 || h < 64 || w > 8192 || h > 8192) {
                result.error =
                    "option --size needs WxH, two whole numbers from 64 to 8192, not \"" + value + "\"";
                return result;
            }
            o.size = std::make_pair(w, h);
        } else if (name == "--pixel-ratio") {
            float r = 0.0f;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), r);
            // Negated for the same reason as the piece size: nan fails both comparisons and is
            // refused.
            if (ec != std::errc() || end != value.data() + value.size() || !(r >= 1.0f && r <= 4.0f)) {
                result.error = "option --pixel-ratio needs a number from 1 to 4, not \"" + value + "\"";
                return result;
            }
            o.pixelRatio = r;
        } else if (name == "--physics-clusters") {
            if (value != "on" && value != "off") {
                result.error = "option --physics-clusters needs on or off, not \"" + value + "\"";
                return result;
            }
            // Stays unset when the option is absent, so that an explicit on can be told from no
            // choice at all.
            o.physicsClusters = value == "on";
        } else if (name == "--remote-config") {
            if (value.empty()) {
                result.error = "option --remote-config needs a file";
                return result;
            }
            o.remoteConfig = value;
        } else if (name == "--ads") {
            o.ads = engine::AdService::PolicyFromName(value);
            // A name without a policy leaves the field empty, which after the loop would look like
            // an option never given, so it has to be refused here.
            if (!o.ads) {
                result.error = "option --ads needs finish, skip, fail, none or panel, not \"" + value + "\"";
                return result;
            }
        } else if (name == "--press") {
            PressAction press;
            // The parser gets result.error to write its message into, so a failure only has to
            // return. Presses, taps and keys go to separate lists, each in command-line order.
            if (!ParsePress(value, press, result.error)) {
                return result;
            }
            o.automation.presses.push_back(std::move(press));
        } else if (name == "--tap") {
            TapAction tap;
            if (!ParseTap(value, tap, result.error)) {
                return result;
            }
            o.automation.taps.push_back(tap);
        } else if (name == "--key") {
            KeyAction key;
            if (!ParseKey(value, key, result.error)) {
                return result;
            }
            o.automation.keys.push_back(key);
        } else if (name == "--scene") {
            if (value.empty()) {
                result.error = "option --scene needs a scene name";
                return result;
            }
            o.scene = value;
        }
    }
    // The checks from here on run after all words are read, so the order of options does not
    // matter: --levels 3 --autoplay is as good as the reverse. This one tests whether --buy was
    // given, so --buy none also needs --autoplay.
    if (o.buyUpgrades && !o.autoplay) {
        result.error = "option --buy needs --autoplay";
        return result;
    }
    // Comparing with an optional holding false matches only an explicit --buy none; an unset field
    // counts as buying, the default.
    if (o.buyUntilLevel && (!o.autoplay || o.buyUpgrades == std::optional<bool>(false))) {
        result.error = "option --buy-until needs --autoplay and buying (not --buy none)";
        return result;
    }
    if (o.buyBalls && !o.autoplay) {
        result.error = "option --shop needs --autoplay";
        return result;
    }
    if (o.levels && !o.autoplay) {
        result.error = "option --levels needs --autoplay";
        return result;
    }
    // Unequal means exactly one of the two was given, and the message names the missing partner.
    // Both or neither pass.
    if (o.importVox.has_value() != o.out.has_value()) {
        result.error =
            o.importVox ? "option --import-vox needs --out SET.json" : "option --out needs --import-vox";
        return result;
    }
    // When both options are given without --import-vox, the message names --piece-size.
    if ((o.pieceSize || o.blocksByPalette) && !o.importVox) {
        result.error =
            std::string("option ") + (o.pieceSize ? "--piece-size" : "--blocks") + " needs --import-vox";
        return result;
    }
    // Being the last check, it needs no return of its own; a further check added after it would,
    // or it could overwrite this message.
    if (o.headless && o.screenshot) {
        result.error = "option --screenshot needs the window; leave out --headless";
    }
    return result;
}

} // namespace

// Escaping here, in one place, covers each message ParseWords returns, including those from the
// press, tap and key parsers. An empty error stays empty and still means success. The option
// values themselves are left as typed, so code that prints one has to escape it separately.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result = ParseWords(args);
    result.error = EscapeForOneLine(result.error);
    return result;
}

} // namespace app
