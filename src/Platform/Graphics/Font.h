// Fonts: the application's font files, loaded by name, with their metrics and text measuring.
//
// Every font the application draws with comes from the font registry: the manifest
// "fonts.tsv" among the resources maps each name (the catalogue's system font names and
// "System"/"System Bold" for the interface) to a file in the fonts folder that the set-up fills
// ($VERBALUX_FONTS_DIR, else ~/.local/share/verbalux-fonts, else
// /usr/local/share/verbalux-fonts). A name without a loadable file gets the fallback font
// ("Luckiest Guy", else the toolkit's default face) and one warning line on standard error.
//
// Sizes are in points; drawn into a bitmap context one point is one pixel, drawn by a view
// painter one point is `scale` pixels. Metrics are in points too, y growing downwards: a line
// of text has its top at 0 and its baseline at ascender().
//
// Fonts are small shared values; they may be made and used on any thread once the toolkit's
// application object exists (ensureFontSupport, called on the main thread first).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Geometry.h"

namespace vx {

// Names of the interface fonts in the font manifest.
inline constexpr const char* kSystemFontName = "System";
inline constexpr const char* kBoldSystemFontName = "System Bold";
// Drawn with when a named font's file is missing.
inline constexpr const char* kFallbackFontName = "Luckiest Guy";
inline constexpr const char* kFontsDirEnvironmentVariable = "VERBALUX_FONTS_DIR";

// Makes the toolkit's application object when none exists yet (offscreen when no display is
// set), since the toolkit loads fonts only through one. Entry points call it on the main
// thread before any other thread touches a font; every font operation calls it as well.
void ensureFontSupport();

namespace detail {
struct FontData;
}

class Font {
 public:
  // The interface font at 17 points.
  Font();

  // The font the registry knows by `name`, at `pointSize` points. A name the registry cannot
  // load gives the fallback font (see isFallback).
  static Font fontWithName(const std::string& name, float pointSize);
  // The interface font and its bold form.
  static Font systemFontOfSize(float pointSize);
  static Font boldSystemFontOfSize(float pointSize);

  // The same face at another size.
  Font fontWithSize(float pointSize) const;

  // The name asked for (not that of the fallback face standing in for it).
  const std::string& name() const;
  // The family name inside the font file that is drawn with.
  std::string familyName() const;
  float pointSize() const;
  // True when the file for name() was missing and another face is drawn instead.
  bool isFallback() const;

  // Distance from the top of the line box to the baseline (positive).
  float ascender() const;
  // Distance from the baseline to the bottom of the line box (positive).
  float descender() const;
  // ascender() + descender() + the face's line gap: the distance from one line to the next.
  float lineHeight() const;

  // Whether the face itself has a glyph for the character (no substitution by other faces).
  bool hasGlyph(char32_t c) const;
  // The first character of UTF-8 text that neither this face nor any installed font standing in
  // for it can draw (it would show as an empty box), or 0 when every one can. Invisible format
  // characters (joiners, direction marks, variation selectors) need no glyph; control
  // characters never count as drawable.
  char32_t firstUndrawableCharacter(std::string_view text) const;
  // One line of UTF-8 text: width = its advance, height = lineHeight().
  Size sizeWithText(std::string_view text) const;

  const detail::FontData& data() const { return *d_; }

 private:
  explicit Font(std::shared_ptr<const detail::FontData> d);
  std::shared_ptr<const detail::FontData> d_;
};

// The names and files the application's fonts are loaded from.
class FontRegistry {
 public:
  struct Entry {
    std::string name;  // the name code asks for
    std::string path;  // full path of the file
  };

  // The registry of the manifest among the application's resources, read on first use.
  static FontRegistry& shared();

  // Every name of the manifest, in its order.
  std::vector<std::string> names() const;
  // Full path of the file for `name`; empty for a name the manifest does not know.
  std::string pathForName(const std::string& name) const;
  // The folder the manifest's files are looked up in.
  std::string fontsDirectory() const;

  // Adds or replaces one name (tests, tools). Takes effect for fonts made afterwards.
  void setFontFile(const std::string& name, const std::string& path);
  // Reads another manifest with files in fontsDir (tests); fonts made before keep their faces.
  // False when the manifest cannot be read (the registry is then empty).
  bool loadManifest(const std::string& manifestPath, const std::string& fontsDir);

  struct Impl;
  Impl& impl() { return *d_; }

 private:
  FontRegistry();
  std::unique_ptr<Impl> d_;
};

}  // namespace vx
