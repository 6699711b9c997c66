#include "RenderOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace vx::render_tool {

namespace {

std::optional<double> parseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long long> parseInteger(const std::string& text) {
  long long v = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr != last || text.empty()) return std::nullopt;
  return v;
}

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

std::optional<int> cropModeFromName(const std::string& name) {
  static const std::map<std::string, int> modes = {{"free", 0}, {"1:1", 1}, {"4:3", 2},
                                                   {"16:9", 3}, {"3:4", 4}, {"9:16", 5}};
  auto it = modes.find(name);
  if (it == modes.end()) return std::nullopt;
  return it->second;
}

const char* cropModeName(int mode) {
  static const char* names[] = {"free", "1:1", "4:3", "16:9", "3:4", "9:16"};
  return mode >= 0 && mode < 6 ? names[mode] : "free";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  std::string& error = result.error;

  // Options that take a value, and what to do with it; false with `error` set refuses it.
  using Setter = std::function<bool(const std::string&)>;
  auto number = [&](std::optional<float>& field, const char* name, double lo, double hi) {
    return [&field, &error, name, lo, hi](const std::string& v) {
      auto n = parseNumber(v);
      if (!n || *n < lo || *n > hi) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s must be a number from %g to %g, not '%s'", name, lo, hi,
                      v.c_str());
        error = buf;
        return false;
      }
      field = static_cast<float>(*n);
      return true;
    };
  };
  const std::map<std::string, Setter> valued = {
      {"-o", [&](const std::string& v) { return o.output = v, true; }},
      {"--output", [&](const std::string& v) { return o.output = v, true; }},
      {"--words",
       [&](const std::string& v) {
         o.words = splitAt(v, ',');
         return true;
       }},
      {"--word-set",
       [&](const std::string& v) {
         auto n = parseInteger(v);
         if (!n || *n < 1 || *n > 100000) {
           error =
               "--word-set takes the number of a word set (see --list-word-sets), not '" + v + "'";
           return false;
         }
         o.wordSet = static_cast<int>(*n);
         return true;
       }},
      {"--preset", [&](const std::string& v) { return o.preset = v, true; }},
      {"--custom",
       [&](const std::string& v) {
         auto n = parseInteger(v);
         if (!n || *n < 0 || *n > 7) {
           error = "--custom takes a custom slot from 0 to 7, not '" + v + "'";
           return false;
         }
         o.customSlot = static_cast<int>(*n);
         return true;
       }},
      {"--preset-string", [&](const std::string& v) { return o.presetString = v, true; }},
      {"--edge-mode", number(o.edgeMode, "--edge-mode", 0, 2)},
      {"--edge-threshold", number(o.edgeThreshold, "--edge-threshold", 400, 2000)},
      {"--tolerance", number(o.tolerance, "--tolerance", 1, 100)},
      {"--crop",
       [&](const std::string& v) {
         o.cropMode = cropModeFromName(v);
         if (!o.cropMode) error = "--crop takes free, 1:1, 4:3, 16:9, 3:4 or 9:16, not '" + v + "'";
         return o.cropMode.has_value();
       }},
      {"--crop-rect",
       [&](const std::string& v) {
         const auto parts = splitAt(v, ',');
         double n[4];
         bool ok = parts.size() == 4;
         for (size_t i = 0; ok && i < 4; ++i) {
           auto x = parseNumber(parts[i]);
           ok = x.has_value();
           if (ok) n[i] = *x;
         }
         if (!ok || n[2] <= 0 || n[3] <= 0) {
           error =
               "--crop-rect takes x,y,width,height in units of the photo's width (width and "
               "height above 0), not '" +
               v + "'";
           return false;
         }
         o.cropRect = Rect{float(n[0]), float(n[1]), float(n[2]), float(n[3])};
         return true;
       }},
      {"--budget", [&](const std::string& v) { return o.budget = v, true; }},
      {"--seed",
       [&](const std::string& v) {
         auto n = parseInteger(v);
         if (!n || *n < 0 || *n > 0xFFFFFFFFll) {
           error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
           return false;
         }
         o.seed = static_cast<uint32_t>(*n);
         return true;
       }},
      {"-j",
       [&](const std::string& v) {
         auto n = parseInteger(v);
         if (!n || *n < 1 || *n > 1024) {
           error = "-j takes a number of jobs from 1 to 1024, not '" + v + "'";
           return false;
         }
         o.jobs = static_cast<int>(*n);
         return true;
       }},
  };
  const std::map<std::string, std::function<void()>> flags = {
      {"--force", [&] { o.force = true; }},
      {"-f", [&] { o.force = true; }},
      {"--preview", [&] { o.kind = OutputKind::preview; }},
      {"--cropped-original", [&] { o.kind = OutputKind::croppedOriginal; }},
      {"--list-presets", [&] { o.listPresets = true; }},
      {"--list-fonts", [&] { o.listFonts = true; }},
      {"--list-word-sets", [&] { o.listWordSets = true; }},
      {"--save-settings", [&] { o.saveSettings = true; }},
      {"--child", [&] { o.child = true; }},
      {"-h", [&] { o.help = true; }},
      {"--help", [&] { o.help = true; }},
  };
  const auto perPhoto = [](const std::string& name) {
    return name == "-o" || name == "--output" || name == "-j" || name == "--child";
  };

  bool onlyPhotos = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (onlyPhotos || arg.empty() || arg[0] != '-' || arg == "-") {
      o.photos.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyPhotos = true;
      continue;
    }
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    } else if (arg.size() > 2 && (arg[1] == 'j' || arg[1] == 'o')) {
      inlineValue = arg.substr(2);  // -j8, -oout.jpg
      arg = arg.substr(0, 2);
    }
    if (auto f = flags.find(arg); f != flags.end() && !inlineValue) {
      f->second();
      if (!perPhoto(arg)) o.sharedArguments.push_back(arg);
      continue;
    }
    auto v = valued.find(arg);
    if (v == valued.end() && flags.count(arg)) {
      error = "option " + arg + " takes no value (see --help)";
      return result;
    }
    if (v == valued.end()) {
      error = "unknown option '" + arg + "' (see --help)";
      return result;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value (see --help)";
        return result;
      }
      inlineValue = args[++i];
    }
    if (!v->second(*inlineValue)) return result;
    if (!perPhoto(arg)) {
      o.sharedArguments.push_back(arg);
      o.sharedArguments.push_back(*inlineValue);
    }
  }
  int presetChoices = o.preset.has_value() + o.customSlot.has_value() + o.presetString.has_value();
  if (presetChoices > 1) {
    error = "give only one of --preset, --custom and --preset-string";
  } else if (o.words && o.wordSet) {
    error = "give either --words or --word-set, not both";
  }
  return result;
}

std::string usageText() {
  return R"(Usage: verbalux-render [options] [PHOTO...]

Turns photos (JPEG or PNG; EXIF orientation is honoured) into word mosaics, exactly as the
application renders them. Without a photo the default photo is used. Settings (preset, words,
fine-tune values, device) are read from the application's settings and changed only with
--save-settings. VERBALUX_HOME moves all settings and caches.

Output:
  -o, --output PATH       picture to write (one photo; default verbalux.jpg), or a directory
                          that receives NAME-verbalux.jpg for each photo (several photos;
                          default the current directory). A name ending in .png writes PNG,
                          anything else JPEG of quality 0.9.
  -f, --force             replace existing files (otherwise they are left alone)
      --preview           write the preview instead of the finished picture (which has twice
                          the preview's width and height)
      --cropped-original  write the cropped photo at the finished picture's size
  -j N                    render N photos at a time (separate processes); progress and a line
                          per photo go to standard error

Words and style:
      --words A,B,C       the words (1 to 10, none empty, no whitespace), comma-separated
      --word-set N        word set N of the word set list (see --list-word-sets)
                          (default: the active word set, as in the application)
      --preset NAME|SLOT  built-in preset by name or slot 0-7 (default: the current preset)
      --custom SLOT       custom preset slot 0-7
      --preset-string S   a preset string (id=...&ver=...&name=...&data=...)
      --edge-mode E       0 to 2 (default: stored value, else 1)
      --edge-threshold T  400 to 2000 (default: stored value, else 1000)
      --tolerance C       colour tolerance 1 to 100 (default: stored value, else 30)
      --crop MODE         free, 1:1, 4:3, 16:9, 3:4 or 9:16 (default free, whole photo)
      --crop-rect X,Y,W,H crop rectangle in units of the photo's width (x 0-1, y 0 to
                          height/width); its part on the photo is brought into line with the
                          crop mode as the crop frame does
      --budget B          pixel budget: a device identifier (iPhone1,1, iPad1,1, i386, ...) or
                          a number of pixels (default: this device)
      --seed N            time value (seconds since 2001) for the word/font pairing and the
                          placement seed; the same seed and inputs give the same picture
                          (default: now; the seed used is printed)
      --save-settings     store the given --preset/--custom, --words/--word-set and fine-tune
                          values as the application's settings

Lists:
      --list-presets      slot, name and preset string of every built-in and custom preset
      --list-fonts        font id, user name, system name and font file
      --list-word-sets    the word set list and the active word set

Exit status: 0 when everything was written, 1 when something failed (every failure has one
line on standard error), 2 for a usage error.
)";
}

}  // namespace vx::render_tool
