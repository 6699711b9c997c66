/*
 * Turns the command line into Options or a one-line error. Two tables map option names to small
 * functions that write straight into the result being built: one for options with a value, one for
 * flags. The parse loop looks each argument up, stops at the first error, and records the options
 * that child processes must repeat in sharedArguments. Only after all arguments have parsed are
 * the choices checked against each other.
 */
#include "RenderOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace vx::render_tool {

namespace {

// The whole text must be a number: strtod stops at the first character it cannot use, so "1.5x"
// leaves end short of the text's end and is refused. The finite check refuses "nan" and "inf",
// which strtod accepts, and values such as "1e999" that overflow to infinity. Callers can
// therefore compare the result with a range without thinking of NaN.
std::optional<double> parseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Stricter than parseNumber: from_chars takes no leading space and no plus sign. "12a" fails
// because ptr stops before last, and a number too large for long long fails through ec.
std::optional<long long> parseInteger(const std::string& text) {
  long long v = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr != last || text.empty()) return std::nullopt;
  return v;
}

// Empty parts are kept, so the result has one more part than there are separators: "a,,b" gives
// "a", "" and "b", and an empty text gives one empty part. The callers rely on this to notice a
// missing value: "1,2,3," has four parts, and the crop rectangle is refused because the last is
// not a number.
std::vector<std::string> splitAt(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

// The numbers are the positions of the same names in cropModeName, so the two tables must change
// together: "3:4" gives 4, and names[4] is "3:4" again.
std::optional<int> cropModeFromName(const std::string& name) {
  static const std::map<std::string, int> modes = {{"free", 0}, {"1:1", 1}, {"4:3", 2},
                                                   {"16:9", 3}, {"3:4", 4}, {"9:16", 5}};
  auto it = modes.find(name);
  if (it == modes.end()) return std::nullopt;
  return it->second;
}

// A mode outside the table reads as "free" instead of indexing past its end.
const char* cropModeName(int mode) {
  static const char* names[] = {"free", "1:1", "4:3", "16:9", "3:4", "9:16"};
  return mode >= 0 && mode < 6 ? names[mode] : "free";
}

// Case does not matter: "Photo.JPG" is a JPEG. A name that is nothing but ".png" has no extension
// by the filesystem library's rules and gives no format.
std::optional<OutputFormat> formatFromExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // tolower is undefined for negative values, which a plain char can hold for bytes outside ASCII;
  // hence the cast to unsigned char first.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".jpg" || ext == ".jpeg") return OutputFormat::jpeg;
  if (ext == ".png") return OutputFormat::png;
  return std::nullopt;
}

namespace {

using Setter = std::function<bool(const std::string&)>;

// A whole number from lo to hi into field; otherwise error gets "NAME takes WHAT, not 'V'".
template <typename T>
Setter integerOption(std::optional<T>& field, std::string& error, const char* name, long long lo,
                     long long hi, const char* what) {
  // field and error are captured by reference and must outlive the setter. The range is checked as
  // long long before the value is narrowed, so lo and hi must themselves fit T; a field keeps its
  // earlier value when the text is refused.
  return [&field, &error, name, lo, hi, what](const std::string& v) {
    auto n = parseInteger(v);
    if (!n || *n < lo || *n > hi) {
      error = std::string(name) + " takes " + what + ", not '" + v + "'";
      return false;
    }
    field = static_cast<T>(*n);
    return true;
  };
}

Setter numberOption(std::optional<float>& field, std::string& error, const char* name, double lo,
                    double hi) {
  // Both ends of the range are allowed, and the comparison is made in double before the value
  // becomes a float.
  return [&field, &error, name, lo, hi](const std::string& v) {
    auto n = parseNumber(v);
    if (!n || *n < lo || *n > hi) {
      char buf[160];
      // A very long value is cut off at the buffer's size, which shortens the message but never
      // overruns the buffer.
      std::snprintf(buf, sizeof buf, "%s must be a number from %g to %g, not '%s'", name, lo, hi,
                    v.c_str());
      error = buf;
      return false;
    }
    field = static_cast<float>(*n);
    return true;
  };
}

Setter cropRectOption(Options& o, std::string& error) {
  return [&o, &error](const std::string& v) {
    const auto parts = splitAt(v, ',');
    double n[4];
    bool ok = parts.size() == 4;
    // Stops at the first part that is not a number, which leaves the rest of n unset. The test
    // below looks at ok first, so n is read only when all four values are there.
    for (size_t i = 0; ok && i < 4; ++i) {
      auto x = parseNumber(parts[i]);
      ok = x.has_value();
      if (ok) n[i] = *x;
    }
    // Only width and height are limited here. x and y may be negative or reach past the photo,
    // because how much of the rectangle lies on the photo is known only once the photo is loaded.
    if (!ok || n[2] <= 0 || n[3] <= 0) {
      error =
          "--crop-rect takes x,y,width,height in units of the photo's width (width and height "
          "above 0), not '" +
          v + "'";
      return false;
    }
    o.cropRect = Rect{float(n[0]), float(n[1]), float(n[2]), float(n[3])};
    return true;
  };
}

Setter budgetOption(Options& o, std::string& error) {
  return [&o, &error](const std::string& v) {
    // Digits alone mean a number of pixels, and other text is kept as a device identifier:
    // "500000" is a number, "iPhone1,1" is not. An empty value is neither; it falls through to
    // parseInteger, which fails and so yields the error.
    const bool numeric = !v.empty() && std::all_of(v.begin(), v.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    });
    if (!numeric && !v.empty()) {
      o.budgetDevice = v;
      return true;
    }
    auto n = parseInteger(v);
    if (!n || *n < kMinBudget || *n > kMaxBudget) {
      error = "--budget takes a device identifier or a number of pixels from " +
              std::to_string(kMinBudget) + " to " + std::to_string(kMaxBudget) + ", not '" + v +
              "'";
      return false;
    }
    o.budgetPixels = static_cast<int32_t>(*n);
    return true;
  };
}

Setter formatOption(Options& o, std::string& error) {
  return [&o, &error](const std::string& v) {
    if (v == "jpeg" || v == "jpg") {
      o.format = OutputFormat::jpeg;
    } else if (v == "png") {
      o.format = OutputFormat::png;
    } else {
      error = "--format takes jpeg or png, not '" + v + "'";
      return false;
    }
    return true;
  };
}

// Each function keeps references to o and error, so the table must not be used after either is
// gone. A function returns false only after it has set error, since the parse loop passes that
// text on as it stands.
std::map<std::string, Setter> valuedOptions(Options& o, std::string& error) {
  auto text = [](std::optional<std::string>& field) {
    // The comma expression stores the text and then returns true; any text is accepted at this
    // point.
    return [&field](const std::string& v) { return field = v, true; };
  };
  auto output = [&o](const std::string& v) { return o.output = v, true; };
  return {
      {"-o", output},
      {"--output", output},
      {"--format", formatOption(o, error)},
      {"--words", [&o](const std::string& v) { return o.words = splitAt(v, ','), true; }},
      {"--word-set", integerOption(o.wordSet, error, "--word-set", 1, 100000,
                                   "the number of a word set (see --list-word-sets)")},
      {"--preset", text(o.preset)},
      {"--custom",
       integerOption(o.customSlot, error, "--custom", 0, 7, "a custom slot from 0 to 7")},
      {"--preset-string", text(o.presetString)},
      {"--edge-mode", numberOption(o.edgeMode, error, "--edge-mode", 0, 2)},
      {"--edge-threshold", numberOption(o.edgeThreshold, error, "--edge-threshold", 400, 2000)},
      {"--tolerance", numberOption(o.tolerance, error, "--tolerance", 1, 100)},
      {"--crop",
       [&o, &error](const std::string& v) {
         // The field is overwritten even when the name is unknown, so the empty optional itself
         // signals the failure.
         o.cropMode = cropModeFromName(v);
         if (!o.cropMode) error = "--crop takes free, 1:1, 4:3, 16:9, 3:4 or 9:16, not '" + v + "'";
         return o.cropMode.has_value();
       }},
      {"--crop-rect", cropRectOption(o, error)},
      {"--budget", budgetOption(o, error)},
      {"--seed", integerOption(o.seed, error, "--seed", 0, 0xFFFFFFFFll,
                               "a whole number from 0 to 4294967295")},
      {"-j",
       [&o, &error](const std::string& v) {
         // o.jobs is not an optional, so the number goes through a local one first. The setter
         // that refers to n is called at once and does not outlive it.
         std::optional<int> n;
         if (!integerOption(n, error, "-j", 1, 1024, "a number of jobs from 1 to 1024")(v))
           return false;
         o.jobs = *n;
         return true;
       }},
  };
}

// --preview sets the kind at once, while --cropped-original only leaves a note. If both wrote to
// kind, the later would hide the earlier and conflictIn could not tell that both were given.
std::map<std::string, std::function<void()>> flagOptions(Options& o) {
  return {
      {"--force", [&o] { o.force = true; }},
      {"-f", [&o] { o.force = true; }},
      {"--preview", [&o] { o.kind = OutputKind::preview; }},
      {"--cropped-original", [&o] { o.croppedOriginalGiven = true; }},
      {"--list-presets", [&o] { o.listPresets = true; }},
      {"--list-fonts", [&o] { o.listFonts = true; }},
      {"--list-word-sets", [&o] { o.listWordSets = true; }},
      {"--save-settings", [&o] { o.saveSettings = true; }},
      {"--child", [&o] { o.child = true; }},
      {"-h", [&o] { o.help = true; }},
      {"--help", [&o] { o.help = true; }},
      {"--version", [&o] { o.version = true; }},
  };
}

// Options that must not be repeated to the child processes: each child gets an output and --child
// of its own, and a child handed -j would be asked to split up its work again. Other options reach
// the children through sharedArguments.
bool isPerPhoto(const std::string& name) {
  return name == "-o" || name == "--output" || name == "-j" || name == "--child";
}

// Choices that each parse but do not go together; empty when they do.
std::string conflictIn(const Options& o) {
  // Each has_value() adds 0 or 1, so the sum is the number of ways in which a preset was chosen.
  const int presetChoices =
      o.preset.has_value() + o.customSlot.has_value() + o.presetString.has_value();
  if (presetChoices > 1) return "give only one of --preset, --custom and --preset-string";
  if (o.words && o.wordSet) return "give either --words or --word-set, not both";
  if (o.croppedOriginalGiven && o.kind == OutputKind::preview)
    return "give either --preview or --cropped-original, not both";
  size_t fromStdin = std::count(o.photos.begin(), o.photos.end(), std::string(kStandardStream));
  if (fromStdin > 1) return "standard input (-) can be read only once";
  if (o.output == kStandardStream && o.photos.size() > 1)
    return "-o - writes one picture to standard output; give one photo";
  // From here on only the missing extension is left to check. It does not matter when the format
  // is given, when the picture goes to standard output, or when the output is the default name or
  // a directory.
  if (o.output == kStandardStream || o.format || o.output.empty() || o.output.back() == '/')
    return {};
  std::error_code ec;
  // With several photos the output counts as a directory even before it exists. For one photo, "-o
  // out" passes only if out is already a directory; otherwise it is a file name without an
  // extension and is refused below.
  if (o.photos.size() > 1 || std::filesystem::is_directory(o.output, ec)) return {};
  if (!formatFromExtension(o.output))
    return "the output " + o.output +
           " has no .jpg, .jpeg or .png extension; name the format with --format jpeg or png";
  return {};
}

}  // namespace

// On an error the options are filled only as far as parsing got, so a caller must look at error
// before using them.
ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  std::string& error = result.error;
  // Both tables refer to fields of result, so they are of use only while result is alive in this
  // call.
  const std::map<std::string, Setter> valued = valuedOptions(o, error);
  const std::map<std::string, std::function<void()>> flags = flagOptions(o);

  bool onlyPhotos = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // A lone "-" is a photo, namely standard input, and so is an empty argument. After "--"
    // everything is a photo, whatever it starts with.
    if (onlyPhotos || arg.empty() || arg[0] != '-' || arg == kStandardStream) {
      o.photos.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyPhotos = true;
      continue;
    }
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      // The split is at the first '=', so a value may contain more of them:
      // --preset-string=id=a&ver=1 gives the value "id=a&ver=1".
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    } else if (arg.size() > 2 && (arg[1] == 'j' || arg[1] == 'o')) {
      inlineValue = arg.substr(2);  // -j8, -oout.jpg
      arg = arg.substr(0, 2);
    }
    // A flag written with a value, such as --force=1, is not run here. It goes on to the lookup
    // below, is not found there either, and gets the "takes no value" message instead of "unknown
    // option".
    if (auto f = flags.find(arg); f != flags.end() && !inlineValue) {
      f->second();
      if (!isPerPhoto(arg)) o.sharedArguments.push_back(arg);
      continue;
    }
    auto v = valued.find(arg);
    if (v == valued.end()) {
      error = flags.count(arg) ? "option " + arg + " takes no value (see --help)"
                               : "unknown option '" + arg + "' (see --help)";
      return result;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value (see --help)";
        return result;
      }
      // The next argument is taken as it is, even with a leading dash, so "-o -" works. Advancing
      // i keeps the value from being read again as a photo or an option.
      inlineValue = args[++i];
    }
    if (!v->second(*inlineValue)) return result;
    // Name and value are stored as two arguments however they were typed: "-j8 --crop=4:3 a.jpg"
    // leaves "--crop" and "4:3". Since a value is read without a look at its first character, a
    // child parses the pair the same way.
    if (!isPerPhoto(arg)) {
      o.sharedArguments.push_back(arg);
      o.sharedArguments.push_back(*inlineValue);
    }
  }
  // The kind is left at preview when both flags were given, because conflictIn recognises the
  // clash by exactly that combination.
  if (o.croppedOriginalGiven && o.kind != OutputKind::preview) o.kind = OutputKind::croppedOriginal;
  // Reached only when every option parsed, so this assignment cannot overwrite an earlier error.
  error = conflictIn(o);
  return result;
}

// The ranges, defaults and names in this text are written by hand and are not taken from the
// option tables; a change there, such as to the 400 to 2000 of --edge-threshold, has to be
// repeated here. The settings file's path is joined in between two raw strings.
std::string usageText(const std::string& settingsFile) {
  return R"(Usage: verbalux-render [options] [PHOTO...]

Turns photos (JPEG or PNG; EXIF orientation and embedded colour profiles are honoured) into
word mosaics, exactly as the application renders them. Without a photo the default photo is
used; - reads the photo from standard input. Settings (preset, words, fine-tune values,
device) are read from the application's settings and changed only with --save-settings.

Output:
  -o, --output PATH       picture to write (one photo; default verbalux.jpg; - writes it to
                          standard output), or a directory that receives NAME-verbalux.jpg for
                          each photo (several photos; default the current directory). The
                          name's extension (.jpg, .jpeg or .png) chooses the format; another
                          extension needs --format.
      --format F          jpeg (quality 0.9) or png, whatever the output's name
  -f, --force             replace existing files (otherwise they are left alone)
      --preview           write the preview instead of the finished picture (which has twice
                          the preview's width and height)
      --cropped-original  write the cropped photo at about the finished picture's size (each
                          side rounded on its own, so it can differ from it by a pixel)
  -j N                    render N photos at a time (separate processes); progress and a line
                          per photo go to standard error

Words and style:
      --words A,B,C       the words (1 to 10, none empty, no whitespace or control
                          characters), comma-separated; a word that no installed font can draw
                          or that draws no ink is left out with a line that names it
      --word-set N        word set N of the word set list (see --list-word-sets)
                          (default: the active word set, as in the application)
      --preset NAME|SLOT  built-in preset by name or slot 0-7 (default: the current preset)
      --custom SLOT       custom preset slot 0-7
      --preset-string S   a preset string (id=...&ver=...&name=...&data=...)
      --edge-mode E       0 to 2 (default: stored value, else 1)
      --edge-threshold T  400 to 2000 (default: stored value, else 1000)
      --tolerance C       colour tolerance 1 to 100 (default: stored value, else 30)
      --crop MODE         free, 1:1, 4:3, 16:9, 3:4 or 9:16 (default free, whole photo); a
                          ratio frame is as large as the photo allows, centred on it
      --crop-rect X,Y,W,H crop rectangle in units of the photo's width (x 0-1, y 0 to
                          height/width); its part on the photo is brought into line with the
                          crop mode as the crop frame does
      --budget B          pixel budget: a device identifier (iPhone1,1, iPad1,1, i386, ...) or
                          a number of pixels (default: this device)
      --seed N            time value (seconds since 2001) for the word/font pairing and the
                          placement seed; the same seed and inputs give the same picture
                          (default: now; the seed used is printed for every photo)
      --save-settings     store the given --preset/--custom, --words/--word-set and fine-tune
                          values as the application's settings

Lists:
      --list-presets      slot, name and preset string of every built-in and custom preset
      --list-fonts        font id, user name, system name and font file
      --list-word-sets    the word set list and the active word set
      --version           the program's version

Settings file: )" +
         settingsFile + R"(
(VERBALUX_HOME moves the settings and caches below it). A settings file that cannot be read
is left as it is and the defaults are used; --save-settings then stores nothing.

Exit status: 0 when everything was written, 1 when something failed (every failure has one
line on standard error), 2 for a usage error (an unknown option, a bad option value, a preset,
word set or word that cannot be used).
)";
}

}  // namespace vx::render_tool
